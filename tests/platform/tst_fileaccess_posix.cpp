// Reading and saving files where only POSIX systems can show it: files under /proc that
// are longer than they say, and what a killed save left beside the file going at the next
// save, and nothing else, among other users' files, links, folders and pipes.
#include "Credentials.h"
#include "platform/FileAccess.h"
#include "platform/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr uid_t kUser = 1000;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets the time `path` (not what a link leads to) was last written to an hour ago.
bool makeOld(const QString& path)
{
    struct timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= 3600;
    times[0] = times[1];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// One save of `path`, as the program saves a list.
bool save(const QString& path, const QByteArray& bytes)
{
    platform::FileWriter file(path);
    return file.begin() && file.write(bytes) == bytes.size() && file.commit();
}

// The names in `folder` other than `list`.
QStringList besides(const QString& folder, const QString& list)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(list);
    return names;
}

} // namespace

class TestFileAccessPosix : public QObject {
    Q_OBJECT
private slots:
    void fileLongerThanItsSize();
    void killedSavesLeftoversGoAtTheNextSave_data();
    void killedSavesLeftoversGoAtTheNextSave();
};

void TestFileAccessPosix::fileLongerThanItsSize()
{
    // Files under /proc say they are empty and still have text: what the size promised is
    // no limit, only the bound is.
    std::string bytes;
    platform::FileRead read = platform::readRegularFile(QStringLiteral("/proc/self/status"), 1 << 20, bytes);
    QCOMPARE(int(read.status), int(platform::FileRead::Ok));
    QVERIFY(bytes.find("VmHWM") != std::string::npos);
    QVERIFY(bytes.size() > 100);

    read = platform::readRegularFile(QStringLiteral("/proc/self/status"), 50, bytes);
    QCOMPARE(int(read.status), int(platform::FileRead::TooLarge));
    QVERIFY(bytes.empty());
}

void TestFileAccessPosix::killedSavesLeftoversGoAtTheNextSave_data()
{
    // One file beside the list Pantrio.xml before a save of it.
    QTest::addColumn<QString>("entry"); // its name in the list's folder
    QTest::addColumn<QString>("make");  // file, link (to a file), folder, pipe, writer (a save writing it)
    QTest::addColumn<bool>("old");      // last written an hour ago, else just now
    QTest::addColumn<bool>("mine");     // the saving user's, else another user's
    QTest::addColumn<bool>("asUser");   // saved by a plain user, else by root
    QTest::addColumn<bool>("removed");

    const QString ours = QStringLiteral(".Pantrio.xml.slm-0a1b2c3d4z");
    QTest::newRow("ours, old") << ours << "file" << true << true << false << true;
    QTest::newRow("ours, fresh") << ours << "file" << false << true << false << false;
    QTest::newRow("ours, being written by a save") << QString() << "writer" << true << true << false << false;
    QTest::newRow("ours, another user's") << ours << "file" << true << false << false << false;
    QTest::newRow("ours, a plain user's own") << ours << "file" << true << true << true << true;
    QTest::newRow("ours, root's, saved by a plain user") << ours << "file" << true << false << true << false;
    QTest::newRow("ours, a link") << ours << "link" << true << true << false << false;
    QTest::newRow("ours, a folder") << ours << "folder" << true << true << false << false;
    QTest::newRow("ours, a pipe") << ours << "pipe" << true << true << false << false;
    QTest::newRow("ours, in a folder beside") << "sub/" + ours << "file" << true << true << false << false;
    // What earlier versions named it (a random number in base 36) looks like a user's own
    // hidden copy, which is what a dated one is: kept.
    QTest::newRow("earlier version's naming") << ".Pantrio.xml.e13wu1of" << "file" << true << true << false << false;
    QTest::newRow("a user's dated copy") << ".Pantrio.xml.20240501" << "file" << true << true << false << false;
    // Near misses: old files of the saving user's, kept.
    const auto nearMiss = [](const char* row, const char* entry) {
        QTest::newRow(row) << QString::fromLatin1(entry) << "file" << true << true << false << false;
    };
    nearMiss("another file's", ".Stores.txt.slm-0a1b2c3d4z");
    nearMiss("a longer name's", ".xPantrio.xml.slm-0a1b2c3d4z");
    nearMiss("not hidden", "Pantrio.xml.slm-0a1b2c3d4z");
    nearMiss("one character short", ".Pantrio.xml.slm-0a1b2c3d4");
    nearMiss("one character more", ".Pantrio.xml.slm-0a1b2c3d4zz");
    nearMiss("capital letters", ".Pantrio.xml.slm-0A1B2C3D4Z");
    nearMiss("other characters", ".Pantrio.xml.slm-0a1b2c3d4_");
    nearMiss("an editor's swap file", ".Pantrio.xml.swp");
    nearMiss("eight digits past 40 bits", ".Pantrio.xml.e13wu1og");
    nearMiss("eight digits with a leading zero", ".Pantrio.xml.0abcdefg");
    nearMiss("seven digits", ".Pantrio.xml.1234567");
}

