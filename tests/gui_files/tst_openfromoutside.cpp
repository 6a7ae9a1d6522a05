// Lists that reach the window from outside the open dialog: named on the command line,
// dropped on the window, chosen among the recent lists. Each opens as Open opens a chosen
// file, with the save-changes question first, and the default list never stands in for a
// list that could not be opened.

#include "GoldenList.h"
#include "MainFormFixture.h"
#include "ShownName.h"
#include "OpenFromOutside.h"
#include "RecentStore.h"
#include "TestSystem.h"
#include "WatchdogThread.h"
#include "app/CommandLine.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "platform/RecentFiles.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLockFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace {

// A damaged list: the file ends inside its second item, before the item's name.
QByteArray damagedList()
{
    const QByteArray whole = listFile(kWeek);
    return whole.left(whole.indexOf("<Item>Rice"));
}

// Drags `mime` over `target` and drops it there, as a file manager would, offering
// `offered`. The drop's result: whether it was taken and with which action.
struct DropResult {
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

DropResult dragAndDrop(QWidget* target, QMimeData* mime, Qt::DropActions offered)
{
    DropResult result;
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), offered, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    // As in a real drag, only a widget that took the drag is dropped on.
    if (!result.entered)
        return result;
    QDropEvent drop(at, offered, mime, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(target, &drop);
    result.dropped = drop.isAccepted();
    result.action = drop.dropAction();
    return result;
}

QAction* recentEntry(TMainForm& w, int index)
{
    w.UpdateRecentMenu();
    return w.OpenRecent1->actions().value(index);
}

const QString kDropOneFile = QStringLiteral("Drop one list file to open it.");

bool saysOpening(const QString& line) { return line.startsWith(QLatin1String("Opening ")); }

// Makes the file a failed open is tried on: `kind` is "missing", "folder", "empty",
// "picture", "text" or "loop" (a link to a link back to it); "device" needs nothing.
void makeFailingFile(const QString& kind, const QString& path)
{
    if (kind == QLatin1String("folder")) {
        QDir().mkdir(path);
    } else if (kind == QLatin1String("empty")) {
        MainFormFixture::writeFile(path, QByteArray());
    } else if (kind == QLatin1String("picture")) {
        MainFormFixture::writeFile(path, QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") + QByteArray(64, 0));
    } else if (kind == QLatin1String("text")) {
        MainFormFixture::writeFile(path, "Milk\nEggs\n");
    } else if (kind == QLatin1String("loop")) {
        QFile::link(path + QStringLiteral(".other"), path);
        QFile::link(path, path + QStringLiteral(".other"));
    }
}

} // namespace

class TestOpenFromOutside : public QObject {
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
        // A default list is there each time: it must never open in a named list's place.
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kDefault));
    }
    void cleanupTestCase()
    {
        g_folder.empty();
        forgetSettings();
    }

    void startWithAFile_data();
    void startWithAFile();
    void startWithAMissingFileSavesNothingOverTheDefault();
    void listNamedAsTheSystemNamesIt_data();
    void listNamedAsTheSystemNamesIt();
    void startWithANameThatBeginsWithADash_data();
    void startWithANameThatBeginsWithADash();

    void failedOpenLeavesNoOpeningText_data();
    void failedOpenLeavesNoOpeningText();

    void dropOpensOneListFile_data();
    void dropOpensOneListFile();
    void dropAsksToSaveFirst();

    void recentListsFollowOpensAndSaves();
    void recentEntryOpensAfterTheSaveQuestion();
    void missingRecentEntryIsReportedAndRemoved();
    void clearEmptiesTheRecentLists();
    void recentListsInUseAreReported();
};

