// The recent lists as kept in the user's configuration folder on POSIX systems: in the
// file QSettings reads and writes, read and written with the rules of the program's other
// files: no pipe, device or folder waited on, no oversized file read, no planted link
// followed, no lock waited on for long, no damaged file made worse, every other line kept.
// tst_recentfiles.cpp holds the rules of the list on every system.

#include "Credentials.h"
#include "Watchdog.h"
#include "platform/RecentFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using platform::RecentFiles;
using Status = RecentFiles::Outcome::Status;

Q_DECLARE_METATYPE(RecentFiles::Outcome::Status)

namespace {

constexpr uid_t kNobody = 65534;
constexpr uid_t kUser = 1000;
const QString kKey = QStringLiteral("RecentFiles/files");

QString settingsFile()
{
    return RecentFiles::settingsFile();
}
QString settingsFolder()
{
    return QFileInfo(settingsFile()).path();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What QSettings itself reads from the settings file.
QStringList qtReads()
{
    return QSettings(settingsFile(), QSettings::IniFormat).value(kKey).toStringList();
}

// Points XDG_CONFIG_HOME at another folder while it lives.
class ConfigHome {
public:
    explicit ConfigHome(const QString& path) : saved_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", saved_); }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    QByteArray saved_;
};

} // namespace

class TestRecentFilesPosix : public QObject {
    Q_OBJECT
    QTemporaryDir config_;

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    }
    // Each case starts without a settings folder, whatever the last one left in it.
    void init()
    {
        if (QFileInfo(settingsFolder()).isSymLink())
            QFile::remove(settingsFolder());
        QDir(settingsFolder()).removeRecursively();
        QFile::remove(config_.filePath(QStringLiteral("victim.conf")));
    }

    void settingsLiveInTheConfigurationFolder()
    {
        QCOMPARE(RecentFiles::settingsFile(), config_.path() + "/shopping-list/shopping-list.conf");
        QCOMPARE(RecentFiles::lockFile(), config_.path() + "/shopping-list/shopping-list.conf.lock");
        QVERIFY(RecentFiles::add(QStringLiteral("/a.xml")).ok());
        QVERIFY(QFile::exists(RecentFiles::settingsFile()));
        // The lock goes once the change is made.
        QVERIFY(!QFile::exists(RecentFiles::lockFile()));
    }

