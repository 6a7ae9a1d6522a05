// The file commands against what files on disk really do: a working directory that moves,
// a second writer, folders that take no new files, full disks, damaged lists, pipes,
// devices and huge files. Every dialog is answered by ScriptedDialogs in the test's folder.

#include "FileSizeLimit.h"
#include "MainFormFixture.h"
#include "app/pt_main.h"
#include "items/ItemModel.h"
#include "listfile/ListFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

QString g_home;

void cleanFolder()
{
    if (!g_home.isEmpty()) // only in the test's own folder
        emptyFolder(g_home);
}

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
    return QDir(g_home).absoluteFilePath(name);
}

QStringList statusTexts(const TMainForm& w)
{
    return QStringList{w.StatusText()} + w.StatusQueue;
}

// Makes an edit that Save must write.
void edit(TMainForm& w, const char* notes = "my edit")
{
    w.Items->setCell(0, CellNotes, notes);
    w.Modified = true;
}

// Root ignores permission bits. For as long as this lives, the calling thread works without
// the capabilities that override them, so that a read-only folder refuses root too.
class PermissionBitsApply {
public:
    PermissionBitsApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionBitsApply()
    {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsApply(const PermissionBitsApply&) = delete;
    PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;
    bool active() const { return active_ || geteuid() != 0; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// Stands by while a test touches a named pipe. Should the program block on the pipe, the
// watchdog opens the other end after a few seconds, so that the test goes on and fails
// instead of hanging.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const QString& fifo) : path_(QFile::encodeName(fifo))
    {
        std::signal(SIGPIPE, SIG_IGN);
        thread_ = std::thread([this] { run(); });
    }
    ~PipeWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;
    // Whether the program had to be rescued from the pipe.
    bool rescued() const { return rescued_; }

private:
    void run()
    {
        const auto start = std::chrono::steady_clock::now();
        while (!done_) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
                rescued_ = true;
                // Both ends at once: a blocked reader or writer is released, and whatever
                // is written is drained.
                const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK);
                char buf[4096];
                const auto opened = std::chrono::steady_clock::now();
                while (fd >= 0 && std::chrono::steady_clock::now() - opened < std::chrono::seconds(2))
                    if (::read(fd, buf, sizeof buf) <= 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    QByteArray path_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::atomic<bool> rescued_{false};
};

bool makeFifo(const QString& name)
{
    return ::mkfifo(QFile::encodeName(name).constData(), 0644) == 0;
}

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
        QVERIFY2(InOwnTestFolder(), "run it through ctest: it empties its working directory");
        g_home = QDir::currentPath();
    }
    void init() { cleanFolder(); }
    void cleanupTestCase() { cleanFolder(); }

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
        w.SaveSelectedAs->trigger();
        QVERIFY(QFile::exists(abs(QStringLiteral("other/trip.xml"))));
    } else {
        f.dialogs.answers << MsgResult::No; // keep the edit unsaved for now
        f.dialogs.openAnswers << abs(move == QLatin1String("missing") ? QStringLiteral("other/none.xml")
                                                                      : QStringLiteral("other/bad.xml"));
        w.OpenShoppingList1->trigger();
    }
    QCOMPARE(QDir::currentPath(), abs(QStringLiteral("other")));
    QVERIFY(w.Modified);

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

    const QByteArray theirs = listFile(kTheirs);
    // Same length as the program's own file, so only the time and content differ.
    QByteArray sameSize = listFile(kMine);
    sameSize.replace("Milk", "Mink");
    QTest::newRow("opened, then written by another, No") << "opened" << theirs << false;
    QTest::newRow("opened, then written by another, Yes") << "opened" << theirs << true;
    QTest::newRow("opened, same size rewritten, No") << "opened" << sameSize << false;
    QTest::newRow("saved, then written by another, No") << "saved" << theirs << false;
    QTest::newRow("saved, then written by another, Yes") << "saved" << theirs << true;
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
    w.OpenShoppingList1->trigger();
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

    // Written in place, a failure can cut the file short: the message says so.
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
            QStringLiteral("':\nFile too large\n\nThe file was being written in place and may be incomplete: "
                           "save the list again once the problem is solved."));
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
    // At start-up the reader's "Opening" text would cover a name file's message: no
    // default list there.
    if (command != QLatin1String("start"))
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kMine));
    if (command == QLatin1String("start"))
        QVERIFY(makeFifo(fifo));
    const PipeWatchdog watchdog(abs(fifo));
    MainFormFixture f;
    TMainForm& w = *f.form;

    if (command == QLatin1String("start")) {
        if (fifo == QLatin1String("Pantrio.xml")) {
            QCOMPARE(w.StatusText(), QStringLiteral("Shopping List file not found."));
        } else {
            QCOMPARE(statusTexts(w), (QStringList{fifo + QStringLiteral(": not a regular file; not read"),
                                                  QStringLiteral("Shopping List file not found.")}));
        }
    } else if (command == QLatin1String("open")) {
        QVERIFY(makeFifo(fifo));
        f.dialogs.openAnswers << abs(fifo);
        w.OpenShoppingList1->trigger();
        QCOMPARE(statusTexts(w).last(), QStringLiteral("Shopping List file not found."));
        QCOMPARE(w.Items->rowCount(), 2);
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
    // At start-up the reader's "Opening" text would cover a name file's message: no
    // default list there.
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
        QCOMPARE(statusTexts(w), (QStringList{status, QStringLiteral("Shopping List file not found.")}));
        return;
    }
    QCOMPARE(w.Items->rowCount(), 2);
    edit(w);
    f.dialogs.answers << MsgResult::No; // keep the edit
    f.dialogs.openAnswers << abs(name);
    w.OpenShoppingList1->trigger();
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

QTEST_MAIN(TestFilesOnDisk)
#include "tst_filesondisk.moc"
