// The file commands against what only Linux lets a test make: folders that take no new files,
// a file size limit that stands in for a full disk, named pipes, links to devices, links
// another user planted, and files of another owner, group and mode. Every dialog is answered
// by ScriptedDialogs in the test's folder.

#include "Credentials.h"
#include "FileSizeLimit.h"
#include "FilesOnDisk.h"
#include "MainFormFixture.h"
#include "TestSystem.h"
#include "Watchdog.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using testsystem::ReachableFolder;

namespace {

bool makeFifo(const QString& name)
{
    return ::mkfifo(QFile::encodeName(name).constData(), 0644) == 0;
}

struct stat statOf(const QString& name)
{
    struct stat st {};
    ::lstat(QFile::encodeName(name).constData(), &st);
    return st;
}

// Users and groups that exist only as numbers: the test makes files theirs.
constexpr uid_t kNobody = 65534;
constexpr uid_t kUser = 1000;
constexpr gid_t kFamily = 2000;
constexpr gid_t kStrangers = 3000;

} // namespace

class TestFilesOnDiskPosix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    void readOnlyFolderWritesInPlace();
    void diskFullGivesTheSystemsReason();
    void namedPipesNeverBlock_data();
    void namedPipesNeverBlock();
    void savingOnlyToRegularFiles_data();
    void savingOnlyToRegularFiles();
    void plantedLinksAreNeverWrittenThrough_data();
    void plantedLinksAreNeverWrittenThrough();
    void replacedFilesKeepOwnerGroupAndMode_data();
    void replacedFilesKeepOwnerGroupAndMode();
    void nameFileWriteFailureGivesTheSystemsReason();
};

// ---- A folder that takes no new files ----

void TestFilesOnDiskPosix::readOnlyFolderWritesInPlace()
{
    QDir().mkdir(QStringLiteral("locked"));
    MainFormFixture::writeFile(QStringLiteral("locked/list.xml"), listFile(kMine));
    QVERIFY(QFile::setPermissions(abs(QStringLiteral("locked")),
                                  QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    MainFormFixture f;
    TMainForm& w = *f.form;
    f.dialogs.openAnswers << abs(QStringLiteral("locked/list.xml"));
    command(w, "OpenShoppingList1")->trigger();
    QCOMPARE(w.Items->rowCount(), 2);
    edit(w);

    bool saved = false;
    {
        const PermissionBitsApply asUser;
        QVERIFY2(asUser.active(), "cannot make permission bits apply to this process");
        // The folder really refuses new files here.
        QFile probe(abs(QStringLiteral("locked/probe")));
        QVERIFY(!probe.open(QIODevice::WriteOnly));
        saved = w.SaveXMLFileExecute();
    }
    QVERIFY2(saved, qPrintable(f.dialogs.texts().join(QLatin1Char('\n'))));
    QVERIFY(!w.Modified);
    QCOMPARE(MainFormFixture::readFile(abs(QStringLiteral("locked/list.xml"))), listFile(w.Items->rows()));
    // Nothing was left beside it.
    QCOMPARE(QDir(abs(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"list.xml"});

    // Written in place, a save that cannot fit leaves the file as it was.
    const QByteArray saved1 = MainFormFixture::readFile(abs(QStringLiteral("locked/list.xml")));
    std::vector<ItemRow> many;
    for (int i = 0; i < 4000; ++i)
        many.push_back(row("A purchase with a long enough description to fill the file"));
    w.Items->setRows(many);
    w.Modified = true;
    {
        const PermissionBitsApply asUser;
        const FileSizeLimit limit(100000);
        QVERIFY(limit.active());
        saved = w.SaveXMLFileExecute();
    }
    QVERIFY(!saved);
    QVERIFY(w.Modified);
    QCOMPARE(
        f.dialogs.asked.last().text,
        QStringLiteral("The list could not be saved to '") + abs(QStringLiteral("locked/list.xml")) +
            QStringLiteral("':\nFile too large\n\nThe file on disk has not been changed."));
    QCOMPARE(MainFormFixture::readFile(abs(QStringLiteral("locked/list.xml"))), saved1);
}

// ---- A full disk ----

void TestFilesOnDiskPosix::diskFullGivesTheSystemsReason()
{
    // A file size limit fails a write as a full disk does (FileSizeLimit).
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture f;
    TMainForm& w = *f.form;
    std::vector<ItemRow> rows;
    for (int i = 0; i < 4000; ++i)
        rows.push_back(row("A purchase with a long enough description to fill the file"));
    w.Items->setRows(rows);
    w.Modified = true;

    bool written = false;
    {
        const FileSizeLimit limit(100000); // the list needs several times that
        QVERIFY(limit.active());
        written = w.SaveXMLFileExecute();
    }

    QVERIFY(!written);
    QVERIFY(w.Modified);
    const AskedMessage& m = f.dialogs.asked.last();
    QCOMPARE(m.text, QStringLiteral("The list could not be saved to './Pantrio.xml':\nFile too large\n\n"
                                    "The file on disk has not been changed."));
    QCOMPARE(m.icon, MsgIcon::Warning);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(kMine));
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), (QStringList{"Pantrio.xml"}));
}

