// The recent lists when the settings file, as only Linux can make it, is not the program's:
// lists open and save as usual, each list that could not be recorded says so on the status
// line, and nothing is waited on for good.

#include "MainFormFixture.h"
#include "OpenFromOutside.h"
#include "Watchdog.h"
#include "gui/pt_main.h"
#include "platform/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QString settingsFolder()
{
    return QFileInfo(platform::RecentFiles::settingsFile()).path();
}

} // namespace

class TestOpenFromOutsidePosix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
        // The recent lists must live in a configuration folder of the test's own.
        QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    }
    void init()
    {
        g_folder.empty();
        forgetSettings();
        QDir().mkdir(QStringLiteral("lists"));
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kDefault));
    }
    void cleanupTestCase()
    {
        g_folder.empty();
        forgetSettings();
    }

    void recentListsNotRecordedAreReported_data();
    void recentListsNotRecordedAreReported();
};

// A settings file that is not the program's, or one that another copy holds: lists open and
// save as usual, and each list that could not be recorded says so once on the status line,
// naming the file; opening the File menu says nothing. Nothing is waited on for good.
void TestOpenFromOutsidePosix::recentListsNotRecordedAreReported_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("message");   // %1: the settings file
    QTest::addColumn<QStringList>("shown"); // the lists the menu shows meanwhile
    QTest::newRow("held by another copy")
        << "lock"
        << "%1: in use by another copy of the program; the recent lists were not updated"
        << QStringList{"/old.xml"};
    QTest::newRow("a link another user planted")
        << "planted link"
        << "%1: a link that another user placed in a folder everyone can write to; not written"
        << QStringList{};
    QTest::newRow("larger than any the program writes")
        << "oversized"
        << "%1: larger than 1 MB; not written" << QStringList{};
    QTest::newRow("a pipe") << "pipe"
                            << "%1: not a regular file; not written" << QStringList{};
    QTest::newRow("a folder") << "folder"
                              << "%1: is a folder, not a file; not written" << QStringList{};
    QTest::newRow("damaged") << "damaged"
                             << "%1: damaged; not written" << QStringList{};
}

void TestOpenFromOutsidePosix::recentListsNotRecordedAreReported()
{
    QFETCH(QString, make);
    QFETCH(QString, message);
    QFETCH(QStringList, shown);
    const QString settings = platform::RecentFiles::settingsFile();
    const QByteArray theirs("[RecentFiles]\nfiles=/old.xml\n");
    const QString victim = abs(QStringLiteral("victim.conf"));
    MainFormFixture::writeFile(victim, theirs);
    QVERIFY(QDir().mkpath(settingsFolder()));
    QByteArray before;
    if (make == QLatin1String("lock")) {
        before = theirs;
    } else if (make == QLatin1String("planted link")) {
        // The settings folder is one everyone may write to (with the sticky bit).
        QVERIFY(::chmod(QFile::encodeName(settingsFolder()).constData(), 01777) == 0);
        QVERIFY(QFile::link(victim, settings));
        QVERIFY(::lchown(QFile::encodeName(settings).constData(), kNobody, kNobody) == 0);
    } else if (make == QLatin1String("oversized")) {
        before = theirs + ';' + QByteArray(platform::RecentFiles::kMaxBytes, 'x');
    } else if (make == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0);
    } else if (make == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(settings));
    } else if (make == QLatin1String("damaged")) {
        before = theirs + "not a setting\n";
    }
    if (!before.isNull())
        MainFormFixture::writeFile(settings, before);
    QLockFile lock(platform::RecentFiles::lockFile());
    if (make == QLatin1String("lock"))
        QVERIFY(lock.tryLock(0));
    MainFormFixture::writeFile(QStringLiteral("lists/week.xml"), listFile(kWeek));
    const QString week = abs(QStringLiteral("lists/week.xml"));
    const QString text = message.arg(settings);
    {
        // Should the program wait on the pipe or the lock, the watchdogs release it.
        const PipeWatchdog pipe(settings);
        const Watchdog lockWatchdog([&lock] { lock.unlock(); }, std::chrono::seconds(20));
        // Opening the default list at the start is the first list not recorded.
        MainFormFixture f;
        TMainForm& w = *f.form;
        QCOMPARE(f.itemTexts(), QStringList{"Default item"});
        QCOMPARE(statusTexts(w).count(text), 1);
        f.dialogs.openAnswers << week;
        command(w, "OpenShoppingList1")->trigger();
        QCOMPARE(f.itemTexts(), (QStringList{"Tea", "Rice"}));
        QCOMPARE(statusTexts(w).count(text), 2);
        // The File menu reads the lists each time it opens, silently.
        const QStringList texts = statusTexts(w);
        QStringList entries;
        for (int i = 0; i < shown.size(); ++i)
            entries << QStringLiteral("&%1 %2").arg(i + 1).arg(shown[i]);
        if (!shown.isEmpty())
            entries << QStringLiteral("-");
        entries << QStringLiteral("&Clear Recent Lists");
        QCOMPARE(recentEntries(w), entries);
        QCOMPARE(recentEntries(w), entries);
        QCOMPARE(statusTexts(w), texts);
        // Clear Recent Lists is a change too.
        command(w, "ClearRecent1")->trigger();
        QCOMPARE(statusTexts(w).count(text), 3);
        QVERIFY(!pipe.rescued());
        QVERIFY(!lockWatchdog.rescued());
        QVERIFY(f.dialogs.asked.isEmpty());
    }
    lock.unlock();
    // The settings file, and the file behind the link, are as they were.
    QCOMPARE(MainFormFixture::readFile(victim), theirs);
    const QFileInfo after(settings);
    QCOMPARE(after.isSymLink(), make == QLatin1String("planted link"));
    QCOMPARE(after.isDir(), make == QLatin1String("folder"));
    if (!before.isNull())
        QCOMPARE(MainFormFixture::readFile(settings), before);
    if (make == QLatin1String("pipe")) {
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(settings).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

QTEST_MAIN(TestOpenFromOutsidePosix)
#include "tst_openfromoutside_posix.moc"