void TestOpenFromOutside::startWithAFile_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no such file; "dir": a folder
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message"); // %1: the file's full name; empty: none
    QTest::addColumn<bool>("opened");     // the list is the window's, the folder the working one

    const QString damaged = QStringLiteral("File %1 is damaged: it ends before the list is complete, or holds "
                                           "text that could not be read.\n1 item was read.");
    QTest::newRow("a list") << listFile(kWeek) << QStringList{"Tea", "Rice"}
                            << "Shopping List Manager - week.xml" << QString() << true;
    QTest::newRow("a damaged list: what could be read") << damagedList() << QStringList{"Tea"}
                                                        << "Shopping List Manager - week.xml" << damaged << true;
    QTest::newRow("missing: named, empty list") << QByteArray() << QStringList{} << "Shopping List"
                                                << "The file %1 could not be read:\n" + testsystem::noSuchFileText()
                                                << false;
    QTest::newRow("not a list") << QByteArray("<?xml version='1.0'?><recipe/>") << QStringList{} << "Shopping List"
                                << "File %1 is not a valid ShoppingList file.\n"
                                   "Please try again, selecting a different file."
                                << false;
    QTest::newRow("a folder") << QByteArray("dir") << QStringList{} << "Shopping List"
                              << "The file %1 could not be read:\nIt is a folder, not a file." << false;
}

void TestOpenFromOutside::startWithAFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, items);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(bool, opened);
    const QString file = abs(QStringLiteral("lists/week.xml"));
    if (content == "dir")
        QDir().mkdir(file);
    else if (!content.isNull())
        MainFormFixture::writeFile(file, content);

    MainFormFixture f(true, file);
    TMainForm& w = *f.form;
    QCOMPARE(f.itemTexts(), items);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList{} : QStringList{message.arg(shownPath(file))});
    QCOMPARE(w.FileName(), opened ? shownPath(file) : QString());
    QCOMPARE(QDir::currentPath(), opened ? abs(QStringLiteral("lists")) : g_folder.path());
    QVERIFY(!w.Modified);
    if (opened) {
        QCOMPARE(w.StatusText(), QStringLiteral("Shopping List file: ") + shownPath(file));
        QCOMPARE(recentEntries(w).value(0), QStringLiteral("&1 ") + shownPath(file));
    } else {
        QCOMPARE(recentEntries(w), QStringList{"&Clear Recent Lists"});
    }
}

// The empty list that stands in for a missing file has no file: Save asks for a name
// instead of writing over the default list.
void TestOpenFromOutside::startWithAMissingFileSavesNothingOverTheDefault()
{
    MainFormFixture f(true, abs(QStringLiteral("lists/missing.xml")));
    TMainForm& w = *f.form;
    w.Items->setRows({row(true, "1", "New", "1.00")});
    w.Modified = true;
    f.dialogs.saveAnswers << QString();
    command(w, "SaveShoppingList1")->trigger();
    QCOMPARE(f.dialogs.saveDialogs, 1);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(kDefault));
}

// A list named as the system names files: with the system's own separators (on Windows
// backslashes) or forward slashes, in the test's folder or in the temporary folder (on
// Windows another drive: C: and Z:), reached from the command line, the open dialog or the
// recent lists. It is the same list each way: its bytes (the golden list's CR LF and
// Windows-1252 bytes) read and saved back as they were, its name files read and written
// in its folder, one name for it in the window and one entry among the recent lists.
void TestOpenFromOutside::listNamedAsTheSystemNamesIt_data()
{
    QTest::addColumn<QString>("where");  // "here" (lists/ in the test's folder) or "temporary"
    QTest::addColumn<bool>("native");    // the system's separators, else forward slashes
    QTest::addColumn<QString>("how");    // "command line", "open" or "recent"
    for (const char* how : {"command line", "open"}) {
        QTest::addRow("%s, here, the system's separators", how) << "here" << true << how;
        QTest::addRow("%s, here, forward slashes", how) << "here" << false << how;
        QTest::addRow("%s, temporary folder, the system's separators", how) << "temporary" << true << how;
    }
    QTest::newRow("open, temporary folder, forward slashes") << "temporary" << false << "open";
    // A recent entry names the list as the window did.
    QTest::newRow("recent, here") << "here" << false << "recent";
    QTest::newRow("recent, temporary folder") << "temporary" << false << "recent";
}

