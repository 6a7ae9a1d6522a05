// The file commands against what files on disk really do: a working directory that moves,
// a second writer, folders that take no new files, full disks, damaged lists, pipes,
// devices and huge files. Every dialog is answered by ScriptedDialogs in the test's folder.

#include "Credentials.h"
#include "FileSizeLimit.h"
#include "MainFormFixture.h"
#include "Watchdog.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

OwnTestFolder g_folder;

ItemRow row(const char* item, const char* store = "Corner")
{
    return ItemRow(true, true, {"1", item, "1.00", "", store, "1", ""});
}

QByteArray listFile(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

const std::vector<ItemRow> kMine = {row("Milk"), row("Bread")};
const std::vector<ItemRow> kTheirs = {row("Someone else's list")};

QString abs(const QString& name)
{
    return QDir(g_folder.path()).absoluteFilePath(name);
}

// Makes an edit that Save must write.
void edit(TMainForm& w, const char* notes = "my edit")
{
    w.Items->setCell(0, Cell::Notes, notes);
    w.Modified = true;
}

bool makeFifo(const QString& name)
{
    return ::mkfifo(QFile::encodeName(name).constData(), 0644) == 0;
}

// The text as UTF-16 with its byte-order mark, as Windows editors save "Unicode" text.
QByteArray utf16(const QByteArray& utf8, bool bigEndian)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return out;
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

// The cases that act as a plain user run in a folder of their own under /tmp: the folders
// above the test's own may be closed to other users (a clone in a private temporary folder).
class ReachableFolder {
public:
    ReachableFolder()
    {
        ok_ = dir_.isValid() && ::chmod(QFile::encodeName(dir_.path()).constData(), 0755) == 0 &&
              QDir::setCurrent(dir_.path());
    }
    ~ReachableFolder() { QDir::setCurrent(g_folder.path()); }
    ReachableFolder(const ReachableFolder&) = delete;
    ReachableFolder& operator=(const ReachableFolder&) = delete;
    bool ok() const { return ok_; }

private:
    QTemporaryDir dir_{QStringLiteral("/tmp/slm-files-XXXXXX")};
    bool ok_ = false;
};

// A file of `size` bytes that takes no room on disk.
bool makeSparse(const QString& name, qint64 size)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

} // namespace

class TestFilesOnDisk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    void saveWritesTheListsOwnFile_data();
    void saveWritesTheListsOwnFile();
    void changedOnDiskAsksBeforeOverwriting_data();
    void changedOnDiskAsksBeforeOverwriting();
    void readOnlyFolderWritesInPlace();
    void diskFullGivesTheSystemsReason();
    void damagedListIsToldAndGuarded();
    void namedPipesNeverBlock_data();
    void namedPipesNeverBlock();
    void savingOnlyToRegularFiles_data();
    void savingOnlyToRegularFiles();
    void oversizedFilesAreRefused_data();
    void oversizedFilesAreRefused();
    void defaultListThatIsNoFileIsSaidSo_data();
    void defaultListThatIsNoFileIsSaidSo();

    // ---- Files that are not ours ----
    void plantedLinksAreNeverWrittenThrough_data();
    void plantedLinksAreNeverWrittenThrough();
    void replacedFilesKeepOwnerGroupAndMode_data();
    void replacedFilesKeepOwnerGroupAndMode();

    // ---- What could not be read is not overwritten ----
    void refusedListIsOverwrittenOnlyAfterAQuestion_data();
    void refusedListIsOverwrittenOnlyAfterAQuestion();
    void unreadNameFileIsNeverOverwritten();
    void twoCopiesInOneFolderKeepEachOthersNames();
    void nameFileWriteFailureGivesTheSystemsReason();

    // ---- Other encodings ----
    void utf16ListOpensAndIsSavedAsUtf8_data();
    void utf16ListOpensAndIsSavedAsUtf8();
};

// ---- Save writes the file the caption names ----

void TestFilesOnDisk::saveWritesTheListsOwnFile_data()
{
    QTest::addColumn<QString>("move");
    // Each way of moving the working directory to another folder that holds a default list
    // of its own.
    QTest::newRow("open dialog, missing file") << "missing";
    QTest::newRow("open dialog, not a list") << "invalid";
    QTest::newRow("save selected items") << "selected";
}