    // A settings file edited by hand: repeats, empty names and too many are not shown.
    void editedSettingsAreCleanedOnReading()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        writeBytes(settingsFile(), "[RecentFiles]\nfiles=/a, /b, /a, , /c, /d, /e, /f, /g, /h, /i, /j\n");
        QCOMPARE(RecentFiles::load(), (QStringList{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
    }

    // Texts that QSettings reads (escapes it never writes, comments, line breaks of other
    // systems, repeated keys) are read as it reads them.
    void readsWhatQSettingsReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("octal and other escapes")
            << QByteArray("[RecentFiles]\nfiles=/a\\101\\?\\'.xml, /b\\q.xml, /c\\x4a\\x4B.xml, \\x\n")
            << QStringList{"/aA?'.xml", "/b.xml", "/cJK.xml"};
        QTest::newRow("line continued")
            << QByteArray("[RecentFiles]\nfiles=/a.xml, /b\\\n.xml\n") << QStringList{"/a.xml", "/b.xml"};
        QTest::newRow("CR LF and a byte-order mark")
            << QByteArray("\xef\xbb\xbf[RecentFiles]\r\nfiles=/a.xml, /b.xml\r\n")
            << QStringList{"/a.xml", "/b.xml"};
        QTest::newRow("blanks around key and names")
            << QByteArray("[ RecentFiles ]\n  files  =   /a.xml  ,\t/b x.xml \t\n")
            << QStringList{"/a.xml", "/b x.xml"};
        QTest::newRow("comments") << QByteArray(
                                         "; notes\n[RecentFiles]\n; files=/old.xml\nfiles=/a.xml ; said so\n")
                                  << QStringList{"/a.xml"};
        QTest::newRow("quotes in the middle")
            << QByteArray("[RecentFiles]\nfiles=/a\" x, y \"z.xml, \"/b\"  .xml\n")
            << QStringList{"/a x, y z.xml", "/b.xml"};
        QTest::newRow("a quoted line break") << QByteArray("[RecentFiles]\nfiles=\"/a\n.xml\", /b.xml\nx=1\n")
                                             << QStringList{"/a\n.xml", "/b.xml"};
        QTest::newRow("the last line of the key wins")
            << QByteArray(
                   "[RecentFiles]\nfiles=/old.xml\n[Other]\nfiles=/other.xml\n[RecentFiles]\nfiles=/a.xml\n")
            << QStringList{"/a.xml"};
        QTest::newRow("other sections and keys")
            << QByteArray(
                   "[General]\nx=1\n[RecentFiles]\nother=/no.xml\nfiles=/a.xml\n[Window]\nfiles=/no.xml\n")
            << QStringList{"/a.xml"};
        QTest::newRow("no value") << QByteArray("[RecentFiles]\nfiles=@Invalid()\n") << QStringList{};
        QTest::newRow("an empty value") << QByteArray("[RecentFiles]\nfiles=\n") << QStringList{};
        QTest::newRow("no key") << QByteArray("[RecentFiles]\nx=1\n") << QStringList{};
        QTest::newRow("an empty file") << QByteArray() << QStringList{};
        QTest::newRow("QSettings' own forms")
            << QByteArray("[RecentFiles]\nfiles=@@a.xml, @String(/s.xml), /b.xml\n")
            << QStringList{"@a.xml", "/s.xml", "/b.xml"};
    }

    void readsWhatQSettingsReads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, names);
        QVERIFY(QDir().mkpath(settingsFolder()));
        writeBytes(settingsFile(), text);
        QStringList qt = qtReads();
        qt.removeAll(QString());
        QCOMPARE(qt, names);
        RecentFiles::Outcome outcome;
        QCOMPARE(RecentFiles::load(&outcome), names);
        QVERIFY(outcome.ok());
    }

    // A change rewrites the key's line and nothing else: comments, other keys and sections,
    // line breaks and a byte-order mark stay as they were.
    void changesKeepEveryOtherLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("added"); // empty: Clear Recent Lists
        QTest::addColumn<QByteArray>("after");
        const QByteArray mine("\xef\xbb\xbf; my notes\r\n[General]\r\nx=1\r\n\r\n[RecentFiles]\r\n"
                              "files=/old.xml ; kept\r\nsize=3\r\n[Window]\r\ngeometry=@ByteArray(abc)\r\n");
        QTest::newRow("a name added")
            << mine << "/new.xml" << QByteArray(mine).replace("/old.xml", "/new.xml, /old.xml");
        QTest::newRow("cleared") << mine << "" << QByteArray(mine).replace("files=/old.xml ", "");
        QTest::newRow("into the section") << QByteArray("[RecentFiles]\nsize=3\n") << "/new.xml"
                                          << QByteArray("[RecentFiles]\nfiles=/new.xml\nsize=3\n");
        QTest::newRow("a new section at the end")
            << QByteArray("[General]\nx=1") << "/new.xml"
            << QByteArray("[General]\nx=1\n\n[RecentFiles]\nfiles=/new.xml\n");
        QTest::newRow("repeated lines become one")
            << QByteArray("[RecentFiles]\nfiles=/a.xml\n[RecentFiles]\nfiles=/b.xml\n") << "/c.xml"
            << QByteArray("[RecentFiles]\nfiles=/c.xml, /b.xml\n[RecentFiles]\n");
        QTest::newRow("repeated lines all go")
            << QByteArray("[RecentFiles]\nfiles=/a.xml\nfiles=/b.xml\nx=1\n") << ""
            << QByteArray("[RecentFiles]\nx=1\n");
    }

    void changesKeepEveryOtherLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, added);
        QFETCH(QByteArray, after);
        QVERIFY(QDir().mkpath(settingsFolder()));
        writeBytes(settingsFile(), before);
        QVERIFY((added.isEmpty() ? RecentFiles::clear() : RecentFiles::add(added)).ok());
        QCOMPARE(bytesOf(settingsFile()), after);
        // QSettings finds no fault in it.
        QSettings qt(settingsFile(), QSettings::IniFormat);
        QCOMPARE(qt.status(), QSettings::NoError);
    }

    // A file QSettings would find a format error in shows no lists and is left as it is.
    void damagedFilesAreNotMadeWorse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("a line that is no setting")
            << QByteArray("[RecentFiles]\nfiles=/a.xml\nnot a setting\n");
        QTest::newRow("a header without its bracket") << QByteArray("[RecentFiles\nfiles=/a.xml\n");
        QTest::newRow("a quote never closed") << QByteArray("[RecentFiles]\nfiles=\"/a.xml\n");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe garbage\n", 14);
    }

    void damagedFilesAreNotMadeWorse()
    {
        QFETCH(QByteArray, text);
        QVERIFY(QDir().mkpath(settingsFolder()));
        writeBytes(settingsFile(), text);
        RecentFiles::Outcome outcome;
        QCOMPARE(RecentFiles::load(&outcome), QStringList{});
        QCOMPARE(outcome.status, Status::Damaged);
        for (const RecentFiles::Outcome& change :
             {RecentFiles::add(QStringLiteral("/new.xml")), RecentFiles::remove(QStringLiteral("/a.xml")),
              RecentFiles::clear()}) {
            QCOMPARE(change.status, Status::Damaged);
            QCOMPARE(change.file, settingsFile());
        }
        QCOMPARE(bytesOf(settingsFile()), text);
    }

    // What is in the settings file's place, or on its way, when it is not the program's.
    void filesNotOursAreNeitherReadNorWritten_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<Status>("loaded"); // what reading the list gives
        QTest::addColumn<Status>("added");  // what recording a list gives
        QTest::newRow("a pipe") << "pipe" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("a folder") << "folder" << Status::NotRegular << Status::NotRegular;
        QTest::newRow("one byte too large") << "oversized" << Status::TooLarge << Status::TooLarge;
        QTest::newRow("a link another user planted")
            << "planted link" << Status::RefusedLink << Status::RefusedLink;
        QTest::newRow("a planted link for the folder")
            << "planted folder" << Status::RefusedLink << Status::RefusedLink;
        QTest::newRow("a pipe for the lock") << "pipe lock" << Status::Ok << Status::InUse;
        QTest::newRow("a folder for the lock") << "folder lock" << Status::Ok << Status::InUse;
        // The user's own link is followed, as the program's other files' are.
        QTest::newRow("the user's own link") << "own link" << Status::Ok << Status::Ok;
    }

    void filesNotOursAreNeitherReadNorWritten()
    {
        QFETCH(QString, make);
        QFETCH(Status, loaded);
        QFETCH(Status, added);
        const QString victim = config_.filePath(QStringLiteral("victim.conf"));
        const QByteArray theirs("[RecentFiles]\nfiles=/theirs.xml\n");
        writeBytes(victim, theirs);
        QString refused; // the link named
        if (make == QLatin1String("planted folder")) {
            // The configuration folder is one everyone may write to (with the sticky bit),
            // and someone made "shopping-list" in it a link to a folder of theirs.
            QVERIFY(QDir().mkpath(config_.filePath(QStringLiteral("theirs"))));
            writeBytes(config_.filePath(QStringLiteral("theirs/shopping-list.conf")), theirs);
            QVERIFY(::chmod(QFile::encodeName(config_.path()).constData(), 01777) == 0);
            QVERIFY(QFile::link(config_.filePath(QStringLiteral("theirs")), settingsFolder()));
            QVERIFY(::lchown(QFile::encodeName(settingsFolder()).constData(), kNobody, kNobody) == 0);
            refused = settingsFolder();
        } else {
            QVERIFY(QDir().mkpath(settingsFolder()));
        }
        if (make == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(settingsFile()).constData(), 0600) == 0);
        } else if (make == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(settingsFile()));
        } else if (make == QLatin1String("oversized")) {
            // A good settings file, but larger than any the program writes.
            QByteArray text = theirs + ';';
            text += QByteArray(RecentFiles::kMaxBytes - text.size(), 'x');
            writeBytes(settingsFile(), text);
            QCOMPARE(RecentFiles::load(), QStringList{"/theirs.xml"}); // up to the bound it is read
            writeBytes(settingsFile(), text + 'x');
        } else if (make == QLatin1String("planted link") || make == QLatin1String("own link")) {
            // A settings folder everyone may write to, with the sticky bit (as /tmp).
            QVERIFY(::chmod(QFile::encodeName(settingsFolder()).constData(), 01777) == 0);
            QVERIFY(QFile::link(victim, settingsFile()));
            if (make == QLatin1String("planted link"))
                QVERIFY(::lchown(QFile::encodeName(settingsFile()).constData(), kNobody, kNobody) == 0);
            refused = settingsFile();
        } else if (make == QLatin1String("pipe lock")) {
            QVERIFY(::mkfifo(QFile::encodeName(RecentFiles::lockFile()).constData(), 0600) == 0);
        } else if (make == QLatin1String("folder lock")) {
            QVERIFY(QDir().mkdir(RecentFiles::lockFile()));
        }
        const QFileInfo info(settingsFile());
        const bool wasLink = info.isSymLink();
        const bool wasFile = info.isFile() && !wasLink;
        const QByteArray before = wasFile ? bytesOf(settingsFile()) : QByteArray();

        RecentFiles::Outcome load;
        RecentFiles::Outcome add;
        QStringList list;
        {
            // Should the program open a pipe, the watchdog opens its other end; should it
            // wait for the lock, whatever is in the lock's place goes.
            const PipeWatchdog file(settingsFile());
            const Watchdog lock(
                [name = QFile::encodeName(RecentFiles::lockFile())] { releasePipe(name, true); },
                std::chrono::seconds(10));
            list = RecentFiles::load(&load);
            add = RecentFiles::add(QStringLiteral("/new.xml"));
            QVERIFY(!file.rescued());
            QVERIFY(!lock.rescued());
        }
        QCOMPARE(load.status, loaded);
        QCOMPARE(add.status, added);
        if (make == QLatin1String("own link")) {
            QCOMPARE(list, QStringList{"/theirs.xml"});
            QVERIFY(QFileInfo(settingsFile()).isSymLink());
            QCOMPARE(bytesOf(victim), QByteArray("[RecentFiles]\nfiles=/new.xml, /theirs.xml\n"));
            return;
        }
        QCOMPARE(list, QStringList{});
        if (!refused.isEmpty()) {
            QCOMPARE(load.file, refused);
            QCOMPARE(add.file, refused);
            QVERIFY(QFileInfo(refused).isSymLink());
        } else {
            QCOMPARE(add.file, settingsFile());
        }
        // Nothing was written, through a link or in the file's place.
        QCOMPARE(bytesOf(victim), theirs);
        QCOMPARE(QFileInfo(settingsFile()).isSymLink(), wasLink);
        QCOMPARE(QFileInfo(settingsFile()).isFile() && !wasLink, wasFile);
        if (wasFile)
            QCOMPARE(bytesOf(settingsFile()), before);
        if (make == QLatin1String("planted folder")) {
            QCOMPARE(bytesOf(config_.filePath(QStringLiteral("theirs/shopping-list.conf"))), theirs);
            QCOMPARE(QDir(config_.filePath(QStringLiteral("theirs")))
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"shopping-list.conf"});
            QFile::remove(settingsFolder());
            QVERIFY(QDir(config_.filePath(QStringLiteral("theirs"))).removeRecursively());
            QVERIFY(::chmod(QFile::encodeName(config_.path()).constData(), 0700) == 0);
        }
        if (make.endsWith(QLatin1String("lock")))
            QVERIFY(!QFile::exists(settingsFile()));
    }

    // Another copy of the program holds the lock: the change waits a moment, then is not
    // made; once the lock is free it is.
    void aLockHeldByAnotherCopyIsNotWaitedOnForGood()
    {
        QVERIFY(RecentFiles::add(QStringLiteral("/a.xml")).ok());
        QLockFile theirs(RecentFiles::lockFile());
        QVERIFY(theirs.tryLock(0));
        RecentFiles::Outcome outcome;
        {
            // Should the change wait for the lock, the watchdog takes it away.
            const Watchdog watchdog([&theirs] { theirs.unlock(); }, std::chrono::seconds(10));
            outcome = RecentFiles::add(QStringLiteral("/b.xml"));
            QVERIFY(!watchdog.rescued());
        }
        QCOMPARE(outcome.status, Status::InUse);
        QCOMPARE(outcome.file, settingsFile());
        QCOMPARE(RecentFiles::load(), QStringList{"/a.xml"});
        QCOMPARE(RecentFiles::clear().status, Status::InUse);
        QCOMPARE(RecentFiles::load(), QStringList{"/a.xml"});
        theirs.unlock();
        QVERIFY(RecentFiles::add(QStringLiteral("/b.xml")).ok());
        QCOMPARE(RecentFiles::load(), (QStringList{"/b.xml", "/a.xml"}));
    }

    // A lock left behind ("echo 1 > shopping-list.conf.lock"): QLockFile removes it once it
    // can tell that it is stale (here by its age) and the user may write it and remove it
    // from its folder; otherwise the change is not made.
    void aLockLeftBehind_data()
    {
        QTest::addColumn<bool>("shared"); // the settings folder is one everyone may write to
        QTest::addColumn<uint>("owner");  // the lock's
        QTest::addColumn<bool>("old");    // the lock is older than QLockFile's stale time
        QTest::addColumn<Status>("added");
        QTest::newRow("another user's, in a folder everyone can write to")
            << true << uint(kNobody) << false << Status::InUse;
        QTest::newRow("another user's, in a folder everyone can write to, an hour old")
            << true << uint(kNobody) << true << Status::InUse;
        QTest::newRow("another user's, in the user's own folder, an hour old")
            << false << uint(kNobody) << true << Status::InUse;
        QTest::newRow("the user's own, an hour old (a copy that crashed)")
            << false << uint(kUser) << true << Status::Ok;
    }

    void aLockLeftBehind()
    {
        QFETCH(bool, shared);
        QFETCH(uint, owner);
        QFETCH(bool, old);
        QFETCH(Status, added);
        // A plain user must reach the folder: one of its own under /tmp.
        QTemporaryDir home(QStringLiteral("/tmp/slm-settings-XXXXXX"));
        QVERIFY(home.isValid());
        QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
        const ConfigHome config(home.path());
        const QByteArray folder = QFile::encodeName(settingsFolder());
        const QString lock = RecentFiles::lockFile();
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(::chmod(folder.constData(), shared ? 01777 : 0755) == 0);
        QVERIFY(::chown(folder.constData(), shared ? 0 : kUser, shared ? 0 : kUser) == 0);
        writeBytes(lock, "1\n");
        QVERIFY(::chown(QFile::encodeName(lock).constData(), owner, owner) == 0);
        if (old) {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        }

        RecentFiles::Outcome outcome;
        {
            // Should the change wait for the lock, the watchdog (as root) removes it.
            const Watchdog watchdog([lock] { QFile::remove(lock); }, std::chrono::seconds(10));
            const ActAsUser user(kUser, kUser, {});
            QVERIFY(user.active());
            outcome = RecentFiles::add(QStringLiteral("/new.xml"));
            QVERIFY(!watchdog.rescued());
        }
        QCOMPARE(outcome.status, added);
        QCOMPARE(RecentFiles::load(), added == Status::Ok ? QStringList{"/new.xml"} : QStringList{});
        QCOMPARE(QFile::exists(lock), added != Status::Ok);
    }

    // A settings folder the user may not write to: the change is not made, and the outcome
    // gives the system's reason.
    void aFolderThatTakesNoFilesGivesTheReason()
    {
        QTemporaryDir home(QStringLiteral("/tmp/slm-settings-XXXXXX"));
        QVERIFY(home.isValid());
        QVERIFY(::chmod(QFile::encodeName(home.path()).constData(), 0755) == 0);
        const ConfigHome config(home.path());
        QVERIFY(RecentFiles::add(QStringLiteral("/a.xml")).ok());
        const QByteArray folder = QFile::encodeName(settingsFolder());
        QVERIFY(::chown(folder.constData(), kUser, kUser) == 0);
        QVERIFY(::chmod(folder.constData(), 0555) == 0);
        RecentFiles::Outcome outcome;
        {
            const ActAsUser user(kUser, kUser, {});
            QVERIFY(user.active());
            outcome = RecentFiles::add(QStringLiteral("/b.xml"));
            // Reading needs no lock.
            QCOMPARE(RecentFiles::load(), QStringList{"/a.xml"});
        }
        QCOMPARE(outcome.status, Status::WriteFailed);
        QCOMPARE(outcome.file, settingsFile());
        QCOMPARE(outcome.reason, QStringLiteral("Permission denied"));
        QCOMPARE(RecentFiles::load(), QStringList{"/a.xml"});
        QVERIFY(::chmod(folder.constData(), 0755) == 0);
    }
};

QTEST_GUILESS_MAIN(TestRecentFilesPosix)
#include "tst_recentfiles_posix.moc"