// ---- Pipes and devices ----

void TestFilesOnDiskPosix::namedPipesNeverBlock_data()
{
    QTest::addColumn<QString>("fifo");
    QTest::addColumn<QString>("command");
    QTest::newRow("stores file at start-up") << "Stores.txt"
                                             << "start";
    QTest::newRow("aisles file at start-up") << "Aisles.txt"
                                             << "start";
    QTest::newRow("default list at start-up") << "Pantrio.xml"
                                              << "start";
    QTest::newRow("list chosen to open") << "pipe.xml"
                                         << "open";
    QTest::newRow("save as onto a pipe") << "pipe.xml"
                                         << "saveas";
    QTest::newRow("list's own file became a pipe") << "Pantrio.xml"
                                                   << "save";
}

void TestFilesOnDiskPosix::namedPipesNeverBlock()
{
    QFETCH(QString, fifo);
    QFETCH(QString, command);
    if (command != QLatin1String("start"))
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    if (command == QLatin1String("start"))
        QVERIFY(makeFifo(fifo));
    const PipeWatchdog watchdog(abs(fifo));
    MainFormFixture f;
    TMainForm& w = *f.form;

    const QString notRegular = QStringLiteral(
        " could not be read:\nIt is not a regular file (a pipe or a device, for example); lists are read only "
        "from files.");
    if (command == QLatin1String("start")) {
        if (fifo == QLatin1String("Pantrio.xml")) {
            // There is a default list, but it is no file: said as such, not "not found".
            QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("The file ./Pantrio.xml") + notRegular});
            QCOMPARE(f.dialogs.asked.last().icon, MsgIcon::Warning);
        } else {
            QCOMPARE(statusTexts(w), (QStringList{QStringLiteral("Shopping List file not found."),
                                                  fifo + QStringLiteral(": not a regular file; not read")}));
        }
    } else if (command == QLatin1String("open")) {
        QVERIFY(makeFifo(fifo));
        f.dialogs.openAnswers << abs(fifo);
        f.command("OpenShoppingList1")->trigger();
        QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("The file ") + abs(fifo) + notRegular});
        QCOMPARE(w.Items->rowCount(), 2);
        QCOMPARE(w.FileName(), QStringLiteral("./Pantrio.xml"));
    } else {
        QVERIFY(command == QLatin1String("saveas") || QFile::remove(fifo));
        QVERIFY(makeFifo(fifo));
        edit(w);
        if (command == QLatin1String("saveas")) {
            f.dialogs.saveAnswers << abs(fifo);
            f.dialogs.answers << MsgResult::Yes; // overwrite the "existing file"
            QVERIFY(!w.SaveXMLFileAsExecute());
        } else {
            QVERIFY(!w.SaveXMLFileExecute());
        }
        QVERIFY(w.Modified);
        QVERIFY2(f.dialogs.asked.last().text.contains(QStringLiteral("not a regular file")),
                 qPrintable(f.dialogs.asked.last().text));
        QCOMPARE(f.dialogs.asked.last().icon, MsgIcon::Warning);
    }
    QVERIFY2(!watchdog.rescued(), "the program blocked on the pipe");
    QVERIFY(QFileInfo(abs(fifo)).exists() && !QFileInfo(abs(fifo)).isFile());
}