void TestFileAccessPosix::killedSavesLeftoversGoAtTheNextSave()
{
    QFETCH(QString, entry);
    QFETCH(QString, make);
    QFETCH(bool, old);
    QFETCH(bool, mine);
    QFETCH(bool, asUser);
    QFETCH(bool, removed);
    // Under /tmp, where a plain user reaches it, and open to them.
    QTemporaryDir dir(QStringLiteral("/tmp/slm-fileaccess-XXXXXX"));
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QString list = dir.filePath(QStringLiteral("Pantrio.xml"));
    QVERIFY(writeBytes(list, "old list"));
    const uid_t saver = asUser ? kUser : 0;
    const uid_t owner = mine ? saver : (asUser ? 0 : kNobody);
    QVERIFY(::chown(QFile::encodeName(list).constData(), saver, saver) == 0);

    std::unique_ptr<platform::FileWriter> writer;
    const QString outside = dir.filePath(QStringLiteral("elsewhere.txt"));
    if (make == QLatin1String("writer")) {
        // Another save of the list, still writing.
        writer = std::make_unique<platform::FileWriter>(list);
        QVERIFY(writer->begin());
        QCOMPARE(writer->write("the other save"), qint64(14));
        const QStringList made = besides(dir.path(), QStringLiteral("Pantrio.xml"));
        QCOMPARE(made.size(), 1);
        entry = made.first();
    }
    const QString path = dir.filePath(entry);
    const QByteArray name = QFile::encodeName(path);
    if (entry.startsWith(QLatin1String("sub/")))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    if (make == QLatin1String("file")) {
        QVERIFY(writeBytes(path, "half a list"));
    } else if (make == QLatin1String("link")) {
        QVERIFY(writeBytes(outside, "someone's file"));
        QVERIFY(makeOld(outside));
        QVERIFY(::symlink(QFile::encodeName(outside).constData(), name.constData()) == 0);
    } else if (make == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (make == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    }
    QVERIFY(::lchown(name.constData(), owner, owner) == 0);
    if (old)
        QVERIFY(makeOld(path));

    {
        const ActAsUser user(saver, saver, {});
        QVERIFY(user.active() || !asUser);
        QVERIFY(save(list, "new list"));
    }
    QCOMPARE(bytesOf(list), QByteArray("new list"));
    struct stat st {};
    QCOMPARE(::lstat(name.constData(), &st) != 0, removed);
    if (make == QLatin1String("link")) {
        QCOMPARE(bytesOf(outside), QByteArray("someone's file"));
        struct stat target {};
        QVERIFY(::stat(QFile::encodeName(outside).constData(), &target) == 0);
        QVERIFY(target.st_mtim.tv_sec < ::time(nullptr) - 3000);
    }
    if (!removed && make == QLatin1String("file") && !entry.startsWith(QLatin1String("sub/")))
        QCOMPARE(bytesOf(path), QByteArray("half a list"));
    if (writer) {
        // The other save goes on to the end.
        QVERIFY(writer->commit());
        QCOMPARE(bytesOf(list), QByteArray("the other save"));
    }
    // Nothing else went: the save's own temporary file is gone with its rename.
    QStringList expected{QStringLiteral("Pantrio.xml")};
    if (!removed && !writer)
        expected << entry.section(QLatin1Char('/'), 0, 0);
    if (make == QLatin1String("link"))
        expected << QStringLiteral("elsewhere.txt");
    std::sort(expected.begin(), expected.end());
    QStringList all =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(all.begin(), all.end());
    QCOMPARE(all, expected);
}

QTEST_GUILESS_MAIN(TestFileAccessPosix)
#include "tst_fileaccess_posix.moc"
