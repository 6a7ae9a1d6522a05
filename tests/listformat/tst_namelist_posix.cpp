// The name files as Linux can make them: named pipes, links to devices, links another user
// planted, files the user may not read, and links to nothing.

#include "Credentials.h"
#include "UnreadNameFile.h"
#include "core/listformat/NameFile.h"
#include "core/listformat/NameList.h"
#include "platform/Locale.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A user for whom permission bits count.
constexpr uid_t kUser = 1000;
} // namespace

class TestNameListPosix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Met by a plain user in a folder open to everyone, as a shared folder is; a pipe is
    // never waited on.
    void unreadFileIsNeitherReadNorWritten_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("message"); // after "Stores.txt: ", before "not read" or "not written"
        QTest::newRow("a named pipe") << "fifo"
                                      << "not a regular file; ";
        QTest::newRow("a link to an endless device") << "zero"
                                                     << "not a regular file; ";
        QTest::newRow("no permission to read it") << "unreadable"
                                                  << "Permission denied; ";
        QTest::newRow("a link another user planted in a shared folder")
            << "planted"
            << "a link that another user placed in a folder everyone can write to; ";
    }
    void unreadFileIsNeitherReadNorWritten()
    {
        QFETCH(QString, make);
        QFETCH(QString, message);
        UnreadNameFile file;
        QVERIFY(::chmod(".", 01777) == 0); // open to everyone, as a shared folder is
        const QString path = file.path();
        if (make == QLatin1String("fifo")) {
            QVERIFY(::mkfifo("Stores.txt", 0644) == 0);
        } else if (make == QLatin1String("zero")) {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (make == QLatin1String("planted")) {
            QVERIFY(QFile::link("victim.txt", path));
            QVERIFY(::lchown("Stores.txt", 65534, 65534) == 0);
        } else {
            writeBytes(path, "Market\r\n");
            QVERIFY(::chmod("Stores.txt", 0222) == 0);
        }
        file.made();
        NameList list;
        list.add("kept");
        QString loaded;
        QString saved;
        {
            const ActAsUser user(kUser, kUser, {});
            QVERIFY(user.active());
            loaded = loadNameFile(path, list);
            saved = saveNameFile(path, list);
        }
        file.verify(message, loaded, saved, list);
    }

    void linkToNothingIsAMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Stores.txt");
        QVERIFY(QFile::link(dir.filePath("nowhere"), path));
        NameList list;
        list.add("kept");
        QCOMPARE(loadNameFile(path, list), QString());
        QCOMPARE(names(list), QStringList{"kept"});
        // Saving writes the file the link names.
        QCOMPARE(saveNameFile(path, list), QString());
        QCOMPARE(fileBytes(dir.filePath("nowhere")), QByteArray("kept\r\n"));
        QVERIFY(QFileInfo(path).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestNameListPosix)
#include "tst_namelist_posix.moc"