void TestFilesOnDiskPosix::savingOnlyToRegularFiles_data()
{
    QTest::addColumn<QString>("target"); // what the chosen name links to
    QTest::addColumn<bool>("saved");
    QTest::newRow("link to a device") << "/dev/null" << false;
    QTest::newRow("link to a full device") << "/dev/full" << false;
    QTest::newRow("link to a regular file") << "real.xml" << true;
}

void TestFilesOnDiskPosix::savingOnlyToRegularFiles()
{
    QFETCH(QString, target);
    QFETCH(bool, saved);
    MainFormFixture::writeFile(QStringLiteral("real.xml"), QByteArray("old"));
    QVERIFY(QFile::link(target, abs(QStringLiteral("link.xml"))));
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setRows(kMine);
    w.Modified = true;
    f.dialogs.saveAnswers << abs(QStringLiteral("link.xml"));
    f.dialogs.answers << MsgResult::Yes; // overwrite the existing name
    QCOMPARE(w.SaveXMLFileAsExecute(), saved);
    QCOMPARE(w.Modified, !saved);
    if (saved) {
        // Written through the link: the link stays and the file holds the list.
        QVERIFY(QFileInfo(abs(QStringLiteral("link.xml"))).isSymLink());
        QCOMPARE(MainFormFixture::readFile(QStringLiteral("real.xml")), listFile(kMine));
    } else {
        const AskedMessage& m = f.dialogs.asked.last();
        QCOMPARE(m.text, QStringLiteral("The list could not be saved to '") +
                             abs(QStringLiteral("link.xml")) +
                             QStringLiteral("':\nIt is not a regular file (a pipe or a device, for example); "
                                            "lists are saved only to files.\n\nThe file on disk has not been "
                                            "changed."));
        QCOMPARE(m.icon, MsgIcon::Warning);
    }
}

// ---- Files that are not ours ----

void TestFilesOnDiskPosix::plantedLinksAreNeverWrittenThrough_data()
{
    // In "shared", a folder everyone may write to with the sticky bit (as /tmp), someone
    // plants a link named like a file the program writes, pointing at a file of the user's.
    QTest::addColumn<QString>("planted");  // in shared/
    QTest::addColumn<QString>("command");  // save (the list shared/list.xml), default, saveas
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<bool>("followed");

    QTest::newRow("stores file") << "Stores.txt" << "save" << uint(kNobody) << 0u << false;
    QTest::newRow("aisles file") << "Aisles.txt" << "save" << uint(kNobody) << 0u << false;
    QTest::newRow("default list") << "Pantrio.xml" << "default" << uint(kNobody) << 0u << false;
    QTest::newRow("list chosen in Save As") << "new.xml" << "saveas" << uint(kNobody) << 0u << false;
    QTest::newRow("folder of the chosen list") << "sub" << "saveas" << uint(kNobody) << 0u << false;
    // The rule refuses only the links of a third party.
    QTest::newRow("stores file, the user's own link") << "Stores.txt" << "save" << 0u << 0u << true;
    QTest::newRow("default list, link of the folder's owner")
        << "Pantrio.xml" << "default" << uint(kNobody) << uint(kNobody) << true;
}