void TestOpenFromOutside::listNamedAsTheSystemNamesIt()
{
    QFETCH(QString, where);
    QFETCH(bool, native);
    QFETCH(QString, how);
    const auto data = [](const char* name) {
        return MainFormFixture::readFile(QStringLiteral(SLM_TEST_DATA "/") + QLatin1String(name));
    };
    const QByteArray golden = data("golden.xml");
    QVERIFY(!golden.isEmpty());
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString folder = where == QLatin1String("here") ? abs(QStringLiteral("lists")) : temporary.path();
    const QString file = folder + QStringLiteral("/week.xml");
    MainFormFixture::writeFile(file, golden);
    MainFormFixture::writeFile(folder + QStringLiteral("/Stores.txt"), data("golden-Stores-before.txt"));
    MainFormFixture::writeFile(folder + QStringLiteral("/Aisles.txt"), data("golden-Aisles-before.txt"));
    const QString named = native ? QDir::toNativeSeparators(file) : file;
    if (how == QLatin1String("recent"))
        QVERIFY(platform::RecentFiles::add(named).ok());
    // No default list: its names would join the list's name files at the save.
    QVERIFY(QFile::remove(QStringLiteral("Pantrio.xml")));

    const bool atStart = how == QLatin1String("command line");
    MainFormFixture f(true, atStart ? named : QString());
    TMainForm& w = *f.form;
    if (how == QLatin1String("open")) {
        f.dialogs.openAnswers << named;
        command(w, "OpenShoppingList1")->trigger();
    } else if (how == QLatin1String("recent")) {
        QAction* entry = recentEntry(w, 0);
        QVERIFY(entry);
        entry->trigger();
    }
    QStringList items;
    for (const golden::Purchase& p : golden::kPurchases)
        items << QString::fromUtf8(p.fields[1].data(), qsizetype(p.fields[1].size()));
    QCOMPARE(f.itemTexts(), items);
    QVERIFY(f.dialogs.asked.isEmpty());
    QCOMPARE(w.FileName(), shownPath(file));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - week.xml"));
    QCOMPARE(QDir::currentPath(), folder);

    command(w, "SaveShoppingList1")->trigger();
    QVERIFY(f.dialogs.asked.isEmpty());
    QCOMPARE(MainFormFixture::readFile(file), golden);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")), data("golden-Stores.txt"));
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Aisles.txt")), data("golden-Aisles.txt"));
    QCOMPARE(recentEntries(w), (QStringList{QStringLiteral("&1 ") + shownPath(file).replace(QLatin1Char('&'), "&&"),
                                            "-", "&Clear Recent Lists"}));
    QDir::setCurrent(g_folder.path());
}

// A name that would read as an option opens after -- or written as ./-name, as the help
// text says.
void TestOpenFromOutside::startWithANameThatBeginsWithADash_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("after --") << QStringList{"--", "-week.xml"};
    QTest::newRow("as ./-week.xml") << QStringList{"./-week.xml"};
}

void TestOpenFromOutside::startWithANameThatBeginsWithADash()
{
    QFETCH(QStringList, args);
    MainFormFixture::writeFile(QStringLiteral("-week.xml"), listFile(kWeek));
    const CommandLine command =
        parseCommandLine(QStringList{QStringLiteral("shopping-list")} + args, g_folder.path(), QStringLiteral("1"));
    QCOMPARE(command.action, CommandLine::Action::Run);
    MainFormFixture f(true, command.file);
    QCOMPARE(f.itemTexts(), (QStringList{"Tea", "Rice"}));
    QCOMPARE(f.form->FileName(), shownPath(abs(QStringLiteral("-week.xml"))));
    QVERIFY(f.dialogs.asked.isEmpty());
}