void TestFilesOnDisk::saveWritesTheListsOwnFile()
{
    QFETCH(QString, move);
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    QDir().mkdir(QStringLiteral("other"));
    MainFormFixture::writeFile(QStringLiteral("other/Pantrio.xml"), listFile(kTheirs));
    MainFormFixture::writeFile(QStringLiteral("other/bad.xml"), QByteArray("<notalist/>"));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(w.StatusText(), QStringLiteral("Shopping List file: ./Pantrio.xml"));
    edit(w);

    if (move == QLatin1String("selected")) {
        f.dialogs.saveAnswers << abs(QStringLiteral("other/trip.xml"));
        command(w, "SaveSelectedAs")->trigger();
        QVERIFY(QFile::exists(abs(QStringLiteral("other/trip.xml"))));
    } else {
        f.dialogs.answers << MsgResult::No; // keep the edit unsaved for now
        f.dialogs.openAnswers << abs(move == QLatin1String("missing") ? QStringLiteral("other/none.xml")
                                                                      : QStringLiteral("other/bad.xml"));
        command(w, "OpenShoppingList1")->trigger();
    }
    QCOMPARE(QDir::currentPath(), abs(QStringLiteral("other")));
    QVERIFY(w.Modified);
    // Every question names the list's own file in full now: "./Pantrio.xml" would be the
    // other folder's.
    f.dialogs.answers << MsgResult::No;
    QVERIFY(w.FormCloseQuery());
    QCOMPARE(f.dialogs.asked.last().text, QStringLiteral("Would you like to save changes to '") +
                                              abs(QStringLiteral("Pantrio.xml")) + QStringLiteral("'?"));

    f.dialogs.unexpected.clear();
    QVERIFY(w.SaveXMLFileExecute());
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QVERIFY(MainFormFixture::readFile(abs(QStringLiteral("Pantrio.xml"))).contains("my edit"));
    QCOMPARE(MainFormFixture::readFile(abs(QStringLiteral("other/Pantrio.xml"))), listFile(kTheirs));
    // The caption still names the list's file; the texts now name it in full, since
    // "./Pantrio.xml" would mean the other folder's.
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - Pantrio.xml"));
    QVERIFY(statusTexts(w).contains(QStringLiteral("Saved list to ") + abs(QStringLiteral("Pantrio.xml"))));
    QCOMPARE(w.FileName(), abs(QStringLiteral("Pantrio.xml")));
}

// ---- Changes on disk ----

void TestFilesOnDisk::changedOnDiskAsksBeforeOverwriting_data()
{
    QTest::addColumn<QString>("since");    // what the program last did with the file
    QTest::addColumn<QByteArray>("other"); // what another program wrote there since
    QTest::addColumn<bool>("overwrite");   // the answer

    // A file that reads as a whole list is merged instead (tst_mergeonsave.cpp): these are
    // not one. Damaged: it ends inside a purchase.
    QByteArray damaged = listFile(kTheirs);
    damaged.truncate(damaged.indexOf("</Item>"));
    const QByteArray notAList("<notalist/>");
    // Same length as the program's own file, so only the time and content differ; its price
    // reads as no number, which a merge would write as 0.00.
    QByteArray sameSize = listFile(kMine);
    sameSize.replace("<Price>1.00</Price>", "<Price>abcd</Price>");
    QTest::newRow("opened, then damaged by another, No") << "opened" << damaged << false;
    QTest::newRow("opened, then damaged by another, Yes") << "opened" << damaged << true;
    QTest::newRow("opened, same size rewritten, No") << "opened" << sameSize << false;
    QTest::newRow("saved, then no list written there, No") << "saved" << notAList << false;
    QTest::newRow("saved, then no list written there, Yes") << "saved" << notAList << true;
}

