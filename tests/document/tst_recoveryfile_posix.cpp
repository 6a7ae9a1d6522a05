// The recovery file as Linux keeps it: the modes of its folder and file, a write that fails
// halfway through (a file size limit stands in for a full disk), and the links another user
// planted on the way.
#include "RecoveryFixture.h"
#include "core/document/RecoveryFile.h"
#include "FileBytes.h"

#include "Credentials.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kUser = 4242;

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Sets the process's umask while it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

} // namespace

class TestRecoveryFilePosix : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(home_.isValid());
        state_ = std::make_unique<StateHome>(home_.path() + QStringLiteral("/state"));
        QDir(home_.path() + QStringLiteral("/state")).removeRecursively();
        list_ = home_.filePath(QStringLiteral("Pantrio.xml"));
        QFile::remove(list_);
    }
    void cleanup() { state_.reset(); }

    // The folder is the user's alone, and so is every file in it, whatever the umask and
    // whatever mode a file had before.
    void modesAreTheUsersAlone_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("before"); // the mode of a file already there; 0: none
        QTest::newRow("umask 022, new") << 022 << 0;
        QTest::newRow("umask 0, new") << 0 << 0;
        QTest::newRow("umask 0, replacing 0644") << 0 << 0644;
        QTest::newRow("umask 0277, new") << 0277 << 0;
        QTest::newRow("umask 0, replacing 0666") << 0 << 0666;
    }
    void modesAreTheUsersAlone()
    {
        QFETCH(int, mask);
        QFETCH(int, before);
        const QString file = recovery::fileFor(list_, {});
        if (before != 0) {
            QVERIFY(QDir().mkpath(recovery::folder()));
            QVERIFY(writeBytes(file, "old"));
            QVERIFY(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(before)) == 0);
        }
        {
            const Umask umask(static_cast<mode_t>(mask));
            QCOMPARE(recovery::write(file, header(list_), {makeRow(false, "1", "Tea", "1.00")}), QString());
        }
        QCOMPARE(modeOf(file), mode_t{0600});
        if (before == 0) {
            // Every folder it made, up to the state home.
            QCOMPARE(modeOf(recovery::folder()), mode_t{0700});
            QCOMPARE(modeOf(home_.path() + QStringLiteral("/state")), mode_t{0700});
        }
    }

    // A write that fails leaves the last one as it was, and nothing beside it.
    void aFailedWriteLeavesTheLastOne()
    {
        const QString file = recovery::fileFor(list_, {});
        QVERIFY(recovery::write(file, header(list_), {makeRow(false, "1", "Tea", "1.00")}).isEmpty());
        const QByteArray first = readAll(file);
        std::vector<ItemRow> many;
        for (int i = 0; i < 2000; ++i)
            many.push_back(makeRow(true, "1", "Item number " + std::to_string(i), "1.00", std::string(100, 'x')));
        // The disk fills up halfway through the next write.
        QString reason;
        {
            const FileSizeLimit limit(4096);
            QVERIFY(limit.active());
            reason = recovery::write(file, header(list_), many);
        }
        QCOMPARE(reason, QStringLiteral("File too large"));
        QCOMPARE(readAll(file), first);
        // Nothing is left beside it.
        QCOMPARE(QDir(recovery::folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QFileInfo(file).fileName()});
        QVERIFY(recovery::remove(file));
        QVERIFY(!QFileInfo::exists(file));
    }

    // A state folder (or a recovery file) that another user put in place as a link in a
    // folder everyone may write to is never read, written or removed through.
    void plantedLinksAreNeverFollowed_data()
    {
        QTest::addColumn<bool>("folderIsLink"); // the shopping-list folder itself, or the file
        QTest::newRow("the folder") << true;
        QTest::newRow("the file") << false;
    }
    void plantedLinksAreNeverFollowed()
    {
        QFETCH(bool, folderIsLink);
        if (geteuid() != 0)
            QSKIP("planting another user's link needs root");
        // A shared folder as the state home, like /tmp.
        QTemporaryDir shared(QStringLiteral("/tmp/slm-state-XXXXXX"));
        QVERIFY(shared.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const StateHome state(shared.path());
        const QString victim = home_.filePath(QStringLiteral("victim"));
        QDir(victim).removeRecursively();
        QVERIFY(QDir().mkpath(victim));
        const QString file = recovery::fileFor(list_, {});
        QString link;
        if (folderIsLink) {
            link = recovery::folder();
            QVERIFY(QFile::link(victim, link));
        } else {
            QVERIFY(QDir().mkpath(recovery::folder()));
            QVERIFY(::chmod(QFile::encodeName(recovery::folder()).constData(), 01777) == 0);
            QVERIFY(writeBytes(victim + QStringLiteral("/target"), "theirs"));
            link = file;
            QVERIFY(QFile::link(victim + QStringLiteral("/target"), link));
        }
        QVERIFY(::lchown(QFile::encodeName(link).constData(), kUser, kUser) == 0);
        const QString problem = recovery::write(file, header(list_), {makeRow(false, "1", "Tea", "1.00")});
        QVERIFY2(problem.contains(link), qPrintable(problem));
        QCOMPARE(recovery::read(file, kVersion, kSeps).status, recovery::Read::Status::Unreadable);
        QVERIFY(!recovery::remove(file));
        QVERIFY(QFileInfo(link).isSymLink());
        const QStringList theirs = QDir(victim).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(theirs, folderIsLink ? QStringList{} : QStringList{QStringLiteral("target")});
        if (!folderIsLink)
            QCOMPARE(readAll(victim + QStringLiteral("/target")), QByteArray("theirs"));
        QFile::remove(link);
    }

private:
    QTemporaryDir home_;
    std::unique_ptr<StateHome> state_;
    QString list_;
};

QTEST_GUILESS_MAIN(TestRecoveryFilePosix)
#include "tst_recoveryfile_posix.moc"