// However an open from outside fails, "Opening ..." goes with it: the line shows the
// failure's own text or nothing, also after the status timer's ticks, and also while the
// failure's message box is up. The message boxes are those of Open.
void TestOpenFromOutside::failedOpenLeavesNoOpeningText_data()
{
    QTest::addColumn<QString>("how");  // "command line", "recent", "drop" or "open" (the dialog)
    QTest::addColumn<QString>("kind"); // see makeFailingFile
    QTest::addColumn<QString>("name"); // in lists/, or an absolute name
    QTest::addColumn<bool>("busyLine"); // a message is still showing when the open starts
    QTest::addColumn<QString>("status"); // the line right after
    QTest::addColumn<QString>("message"); // %1: the file's full name; empty: none

    const QString unread = QStringLiteral("The file %1 could not be read:\n");
    const QString missing = unread + testsystem::noSuchFileText();
    const QString folder = unread + QStringLiteral("It is a folder, not a file.");
    const QString device =
        unread + QStringLiteral("It is not a regular file (a pipe or a device, for example); lists are read only from files.");
    const QString loop = unread + QStringLiteral("Too many levels of symbolic links");
    const QString notList =
        QStringLiteral("File %1 is not a valid ShoppingList file.\nPlease try again, selecting a different file.");

    // At start-up the line is idle.
    QTest::newRow("command line: missing") << "command line" << "missing" << "week.xml" << false << QString() << missing;
    QTest::newRow("command line: a folder") << "command line" << "folder" << "week.xml" << false << QString() << folder;
    QTest::newRow("command line: a device") << "command line" << "device" << "/dev/null" << false << QString() << device;
    QTest::newRow("command line: an empty file") << "command line" << "empty" << "week.xml" << false << QString()
                                                 << notList;
    QTest::newRow("command line: a link loop") << "command line" << "loop" << "week.xml" << false << QString() << loop;
    // Later, either with the line idle or while the start-up text is still on it.
    for (const bool busy : {false, true}) {
        const char* line = busy ? ", a message showing" : ", the line idle";
        QTest::addRow("recent: deleted%s", line) << "recent" << "missing" << "week.xml" << busy << QString() << missing;
        QTest::addRow("drop: a picture%s", line) << "drop" << "picture" << "photo.png" << busy << QString() << notList;
        QTest::addRow("drop: a text file%s", line) << "drop" << "text" << "notes.txt" << busy << QString() << notList;
        QTest::addRow("drop: a folder%s", line) << "drop" << "folder" << "photos" << busy << QString() << folder;
        QTest::addRow("open: not a list%s", line) << "open" << "picture" << "photo.png" << busy << QString() << notList;
        QTest::addRow("open: missing%s", line) << "open" << "missing" << "week.xml" << busy
                                                << "Shopping List file not found." << QString();
        QTest::addRow("open: a link loop%s", line) << "open" << "loop" << "week.xml" << busy << QString() << loop;
    }
}

void TestOpenFromOutside::failedOpenLeavesNoOpeningText()
{
    QFETCH(QString, how);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, busyLine);
    QFETCH(QString, status);
    QFETCH(QString, message);
    const QString path = name.startsWith(QLatin1Char('/')) ? name : abs(QStringLiteral("lists/") + name);
    if (kind == QLatin1String("loop"))
        SKIP_WITHOUT(SymbolicLinks);
    if (kind == QLatin1String("device"))
        SKIP_WITHOUT(Devices);
    makeFailingFile(kind, path);
    if (how == QLatin1String("recent"))
        platform::RecentFiles::add(path);

    const bool atStart = how == QLatin1String("command line");
    MainFormFixture f(!atStart, atStart ? path : QString());
    TMainForm& w = *f.form;
    QStringList linesBehindMessages;
    f.dialogs.onMessage = [&w, &linesBehindMessages](const AskedMessage&) { linesBehindMessages << w.StatusText(); };
    if (atStart) {
        w.show();
        QTRY_VERIFY(!FirstActivation);
    } else {
        QCOMPARE(w.StatusText(), shown(QStringLiteral("Shopping List file: ./Pantrio.xml")));
        if (!busyLine)
            w.StatusTimerTimer();
        QCOMPARE(w.StatusTimer->isActive(), busyLine);
        if (how == QLatin1String("recent")) {
            QCOMPARE(recentEntry(w, 1)->text(), "&2 " + shownPath(path));
            recentEntry(w, 1)->trigger();
        } else if (how == QLatin1String("drop")) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            QVERIFY(dragAndDrop(&w, &mime, Qt::CopyAction).dropped);
            // The list opens once the drop has ended.
            QTRY_VERIFY(!f.dialogs.asked.isEmpty());
        } else {
            f.dialogs.openAnswers << path;
            command(w, "OpenShoppingList1")->trigger();
        }
    }

    QCOMPARE(f.itemTexts(), atStart ? QStringList{} : QStringList{"Default item"});
    QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList{} : QStringList{message.arg(shownPath(path))});
    for (const QString& line : linesBehindMessages)
        QVERIFY2(!saysOpening(line), qPrintable(line));
    QCOMPARE(w.StatusText(), status);
    // Each tick the timer would make, until it stops.
    for (int tick = 0; tick < 10 && w.StatusTimer->isActive(); ++tick) {
        w.StatusTimerTimer();
        QVERIFY2(!saysOpening(w.StatusText()), qPrintable(w.StatusText()));
    }
    QVERIFY(!w.StatusTimer->isActive());
    QCOMPARE(w.StatusText(), QString());
}