void TestFilesOnDiskPosix::plantedLinksAreNeverWrittenThrough()
{
    QFETCH(QString, planted);
    QFETCH(QString, command);
    QFETCH(uint, linkOwner);
    QFETCH(uint, folderOwner);
    QFETCH(bool, followed);
    const QByteArray precious("precious\r\n");
    MainFormFixture::writeFile(QStringLiteral("victim.txt"), precious);
    QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
    QVERIFY(QDir().mkdir(QStringLiteral("shared")));
    QVERIFY(::chmod("shared", 01777) == 0);
    QVERIFY(::chown("shared", folderOwner, folderOwner) == 0);
    MainFormFixture::writeFile(QStringLiteral("shared/list.xml"), listFile(kMine));
    const QString link = abs(QStringLiteral("shared/") + planted);
    QVERIFY(QFile::link(planted == QLatin1String("sub") ? abs(QStringLiteral("elsewhere"))
                                                         : abs(QStringLiteral("victim.txt")),
                        link));
    QVERIFY(::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner) == 0);

    MainFormFixture f;
    TMainForm& w = *f.form;
    f.dialogs.openAnswers << abs(QStringLiteral("shared/list.xml"));
    f.command("OpenShoppingList1")->trigger();
    QCOMPARE(w.Items->rowCount(), 2);
    edit(w);
    const QString chosen = planted == QLatin1String("sub") ? link + QStringLiteral("/new.xml") : link;
    bool saved = false;
    QString shown;
    if (command == QLatin1String("save")) {
        saved = w.SaveXMLFileExecute();
        shown = abs(QStringLiteral("shared/list.xml"));
    } else if (command == QLatin1String("default")) {
        f.dialogs.answers << MsgResult::Yes;
        f.command("SaveAsDefaultList1")->trigger();
        saved = !w.Modified;
        shown = QStringLiteral("./Pantrio.xml");
    } else {
        f.dialogs.saveAnswers << chosen;
        if (QFileInfo::exists(chosen))
            f.dialogs.answers << MsgResult::Yes; // replace the "existing" file
        saved = w.SaveXMLFileAsExecute();
        shown = chosen;
    }
    const bool nameFile = planted.endsWith(QLatin1String(".txt"));
    if (followed) {
        QVERIFY(saved);
        QVERIFY(MainFormFixture::readFile(abs(QStringLiteral("victim.txt"))) != precious);
        QVERIFY(QFileInfo(link).isSymLink());
        return;
    }
    // The list is saved as usual when only a name file is refused, and not at all when
    // the list's own file would go through the link.
    QCOMPARE(saved, nameFile);
    QCOMPARE(w.Modified, !nameFile);
    QCOMPARE(MainFormFixture::readFile(abs(QStringLiteral("victim.txt"))), precious);
    QVERIFY(QDir(abs(QStringLiteral("elsewhere"))).isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
    if (nameFile) {
        QVERIFY(MainFormFixture::readFile(abs(QStringLiteral("shared/list.xml"))).contains("my edit"));
        QVERIFY(statusTexts(w).contains(
            planted + QStringLiteral(": a link that another user placed in a folder everyone can write to; not written")));
        // The other name file is written all the same.
        const QString other = planted == QLatin1String("Stores.txt") ? QStringLiteral("Aisles.txt")
                                                                      : QStringLiteral("Stores.txt");
        QVERIFY(QFileInfo(abs(QStringLiteral("shared/") + other)).isFile());
        QVERIFY(f.dialogs.asked.isEmpty());
    } else {
        const AskedMessage& m = f.dialogs.asked.last();
        QCOMPARE(m.text, QStringLiteral("The list could not be saved to '") + shown + QStringLiteral("':\n") + link +
                             QStringLiteral(" is a link that another user placed in a folder everyone can write "
                                            "to. Such links are never followed, so that no one can turn this "
                                            "program's reading or writing onto a file of their choosing.\n\n"
                                            "The file on disk has not been changed."));
        QCOMPARE(m.icon, MsgIcon::Warning);
    }
}