void TestFilesOnDisk::changedOnDiskAsksBeforeOverwriting()
{
    QFETCH(QString, since);
    QFETCH(QByteArray, other);
    QFETCH(bool, overwrite);
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture f;
    TMainForm& w = *f.form;
    if (since == QLatin1String("saved")) {
        edit(w, "first save");
        QVERIFY(w.SaveXMLFileExecute());
    }
    QVERIFY(f.dialogs.asked.isEmpty());
    edit(w);
    // A second copy of the program saves its own list over the same file.
    QTest::qWait(5); // a later modification time even on coarse clocks
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), other);

    const int savedBefore = statusTexts(w).count(QStringLiteral("Saved list to ./Pantrio.xml"));
    f.dialogs.answers << (overwrite ? MsgResult::Yes : MsgResult::No);
    QCOMPARE(w.SaveXMLFileExecute(), overwrite);
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedMessage& m = f.dialogs.asked.first();
    QCOMPARE(m.text, QStringLiteral("./Pantrio.xml has been changed on disk since it was opened or saved.  "
                                    "Overwrite it now?"));
    QCOMPARE(m.caption, QStringLiteral("Overwrite Changed File?"));
    QCOMPARE(m.buttons, MsgButtons::YesNo);
    if (overwrite) {
        QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("my edit"));
        QVERIFY(!w.Modified);
        // Written now: the next Save asks nothing.
        edit(w, "again");
        QVERIFY(w.SaveXMLFileExecute());
        QCOMPARE(f.dialogs.asked.size(), 1);
    } else {
        QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), other);
        QVERIFY(w.Modified);
        QCOMPARE(statusTexts(w).count(QStringLiteral("Saved list to ./Pantrio.xml")), savedBefore);
        // The question stays until the user agrees.
        f.dialogs.answers << MsgResult::No;
        QVERIFY(!w.SaveXMLFileExecute());
        QCOMPARE(f.dialogs.asked.size(), 2);
    }
}

// ---- A folder that takes no new files ----

void TestFilesOnDisk::readOnlyFolderWritesInPlace()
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

void TestFilesOnDisk::diskFullGivesTheSystemsReason()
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

// ---- Damaged lists ----

void TestFilesOnDisk::damagedListIsToldAndGuarded()
{
    std::vector<ItemRow> three = kMine;
    three.push_back(row("Cheese"));
    QByteArray cut = listFile(three);
    cut.truncate(cut.indexOf("<Item>Cheese") + 9); // ends inside the third purchase
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), cut);
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedMessage told = f.dialogs.asked.first();
    QCOMPARE(told.text,
             QStringLiteral("File ./Pantrio.xml is damaged: it ends before the list is complete, or "
                            "holds text that could not be read.\n3 items were read."));
    QCOMPARE(told.buttons, MsgButtons::Ok);
    QCOMPARE(told.icon, MsgIcon::None);
    QCOMPARE(w.Items->rowCount(), 3);

    edit(w);
    f.dialogs.answers << MsgResult::No;
    QVERIFY(!w.SaveXMLFileExecute());
    QCOMPARE(f.dialogs.asked.size(), 2);
    QCOMPARE(f.dialogs.asked.last().text,
             QStringLiteral("./Pantrio.xml could not be read completely when it was "
                            "opened.  Overwrite it now?"));
    QCOMPARE(f.dialogs.asked.last().caption, QStringLiteral("Overwrite Damaged File?"));
    QCOMPARE(f.dialogs.asked.last().buttons, MsgButtons::YesNo);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), cut);
    QVERIFY(w.Modified);

    f.dialogs.answers << MsgResult::Yes;
    QVERIFY(w.SaveXMLFileExecute());
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.Items->rows()));
    // The file is whole now: no more questions, and no second message.
    edit(w, "again");
    QVERIFY(w.SaveXMLFileExecute());
    QCOMPARE(f.dialogs.asked.size(), 3);
}

// ---- Pipes and devices ----

void TestFilesOnDisk::namedPipesNeverBlock_data()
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

void TestFilesOnDisk::namedPipesNeverBlock()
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

void TestFilesOnDisk::savingOnlyToRegularFiles_data()
{
    QTest::addColumn<QString>("target"); // what the chosen name links to
    QTest::addColumn<bool>("saved");
    QTest::newRow("link to a device") << "/dev/null" << false;
    QTest::newRow("link to a full device") << "/dev/full" << false;
    QTest::newRow("link to a regular file") << "real.xml" << true;
}