void TestOpenFromOutside::dropOpensOneListFile_data()
{
    QTest::addColumn<QString>("where"); // the window, the item list or the report text
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<int>("offered"); // Qt::DropActions
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("action"); // the action the drop took
    QTest::addColumn<bool>("told");  // the status line says what a drop opens

    const QUrl week = QUrl::fromLocalFile(QStringLiteral("%HOME%/lists/week.xml"));
    const QUrl other = QUrl::fromLocalFile(QStringLiteral("%HOME%/lists/other.xml"));
    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    QTest::newRow("on the window") << "window" << QList<QUrl>{week} << copyOrMove << true << int(Qt::CopyAction)
                                   << false;
    QTest::newRow("on the item list") << "list" << QList<QUrl>{week} << copyOrMove << true << int(Qt::CopyAction)
                                      << false;
    QTest::newRow("on the report text, not as text")
        << "report" << QList<QUrl>{week} << copyOrMove << true << int(Qt::CopyAction) << false;
    QTest::newRow("only a link offered") << "window" << QList<QUrl>{week} << int(Qt::LinkAction) << true
                                         << int(Qt::LinkAction) << false;
    // One list file all the same: there is nothing to tell about what was dropped.
    QTest::newRow("only a move offered: the file is not taken away")
        << "window" << QList<QUrl>{week} << int(Qt::MoveAction) << false << 0 << false;
    QTest::newRow("two files") << "window" << QList<QUrl>{week, other} << copyOrMove << false << 0 << true;
    QTest::newRow("two files on the item list") << "list" << QList<QUrl>{week, other} << copyOrMove << false << 0
                                                << true;
    QTest::newRow("a web address") << "window" << QList<QUrl>{QUrl(QStringLiteral("https://example.org/week.xml"))}
                                   << copyOrMove << false << 0 << true;
    QTest::newRow("plain text") << "window" << QList<QUrl>{} << copyOrMove << false << 0 << true;
    QTest::newRow("plain text on the item list") << "list" << QList<QUrl>{} << copyOrMove << false << 0 << true;
}