void TestFilesOnDiskPosix::replacedFilesKeepOwnerGroupAndMode_data()
{
    // The list and the name files of a family, shared through their group.
    QTest::addColumn<bool>("asUser");     // saved by a plain user of the family, else by root
    QTest::addColumn<uint>("group");      // the files' group
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("inPlace");    // a new file could not get the group: the file itself is written
    QTest::newRow("root keeps owner, group and mode") << false << uint(kFamily) << 0640u << false;
    QTest::newRow("a user of the group keeps group and mode") << true << uint(kFamily) << 0660u << false;
    QTest::newRow("a user outside the group writes the file in place")
        << true << uint(kStrangers) << 0666u << true;
}

void TestFilesOnDiskPosix::replacedFilesKeepOwnerGroupAndMode()
{
    QFETCH(bool, asUser);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(bool, inPlace);
    const ReachableFolder folder;
    QVERIFY(folder.ok());
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture::writeFile(QStringLiteral("Stores.txt"), QByteArray("Corner\r\n"));
    MainFormFixture::writeFile(QStringLiteral("Aisles.txt"), QByteArray("1\r\n"));
    const QStringList files{"Pantrio.xml", "Stores.txt", "Aisles.txt"};
    std::vector<ino_t> inodes;
    for (const QString& name : files) {
        const QByteArray path = QFile::encodeName(name);
        QVERIFY(::chown(path.constData(), kNobody, group) == 0);
        QVERIFY(::chmod(path.constData(), mode) == 0);
        inodes.push_back(statOf(name).st_ino);
    }
    QVERIFY(::chmod(".", 0777) == 0); // the user may make files here
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(w.Items->rowCount(), 2);
    edit(w);
    bool saved = false;
    {
        const ActAsUser user(asUser ? kUser : 0, asUser ? kUser : 0, {kFamily});
        QVERIFY(user.active());
        saved = w.SaveXMLFileExecute();
    }
    QVERIFY(::chmod(".", 0755) == 0);
    QVERIFY2(saved, qPrintable(f.dialogs.texts().join(QLatin1Char('\n'))));
    QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("my edit"));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const struct stat st = statOf(files[i]);
        QVERIFY2(S_ISREG(st.st_mode), qPrintable(files[i]));
        QCOMPARE(uint(st.st_gid), group);
        QCOMPARE(uint(st.st_mode & 07777), mode);
        // Only root may keep another user's ownership on a new file.
        QCOMPARE(uint(st.st_uid), uint(asUser && !inPlace ? kUser : kNobody));
        QCOMPARE(st.st_ino == inodes[static_cast<std::size_t>(i)], inPlace);
    }
    // Nothing was left beside them.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System), (QStringList{"Aisles.txt", "Pantrio.xml", "Stores.txt"}));
}

// ---- A name file on a full disk ----

void TestFilesOnDiskPosix::nameFileWriteFailureGivesTheSystemsReason()
{
    // The list is small, the stores file large: only the name file meets the limit that
    // stands in for a full disk.
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture f;
    TMainForm& w = *f.form;
    for (int i = 0; i < 20000; ++i)
        w.StoreList.add("A store with a name of some length " + std::to_string(i));
    edit(w);
    bool written = false;
    {
        const FileSizeLimit limit(100000);
        QVERIFY(limit.active());
        written = w.SaveXMLFileExecute();
    }
    QVERIFY(written);
    QVERIFY(statusTexts(w).contains(QStringLiteral("Stores.txt: File too large")));
    QVERIFY(!QFile::exists(QStringLiteral("Stores.txt")));
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), (QStringList{"Aisles.txt", "Pantrio.xml"}));
}

QTEST_MAIN(TestFilesOnDiskPosix)
#include "tst_filesondisk_posix.moc"