void TestFilesOnDisk::savingOnlyToRegularFiles()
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

// ---- Size bounds ----

void TestFilesOnDisk::oversizedFilesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("make"); // "sparse SIZE" or "link PATH"
    QTest::addColumn<QString>("status");
    QTest::newRow("stores file over 16 MB") << "Stores.txt"
                                            << "sparse 16777217"
                                            << "Stores.txt: larger than 16 MB; not read";
    QTest::newRow("aisles file over 16 MB") << "Aisles.txt"
                                            << "sparse 16777217"
                                            << "Aisles.txt: larger than 16 MB; not read";
    QTest::newRow("stores file linked to an endless device") << "Stores.txt"
                                                             << "link /dev/zero"
                                                             << "Stores.txt: not a regular file; not read";
    QTest::newRow("list over 1 GiB") << "big.xml"
                                     << "sparse 1073741825"
                                     << "";
}

void TestFilesOnDisk::oversizedFilesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QString, status);
    if (status.isEmpty())
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    const QStringList how = make.split(QLatin1Char(' '));
    if (how[0] == QLatin1String("sparse"))
        QVERIFY(makeSparse(name, how[1].toLongLong()));
    else
        QVERIFY(QFile::link(how[1], abs(name)));
    MainFormFixture f;
    TMainForm& w = *f.form;
    if (!status.isEmpty()) {
        QCOMPARE(statusTexts(w), (QStringList{QStringLiteral("Shopping List file not found."), status}));
        return;
    }
    QCOMPARE(w.Items->rowCount(), 2);
    edit(w);
    f.dialogs.answers << MsgResult::No; // keep the edit
    f.dialogs.openAnswers << abs(name);
    command(w, "OpenShoppingList1")->trigger();
    const AskedMessage& m = f.dialogs.asked.last();
    QCOMPARE(m.text, QStringLiteral("File ") + abs(name) +
                         QStringLiteral(
                             " is too large to open (1025 MB).\nThis program opens lists of up to 1024 MB."));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(m.icon, MsgIcon::None);
    QCOMPARE(w.Items->rowCount(), 2);
    QVERIFY(w.Modified);
    QCOMPARE(w.FileName(), QStringLiteral("./Pantrio.xml"));
}

void TestFilesOnDisk::defaultListThatIsNoFileIsSaidSo_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder") << "folder" << "It is a folder, not a file.";
    QTest::newRow("a device") << "device"
                              << "It is not a regular file (a pipe or a device, for example); lists are read "
                                 "only from files.";
}

void TestFilesOnDisk::defaultListThatIsNoFileIsSaidSo()
{
    QFETCH(QString, make);
    QFETCH(QString, reason);
    if (make == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(QStringLiteral("Pantrio.xml")));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), abs(QStringLiteral("Pantrio.xml"))));
    MainFormFixture f;
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("The file ./Pantrio.xml could not be read:\n") + reason});
    QCOMPARE(f.dialogs.asked.first().icon, MsgIcon::Warning);
    QVERIFY(!statusTexts(*f.form).contains(QStringLiteral("Shopping List file not found.")));
    QCOMPARE(f.form->Items->rowCount(), 0);
}

// ---- Files that are not ours ----

void TestFilesOnDisk::plantedLinksAreNeverWrittenThrough_data()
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

void TestFilesOnDisk::plantedLinksAreNeverWrittenThrough()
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

void TestFilesOnDisk::replacedFilesKeepOwnerGroupAndMode_data()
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

void TestFilesOnDisk::replacedFilesKeepOwnerGroupAndMode()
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

// ---- What could not be read is not overwritten ----

void TestFilesOnDisk::refusedListIsOverwrittenOnlyAfterAQuestion_data()
{
    QTest::addColumn<QString>("make"); // how ./Pantrio.xml cannot be read
    QTest::addColumn<QString>("why");
    const QString invalid = QStringLiteral("it is not a valid ShoppingList file");
    QTest::newRow("not a list") << "invalid" << invalid;
    QTest::newRow("nested too deeply") << "deep" << invalid;
    QTest::newRow("a flood of empty elements") << "flood" << invalid;
    QTest::newRow("over the size limit") << "large" << "it is too large to open (1025 MB)";
    QTest::newRow("no permission to read it") << "unreadable" << "it could not be read (Permission denied)";
    QTest::newRow("changed on disk since") << "changed" << QString();
}