void TestOpenFromOutside::dropOpensOneListFile()
{
    QFETCH(QString, where);
    QFETCH(QList<QUrl>, urls);
    QFETCH(int, offered);
    QFETCH(bool, opens);
    QFETCH(int, action);
    QFETCH(bool, told);
    MainFormFixture::writeFile(QStringLiteral("lists/week.xml"), listFile(kWeek));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(f.itemTexts(), QStringList{"Default item"});
    const QString reportBefore = w.rpt->toPlainText();
    QList<QUrl> located;
    for (const QUrl& url : urls)
        located << (url.isLocalFile() ? QUrl::fromLocalFile(url.toLocalFile().replace("%HOME%", g_folder.path())) : url);
    QMimeData mime;
    if (!located.isEmpty())
        mime.setUrls(located);
    // File managers offer the name as text too, which a text box would paste.
    mime.setText(located.isEmpty() ? QStringLiteral("Milk and eggs") : located.constFirst().toString());
    QWidget* target = where == QLatin1String("list")     ? w.List->viewport()
                      : where == QLatin1String("report") ? w.rpt->viewport()
                                                         : static_cast<QWidget*>(&w);

    const DropResult got = dragAndDrop(target, &mime, Qt::DropActions(offered));
    QCOMPARE(got.entered, opens);
    QCOMPARE(got.dropped, opens);
    if (opens)
        QCOMPARE(int(got.action), action);
    // Said at once, over the start-up text still on the line, while the pointer shows that
    // it cannot be dropped.
    if (told)
        QCOMPARE(w.StatusText(), kDropOneFile);
    else
        QVERIFY(w.StatusText() != kDropOneFile);
    // The list opens once the drop has ended.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(f.itemTexts(), opens ? QStringList({"Tea", "Rice"}) : QStringList({"Default item"}));
    QCOMPARE(w.rpt->toPlainText(), reportBefore);
    if (opens) {
        QCOMPARE(w.FileName(), shownPath(abs(QStringLiteral("lists/week.xml"))));
        QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - week.xml"));
        QCOMPARE(QDir::currentPath(), abs(QStringLiteral("lists")));
    }
    QVERIFY(f.dialogs.asked.isEmpty());
}

void TestOpenFromOutside::dropAsksToSaveFirst()
{
    MainFormFixture::writeFile(QStringLiteral("lists/week.xml"), listFile(kWeek));
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setCell(0, Cell::Notes, "edited");
    w.Modified = true;
    f.dialogs.answers << platform::MsgResult::Yes;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(abs(QStringLiteral("lists/week.xml")))});
    QVERIFY(dragAndDrop(&w, &mime, Qt::CopyAction).dropped);
    // Nothing is asked while the drop is still going on.
    QVERIFY(f.dialogs.asked.isEmpty());
    QTRY_COMPARE(f.itemTexts(), (QStringList{"Tea", "Rice"}));
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked[0].caption, QStringLiteral("Changes have been made..."));
    // Yes saved the edited default list before the dropped one replaced it.
    QVERIFY(MainFormFixture::readFile(abs(QStringLiteral("Pantrio.xml"))).contains("<Notes>edited</Notes>"));
}

void TestOpenFromOutside::recentListsFollowOpensAndSaves()
{
    MainFormFixture::writeFile(QStringLiteral("lists/week.xml"), listFile(kWeek));
    const QString defaultList = abs(QStringLiteral("Pantrio.xml"));
    const QString week = abs(QStringLiteral("lists/week.xml"));
    const QString copy = abs(QStringLiteral("lists/copy & more.xml"));
    const QString checked = abs(QStringLiteral("lists/checked.xml"));
    {
        MainFormFixture f;
        TMainForm& w = *f.form;
        // The default list opened at the start is the first recent list.
        QCOMPARE(recentEntries(w), (QStringList{"&1 " + shownPath(defaultList), "-", "&Clear Recent Lists"}));
        QVERIFY(w.OpenRecent1->menuAction()->isEnabled());

        f.dialogs.openAnswers << week;
        command(w, "OpenShoppingList1")->trigger();
        f.dialogs.saveAnswers << copy;
        command(w, "SaveShoppingListAs1")->trigger();
        // Items saved to a new list leave the window on its own file: not a recent list.
        f.dialogs.saveAnswers << checked;
        command(w, "SaveSelectedAs")->trigger();
        QVERIFY(QFileInfo::exists(checked));
        // Saving again moves the list to the top, never twice in the menu.
        f.dialogs.openAnswers << week;
        command(w, "OpenShoppingList1")->trigger();
        QCOMPARE(recentEntries(w), (QStringList{"&1 " + shownPath(week), "&2 " + shownPath(copy).replace("&", "&&"),
                                                "&3 " + shownPath(defaultList), "-", "&Clear Recent Lists"}));
    }
    // Kept for the next run, in the test's own store (its configuration folder; on Windows
    // its program's registry key).
    QVERIFY(!storedRecentForm().isEmpty());
    QCOMPARE(platform::RecentFiles::load(), (QStringList{week, copy, defaultList}));
}