void TestFilesOnDisk::refusedListIsOverwrittenOnlyAfterAQuestion()
{
    QFETCH(QString, make);
    QFETCH(QString, why);
    const ReachableFolder folder;
    QVERIFY(folder.ok());
    const QString name = QStringLiteral("Pantrio.xml");
    if (make == QLatin1String("deep")) {
        MainFormFixture::writeFile(name, QByteArray("<ShoppingList>") + QByteArray("<a>").repeated(10001));
    } else if (make == QLatin1String("flood")) {
        // Each purchase is a little text and a lot of tree.
        MainFormFixture::writeFile(name, QByteArray("<ShoppingList><p>") + QByteArray("<a/>").repeated(400000) +
                                             QByteArray("<Item>x</Item></p></ShoppingList>"));
    } else if (make == QLatin1String("large")) {
        QVERIFY(makeSparse(name, (qint64(1) << 30) + 1));
    } else {
        MainFormFixture::writeFile(name, QByteArray("<notalist/>"));
    }
    if (make == QLatin1String("unreadable"))
        QVERIFY(::chmod("Pantrio.xml", 0200) == 0);
    const QByteArray before = make == QLatin1String("large") ? QByteArray() : MainFormFixture::readFile(name);
    const qint64 size = QFileInfo(name).size();
    std::unique_ptr<MainFormFixture> fixture;
    {
        // Started by a plain user, for whom the permission bits count.
        const ActAsUser user(kUser, kUser, {});
        QVERIFY(user.active());
        fixture = std::make_unique<MainFormFixture>();
    }
    MainFormFixture& f = *fixture;
    TMainForm& w = *f.form;
    QCOMPARE(f.dialogs.asked.size(), 1); // why the list was not opened
    QVERIFY2(f.dialogs.asked.first().text.contains(QStringLiteral("./Pantrio.xml")),
             qPrintable(f.dialogs.asked.first().text));
    QCOMPARE(w.FileName(), QStringLiteral("./Pantrio.xml"));
    if (make == QLatin1String("changed")) {
        QTest::qWait(5);
        MainFormFixture::writeFile(name, listFile(kTheirs));
    }
    w.Items->appendRow(row("Tea"));
    w.Modified = true;

    // Ctrl+S: asked first, and No leaves the file as it was.
    f.dialogs.answers << MsgResult::No;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.asked.size(), 2);
    const AskedMessage& asked = f.dialogs.asked.last();
    if (why.isEmpty()) {
        QCOMPARE(asked.caption, QStringLiteral("Overwrite Changed File?"));
    } else {
        QCOMPARE(asked.text, QStringLiteral("./Pantrio.xml was not opened: ") + why +
                                 QStringLiteral(".  Overwrite it now?"));
        QCOMPARE(asked.caption, QStringLiteral("Overwrite Unread File?"));
        QCOMPARE(QFileInfo(name).size(), size);
        if (make != QLatin1String("large") && make != QLatin1String("unreadable"))
            QCOMPARE(MainFormFixture::readFile(name), before);
    }
    QCOMPARE(asked.buttons, MsgButtons::YesNo);
    QVERIFY(w.Modified);

    // Yes writes the list; the file is the list's own from then on.
    f.dialogs.answers << MsgResult::Yes;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.asked.size(), 3);
    QVERIFY(!w.Modified);
    QVERIFY(MainFormFixture::readFile(name).contains("<Item>Tea</Item>"));
    w.Modified = true;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.asked.size(), 3);
    QVERIFY(!w.Modified);
}

void TestFilesOnDisk::unreadNameFileIsNeverOverwritten()
{
    // More remembered stores than the program reads at start-up.
    QByteArray stores;
    for (int i = 0; stores.size() <= 16 * 1024 * 1024; ++i)
        stores += "Store number " + QByteArray::number(1000000 + i) + "\r\n";
    MainFormFixture::writeFile(QStringLiteral("Stores.txt"), stores);
    MainFormFixture::writeFile(QStringLiteral("Aisles.txt"), QByteArray("1\r\n7\r\n"));
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // The skipped file's message comes after the opening text, not under it.
    QCOMPARE(statusTexts(w), (QStringList{"Shopping List file: ./Pantrio.xml",
                                          "Stores.txt: larger than 16 MB; not read"}));
    w.StatusTimerTimer();
    QCOMPARE(w.StatusText(), QStringLiteral("Stores.txt: larger than 16 MB; not read"));
    w.StatusTimerTimer();

    w.Items->appendRow(row("Tea", "New shop"));
    w.Items->setCell(2, Cell::Aisle, "9");
    w.StoreList.add("New shop");
    w.AisleList.add("9");
    w.Modified = true;
    QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.Modified);
    QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("<Item>Tea</Item>"));
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")), stores);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Aisles.txt")), QByteArray("1\r\n7\r\n9\r\n"));
    QVERIFY(statusTexts(w).contains(QStringLiteral("Stores.txt: larger than 16 MB; not written")));
}

void TestFilesOnDisk::twoCopiesInOneFolderKeepEachOthersNames()
{
    MainFormFixture::writeFile(QStringLiteral("Stores.txt"), QByteArray("Corner\r\n"));
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    MainFormFixture first;
    MainFormFixture second;
    // The second copy adds a store and saves; then the first, started earlier, does.
    const auto addStore = [](TMainForm& w, const char* store) {
        w.Items->appendRow(row("Something", store));
        w.StoreList.add(store);
        w.Modified = true;
    };
    addStore(*second.form, "Bakery");
    QVERIFY(second.form->SaveXMLFileExecute());
    addStore(*first.form, "Greengrocer");
    // The other copy's list file is merged with this one's, without a question.
    QVERIFY(first.form->SaveXMLFileExecute());
    QCOMPARE(first.dialogs.texts(), QStringList());
    QCOMPARE(first.form->Items->rowCount(), 4);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")),
             QByteArray("Bakery\r\nCorner\r\nGreengrocer\r\n"));
    // The first copy offers the other's store now too.
    QVERIFY(first.form->StoreList.indexOf("Bakery") >= 0);
}

void TestFilesOnDisk::nameFileWriteFailureGivesTheSystemsReason()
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

// ---- Other encodings ----

void TestFilesOnDisk::utf16ListOpensAndIsSavedAsUtf8_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("little-endian") << false;
    QTest::newRow("big-endian") << true;
}

void TestFilesOnDisk::utf16ListOpensAndIsSavedAsUtf8()
{
    QFETCH(bool, bigEndian);
    std::vector<ItemRow> rows = {row("Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9""e", "\xc3\x89picerie"),
                                 row("Tea \xf0\x9f\x8d\xb5")};
    QByteArray text = listFile(rows);
    text.replace("encoding='UTF-8'", "encoding='UTF-16'");
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), utf16(text, bigEndian));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QVERIFY2(f.dialogs.asked.isEmpty(), qPrintable(f.dialogs.texts().join(QLatin1Char('\n'))));
    QCOMPARE(w.Items->rowCount(), 2);
    QCOMPARE(w.Items->row(0).cell(Cell::Item), rows[0].cell(Cell::Item));
    QCOMPARE(w.Items->row(0).cell(Cell::Store), rows[0].cell(Cell::Store));
    QCOMPARE(w.Items->row(1).cell(Cell::Item), rows[1].cell(Cell::Item));
    edit(w);
    QVERIFY(w.SaveXMLFileExecute());
    const QByteArray saved = MainFormFixture::readFile(QStringLiteral("Pantrio.xml"));
    QVERIFY(saved.startsWith("<?xml version='1.0' encoding='UTF-8'?>\r\n"));
    for (const ItemRow& r : rows) {
        const std::string_view item = r.cell(Cell::Item);
        QVERIFY(saved.contains("<Item>" + QByteArray(item.data(), qsizetype(item.size())) + "</Item>"));
    }
}

QTEST_MAIN(TestFilesOnDisk)
#include "tst_filesondisk.moc"