void TestOpenFromOutside::recentEntryOpensAfterTheSaveQuestion()
{
    MainFormFixture::writeFile(QStringLiteral("lists/week.xml"), listFile(kWeek));
    const QString week = abs(QStringLiteral("lists/week.xml"));
    platform::RecentFiles::add(week);
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Modified = true;
    f.dialogs.answers << platform::MsgResult::No;
    // The default list opened at the start is now first, the week list second.
    QAction* entry = recentEntry(w, 1);
    QCOMPARE(entry->text(), "&2 " + shownPath(week));
    entry->trigger();
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked[0].caption, QStringLiteral("Changes have been made..."));
    QCOMPARE(f.itemTexts(), (QStringList{"Tea", "Rice"}));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - week.xml"));
    QCOMPARE(QDir::currentPath(), abs(QStringLiteral("lists")));
    QCOMPARE(platform::RecentFiles::load().value(0), week);
}

void TestOpenFromOutside::missingRecentEntryIsReportedAndRemoved()
{
    const QString gone = abs(QStringLiteral("lists/gone.xml"));
    platform::RecentFiles::add(gone);
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(recentEntry(w, 1)->text(), "&2 " + shownPath(gone));
    recentEntry(w, 1)->trigger();
    QCOMPARE(f.dialogs.texts(), QStringList{"The file " + shownPath(gone) + " could not be read:\n" + testsystem::noSuchFileText()});
    QCOMPARE(f.itemTexts(), QStringList{"Default item"});
    QCOMPARE(QDir::currentPath(), g_folder.path());
    QCOMPARE(recentEntries(w),
             (QStringList{"&1 " + shownPath(abs(QStringLiteral("Pantrio.xml"))), "-", "&Clear Recent Lists"}));
}

void TestOpenFromOutside::clearEmptiesTheRecentLists()
{
    platform::RecentFiles::add(abs(QStringLiteral("lists/week.xml")));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(recentEntries(w).size(), 4);
    command(w, "ClearRecent1")->trigger();
    QCOMPARE(recentEntries(w), QStringList{"&Clear Recent Lists"});
    QVERIFY(!w.OpenRecent1->menuAction()->isEnabled());
    QCOMPARE(platform::RecentFiles::load(), QStringList{});
}

// Another copy of the program holds the lock on the recent lists: lists open and save as
// usual, and each list that could not be recorded says so once on the status line; opening
// the File menu says nothing, and nothing is waited on for good. (A settings file that is
// not the program's: tst_openfromoutside_posix.cpp.)
void TestOpenFromOutside::recentListsInUseAreReported()
{
    const QString week = abs(QStringLiteral("lists/week.xml"));
    QVERIFY(platform::RecentFiles::add(abs(QStringLiteral("old.xml"))).ok());
    const QStringList before = platform::RecentFiles::load();
    QLockFile lock(platform::RecentFiles::lockFile());
    QVERIFY(lock.tryLock(0));
    MainFormFixture::writeFile(QStringLiteral("lists/week.xml"), listFile(kWeek));
    const QString text = QStringLiteral("%1: in use by another copy of the program; the recent lists were not updated")
                             .arg(platform::RecentFiles::settingsFile());
    {
        // Should the program wait on the lock, the watchdog releases it.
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
        const QStringList entries{"&1 " + shownPath(before.value(0)).replace("&", "&&"), "-", "&Clear Recent Lists"};
        QCOMPARE(recentEntries(w), entries);
        QCOMPARE(recentEntries(w), entries);
        QCOMPARE(statusTexts(w), texts);
        // Clear Recent Lists is a change too.
        command(w, "ClearRecent1")->trigger();
        QCOMPARE(statusTexts(w).count(text), 3);
        QVERIFY(!lockWatchdog.rescued());
        QVERIFY(f.dialogs.asked.isEmpty());
    }
    lock.unlock();
    QCOMPARE(platform::RecentFiles::load(), before);
}

QTEST_MAIN(TestOpenFromOutside)
#include "tst_openfromoutside.moc"
