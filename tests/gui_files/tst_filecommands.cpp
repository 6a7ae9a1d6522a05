// The file commands, the amounts and the list file as the user meets them through the main
// window, with every dialog answered by ScriptedDialogs in the test's own folder.

#include "MainFormFixture.h"
#include "ShownName.h"
#include "TestSystem.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"
#include "platform/EventPump.h"
#include "platform/Text.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// The claim in initTestCase() has to succeed before the tests touch this folder, because init()
// empties it before each test function and again before each data row. It also gives the absolute
// root for checks made after a command has moved the working directory.
OwnTestFolder g_folder;

// Builds a row from its cells in the order quantity, item, price, amount, store, aisle, notes. The
// amount is left empty, so a test that needs one gets it from opening a file, from RecalcAmount()
// or by setting the cell itself.
ItemRow row(bool checked, const char* qty, const char* item, const char* price, const char* store = "",
            const char* aisle = "", const char* notes = "")
{
    return ItemRow(checked, true, {qty, item, price, "", store, aisle, notes});
}

// A list file as the program writes it.
QByteArray listFile(const std::vector<ItemRow>& rows)
{
    // Expected bytes come from the same writer the program uses, so comparing with a saved file
    // checks which rows were written and in what order. Checks on the format itself, such as the
    // escaped notes in saveWritesExactBytesAndNameFiles(), look for literal text.
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

// The shared sample list. Two of its three rows are checked, so the amount spent is 2.50 + 6.00 =
// 8.50 and Bread stays out of it. The ampersand needs escaping in the file, the stores are not in
// alphabetical order, and the empty aisle of Olives becomes a blank line in Aisles.txt.
const std::vector<ItemRow> kThree = {row(true, "2", "Milk & eggs", "1.25", "Corner", "3"),
                                     row(false, "1", "Bread", "0.99", "Bakery", "1", "rye"),
                                     row(true, "3", "Olives", "2.00", "Deli", "", "")};

// Gives the item names in the model's current row order, so one comparison checks both which rows
// are there and how they are sorted.
QStringList itemTexts(const TMainForm& w)
{
    QStringList out;
    for (const ItemRow& r : w.Items->rows())
        out << toQString(r.cell(Cell::Item));
    return out;
}

QString cell(const TMainForm& w, int r, Cell c) { return toQString(w.Items->row(r).cell(c)); }

// Resolves the name against the working directory at the moment of the call. Opening a list or
// saving under a new name moves that directory, so the tests work out their target path before
// they trigger the command.
QString abs(const QString& name) { return QDir::current().absoluteFilePath(name); }

} // namespace

// Each test first writes the files it needs, then builds a MainFormFixture, whose window opens
// ./Pantrio.xml at once if it is there. It queues the answers for the coming dialogs, triggers a
// command and checks the window, the files and the dialogs that were asked. A slot ending in _data
// supplies the rows for the slot of the same name, which runs once for each row.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    // A failure here makes Qt Test leave out all the test functions, so none of them writes or
    // deletes anything in a directory that was not claimed.
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    // Qt Test calls this before every test function and every data row, so no list or name file
    // from an earlier run can be opened as the default list.
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    // ---- Opening ----
    void startOpensTheDefaultList();
    void openReadsChosenFileAndMovesWorkingDirectory();
    void openThatFailsChangesNothing_data();
    void openThatFailsChangesNothing();
    void badPricesInFileGiveFewMessages();
    void badPricesToldOnceTheListIsOpen();
    void openAsksToSaveBeforeTheDialog();
    void openKeepsListWhenWantedSaveFails();

    // ---- Saving ----
    void saveWritesExactBytesAndNameFiles();
    void saveAsNaming_data();
    void saveAsNaming();
    void saveAsOverwriteQuestion();
    void saveWithoutFileNameRunsSaveAs();
    void failedSaveIsReportedAndLosesNothing_data();
    void failedSaveIsReportedAndLosesNothing();
    void nameFileFailureStillSavesList();
    void progressCounterOnStatusLine();
    void saveAsDefaultList();
    void saveSelectedItems();
    void saveSelectedWithNothingChecked();
    void saveAfterHeaderSortWritesTheSortedList_data();
    void saveAfterHeaderSortWritesTheSortedList();

    // ---- Save question, new list and closing ----
    void newListWhenUnmodifiedAsksNothing();
    void newListAfterNoThenExitAsksAgain();
    void newListRefreshesAmountSpent();
    void closeStaysOpenWhenWantedSaveDoesNotHappen();

    // ---- Amounts ----
    void recalcAmountMessages_data();
    void recalcAmountMessages();
    void amountSpentAndZeroQuantityQuestion();
};

void TestFileCommands::startOpensTheDefaultList()
{
    // The file must be there before the fixture is built, since the window looks for its default
    // list while it starts.
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(itemTexts(w), (QStringList{"Milk & eggs", "Bread", "Olives"}));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - Pantrio.xml"));
    QCOMPARE(w.StatusText(), shown(QStringLiteral("Shopping List file: ./Pantrio.xml")));
    // Opening works out the amounts anew, yet that does not count as a change by the user.
    QVERIFY(!w.Modified);
    QVERIFY(f.dialogs.asked.isEmpty());
    // The amount spent is not worked out during opening but left for the idle step, so the field
    // is checked after it.
    f.idle();
    // 2 x 1.25 + 3 x 2.00 for the checked rows.
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("8.50"));
}

void TestFileCommands::openReadsChosenFileAndMovesWorkingDirectory()
{
    QDir().mkdir(QStringLiteral("lists"));
    // The file's Amount is never trusted, and its names join the name lists.
    std::vector<ItemRow> rows = {row(true, "3", "Tea", "2.00", "Market", "A7")};
    // 99.00 differs from 3 x 2.00, so the check for 6.00 below can pass if the amount is worked
    // out anew but not if it is read from the file.
    rows[0].setCell(Cell::Amount, "99.00");
    MainFormFixture::writeFile(QStringLiteral("lists/week.xml"), listFile(rows));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // Starting on the report page makes the return to the list page visible; from the list page
    // the later check would pass without any switch.
    w.PageControl->setCurrentWidget(w.tsReport);
    // Keeps the save question out of this test, which has no answer queued for it.
    w.Modified = false;
    const QString target = abs(QStringLiteral("lists/week.xml"));
    f.dialogs.openAnswers << target;
    command(w, "OpenShoppingList1")->trigger();

    // There was no default list to open, so the window has no file name yet and the dialog starts
    // with an empty one.
    QCOMPARE(f.dialogs.openInitialNames, QStringList{QString()});
    QCOMPARE(QDir::currentPath(), QFileInfo(target).absolutePath());
    QCOMPARE(w.FileName(), shownPath(target));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - week.xml"));
    QCOMPARE(w.PageControl->currentWidget(), w.tsList);
    QCOMPARE(w.Items->rowCount(), 1);
    QCOMPARE(cell(w, 0, Cell::Amount), QStringLiteral("6.00"));
    QCOMPARE(cell(w, 0, Cell::Price), QStringLiteral("2.00"));
    // indexOf() gives -1 for a name that is not there, so zero or more means the row's store was
    // added to the list of names.
    QVERIFY(w.StoreList.indexOf("Market") >= 0);
    QVERIFY(w.AisleList.indexOf("A7") >= 0);
    // Opening marks the amount spent as out of date; the idle step does the sum later.
    QVERIFY(w.RefreshPending);
    QVERIFY(statusTexts(w).contains(QStringLiteral("Shopping List file: ") + shownPath(target)));
    // The next open dialog starts with the current file name.
    f.dialogs.openAnswers << QString();
    command(w, "OpenShoppingList1")->trigger();
    QCOMPARE(f.dialogs.openInitialNames.last(), shownPath(target));
}

void TestFileCommands::openThatFailsChangesNothing_data()
{
    // In the messages %1 stands for the target's path, which is known only when the test runs. The
    // content tells a null array, for which no file is made, from an empty one, which makes a file
    // of zero bytes.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no such file
    QTest::addColumn<QString>("message");    // empty: no message box
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QString>("status"); // what the line shows afterwards (never "Opening ...")

    // A missing file is told on the status line alone, so the save question is the one message box
    // of this row.
    QTest::newRow("missing") << "missing.xml" << QByteArray() << QString() << MsgIcon::None
                             << "Shopping List file not found.";
    // The content "dir" is a marker: the test makes a folder of that name instead of writing those
    // three bytes to a file.
    QTest::newRow("a folder") << "folder.xml" << QByteArray("dir")
                              << "The file %1 could not be read:\nIt is a folder, not a file." << MsgIcon::Warning
                              << QString();
    QTest::newRow("empty file") << "empty.xml" << QByteArray("") << "File %1 is not a valid ShoppingList file.\n"
                                                                     "Please try again, selecting a different file."
                                << MsgIcon::None << QString();
    // Well-formed XML with an item in it is still refused, and with the same words as an empty
    // file.
    QTest::newRow("other root") << "other.xml" << QByteArray("<shoppinglist><Purchase><Item>x</Item></Purchase>"
                                                             "</shoppinglist>")
                                << "File %1 is not a valid ShoppingList file.\n"
                                   "Please try again, selecting a different file."
                                << MsgIcon::None << QString();
}

void TestFileCommands::openThatFailsChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(MsgIcon, icon);
    QFETCH(QString, status);
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    // The marker is tested first, and then null rather than empty, so that the "empty file" row
    // does get its file.
    if (content == "dir")
        QDir().mkdir(name);
    else if (!content.isNull())
        MainFormFixture::writeFile(name, content);
    MainFormFixture f;
    TMainForm& w = *f.form;
    // An edit that is in memory but not in the file shows whether the failed open kept the list or
    // read the old one again.
    w.Items->setCell(0, Cell::Notes, "edited");
    w.Modified = true;
    // The first tick takes away the text from the start and the second leaves the line blank even
    // if another text was waiting. The status checked below then comes from the failed open and
    // not from the queue.
    w.StatusTimerTimer(); // an idle status line
    w.StatusTimerTimer();
    const QString target = abs(name);
    // This answers the save question, which comes before the open dialog because Modified is set.
    f.dialogs.answers << MsgResult::No; // do not save the edit
    f.dialogs.openAnswers << target;
    command(w, "OpenShoppingList1")->trigger();

    QCOMPARE(itemTexts(w), (QStringList{"Milk & eggs", "Bread", "Olives"}));
    QCOMPARE(cell(w, 0, Cell::Notes), QStringLiteral("edited"));
    QCOMPARE(w.FileName(), shown(QStringLiteral("./Pantrio.xml")));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - Pantrio.xml"));
    // Answering No does not drop the edit. The list stays marked as changed, so a later close or
    // open asks again.
    QVERIFY(w.Modified);
    QCOMPARE(w.StatusText(), status.contains(QStringLiteral("%1")) ? status.arg(shownPath(target)) : status);
    // One box is the save question; a second one is there if this kind of failure has a message of
    // its own.
    QCOMPARE(f.dialogs.asked.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty()) {
        const AskedMessage& m = f.dialogs.asked.last();
        QCOMPARE(m.text, message.arg(shownPath(target)));
        QCOMPARE(m.buttons, MsgButtons::Ok);
        QCOMPARE(m.icon, icon);
    }
    // A later Save still writes to the list's own file, not to the one that failed.
    f.dialogs.unexpected.clear();
    QVERIFY(w.SaveXMLFileExecute());
    QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("edited"));
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

// The price messages of a list being opened come once it is the window's list: the
// caption names it, and the status line no longer says it is being opened.
void TestFileCommands::badPricesToldOnceTheListIsOpen()
{
    // One bad price and one good one, so exactly one message is expected. The price -5 is told as
    // (5.00), the money form with brackets for negative amounts.
    MainFormFixture::writeFile(QStringLiteral("week.xml"),
                               listFile({row(false, "1", "Tea", "-5"), row(false, "1", "Jam", "2.00")}));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QStringList behind;
    // The handler runs while the message is up, so it records the caption and status line the user
    // sees behind the box. Checking them after the command would not show in which order things
    // happened.
    f.dialogs.onMessage = [&](const AskedMessage& m) {
        behind << m.text + QStringLiteral(" | ") + w.windowTitle() + QStringLiteral(" | ") + w.StatusText();
    };
    f.dialogs.openAnswers << QDir::current().absoluteFilePath(QStringLiteral("week.xml"));
    command(w, "OpenShoppingList1")->trigger();
    QCOMPARE(behind, QStringList{QStringLiteral("Sorry, but '(5.00)' is not a valid price! | Shopping List Manager - "
                                                "week.xml | Shopping List file: ") +
                                 shownPath(QDir::current().absoluteFilePath(QStringLiteral("week.xml")))});
}

void TestFileCommands::badPricesInFileGiveFewMessages()
{
    // 200 rows with the same negative price and 8 more with different ones.
    std::vector<ItemRow> rows;
    // The 200 equal prices give a single message between them, since a rejected price is told once
    // however many rows hold it.
    for (int i = 0; i < 200; ++i)
        rows.push_back(row(false, "1", "Same", "-5"));
    // The prices run from -11 to -18. With -5 already told, the limit of five leaves room for -11
    // to -14, and the last four are rejected without a message.
    for (int i = 1; i <= 8; ++i)
        rows.push_back(row(false, "1", "Other", QByteArray::number(-i - 10).constData()));
    // This row gets no "not a valid price" message and does not use up one of the five; it is
    // counted in the closing message about the file instead.
    rows.push_back(row(false, "1", "Not a number", "abc"));
    rows.push_back(row(false, "2", "Fine", "2.5"));
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(rows));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // Each distinct rejected price once, in file order, no more than five; "abc", which is
    // no number at all, is counted among the prices that could not be read.
    QCOMPARE(f.dialogs.texts(), (QStringList{"Sorry, but '(5.00)' is not a valid price!",
                                             "Sorry, but '(11.00)' is not a valid price!",
                                             "Sorry, but '(12.00)' is not a valid price!",
                                             "Sorry, but '(13.00)' is not a valid price!",
                                             "Sorry, but '(14.00)' is not a valid price!",
                                             shown("File ./Pantrio.xml holds 1 price that could not be read (the first: "
                                                   "'abc').\nIt is shown as 0.00; saving over the file asks first.")}));
    // 200 + 8 + 1 + 1 rows: a bad price sets the price to zero but never drops the row.
    QCOMPARE(w.Items->rowCount(), 210);
    QCOMPARE(cell(w, 0, Cell::Price), QStringLiteral("0.00"));
    QCOMPARE(cell(w, 0, Cell::Amount), QStringLiteral("0.00"));
    // Row 208 is the one with "abc" and row 209 the good one after it, where 2 x 2.50 = 5.00 shows
    // that the rows following a bad price are still worked out.
    QCOMPARE(cell(w, 208, Cell::Price), QStringLiteral("0.00"));
    QCOMPARE(cell(w, 209, Cell::Amount), QStringLiteral("5.00"));
}

void TestFileCommands::openAsksToSaveBeforeTheDialog()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    // Rows put straight into the model leave the window without a file name, which is why the
    // question below names an empty one.
    w.Items->setRows({row(true, "1", "Tea", "1.00")});
    w.Modified = true;
    f.dialogs.answers << MsgResult::No;
    // An empty answer is how the scripted dialogs play a cancel.
    f.dialogs.openAnswers << QString(); // cancel
    command(w, "OpenShoppingList1")->trigger();
    QCOMPARE(f.dialogs.texts(), QStringList{"Would you like to save changes to ''?"});
    QCOMPARE(f.dialogs.asked[0].caption, QStringLiteral("Changes have been made..."));
    QCOMPARE(f.dialogs.asked[0].buttons, MsgButtons::YesNo);
    QCOMPARE(f.dialogs.asked[0].icon, MsgIcon::None);
    // The open dialog did come up after the No; the cancel there is what kept the list.
    QCOMPARE(f.dialogs.openInitialNames.size(), 1);
    QCOMPARE(w.Items->rowCount(), 1);
    // Neither the No nor the cancel clears the mark, so the unsaved row is still asked about
    // later.
    QVERIFY(w.Modified);
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

void TestFileCommands::openKeepsListWhenWantedSaveFails()
{
    MainFormFixture::writeFile(QStringLiteral("other.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setRows({row(true, "1", "Unsaved", "1.00")});
    w.Modified = true;
    // Yes to saving, then the Save As dialog (no file name yet) is cancelled.
    f.dialogs.answers << MsgResult::Yes;
    f.dialogs.saveAnswers << QString();
    command(w, "OpenShoppingList1")->trigger();
    QCOMPARE(f.dialogs.saveDialogs, 1);
    // The save that was wanted did not happen, so the command stops before its own dialog. Going
    // on would replace rows the user had just asked to keep.
    QVERIFY(f.dialogs.openInitialNames.isEmpty());
    QCOMPARE(itemTexts(w), QStringList{"Unsaved"});
    QVERIFY(w.Modified);
}

void TestFileCommands::saveWritesExactBytesAndNameFiles()
{
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // The new text holds characters that XML must escape, so the file check below covers the
    // escaping as well as the save.
    w.Items->setCell(1, Cell::Notes, "a < b & c");
    w.Modified = true;
    command(w, "SaveShoppingList1")->trigger();
    QVERIFY(!w.Modified);
    // Compared with the model's rows and not with kThree, because opening filled in the amounts
    // and the notes were changed here.
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.Items->rows()));
    QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("<Notes>a &lt; b &amp; c</Notes>"));
    // The names are sorted and each line ends in CR LF, although the list has Corner before
    // Bakery.
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")), QByteArray("Bakery\r\nCorner\r\nDeli\r\n"));
    // The first line is blank because Olives has no aisle, and the empty name sorts before the
    // others.
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Aisles.txt")), QByteArray("\r\n1\r\n3\r\n"));
    QVERIFY(statusTexts(w).contains(shown(QStringLiteral("Saved list to ./Pantrio.xml"))));
    QVERIFY(f.dialogs.asked.isEmpty());
    // No temporary file is left beside the list.
    QCOMPARE(QDir().entryList(QDir::Files), (QStringList{"Aisles.txt", "Pantrio.xml", "Stores.txt"}));
}

void TestFileCommands::saveAsNaming_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension gets .xml") << "weekly" << "weekly.xml";
    QTest::newRow("other extension kept") << "weekly.txt" << "weekly.txt";
    // A dot at the very end already counts as an extension, so nothing is added.
    QTest::newRow("bare final dot kept") << "weekly." << "weekly.";
    // The extension is looked for in the last part of the path. A search through the whole path
    // would find the dot in my.lists and leave the file without .xml.
    QTest::newRow("dot in folder name only") << "my.lists/weekly" << "my.lists/weekly.xml";
}

void TestFileCommands::saveAsNaming()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // Save As is not expected to make folders, so the one used by the last row must exist
    // beforehand.
    QDir().mkdir(QStringLiteral("my.lists"));
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setRows(kThree);
    w.Modified = true;
    // Worked out before the command, because saving moves the working directory; in the last row
    // it ends in my.lists, where the same relative name would point elsewhere.
    const QString target = abs(written);
    f.dialogs.saveAnswers << abs(typed);
    command(w, "SaveShoppingListAs1")->trigger();
    // The rows went into the model directly and saving does not fill in amounts, so here the file
    // can be compared with kThree itself.
    QCOMPARE(MainFormFixture::readFile(target), listFile(kThree));
    QCOMPARE(w.FileName(), shownPath(target));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - ") + QFileInfo(target).fileName());
    QVERIFY(!w.Modified);
    // The writer's text comes first, then the command's own.
    const QStringList status = statusTexts(w);
    // A text that is not found gives -1. Asking for saved >= 0 as well keeps a missing first text
    // from passing with done at 0.
    const auto saved = status.indexOf(QStringLiteral("Saved list to ") + shownPath(target));
    const auto done = status.indexOf(QStringLiteral("Done saving new Shopping List file '") + shownPath(target) + "'!");
    QVERIFY(saved >= 0 && done == saved + 1);
    // The working directory is now the chosen file's folder.
    QCOMPARE(QDir::currentPath(), QFileInfo(target).absolutePath());
    QVERIFY(QFile::exists(QFileInfo(target).absolutePath() + QStringLiteral("/Stores.txt")));
}

void TestFileCommands::saveAsOverwriteQuestion()
{
    // Content that is no list at all makes it plain whether the old file was left alone or written
    // over.
    MainFormFixture::writeFile(QStringLiteral("old.xml"), QByteArray("keep me"));
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setRows(kThree);
    w.Modified = true;
    const QString target = abs(QStringLiteral("old.xml"));

    f.dialogs.saveAnswers << abs(QStringLiteral("old")); // .xml is added before the check
    f.dialogs.answers << MsgResult::No;
    command(w, "SaveShoppingListAs1")->trigger();
    QCOMPARE(f.dialogs.asked.size(), 1);
    QCOMPARE(f.dialogs.asked[0].text, shownPath(target) + QStringLiteral(" already exists.  Overwrite it now?"));
    QCOMPARE(f.dialogs.asked[0].caption, QStringLiteral("Overwrite Existing File?"));
    QCOMPARE(f.dialogs.asked[0].buttons, MsgButtons::YesNo);
    QCOMPARE(f.dialogs.asked[0].icon, MsgIcon::None);
    QCOMPARE(MainFormFixture::readFile(target), QByteArray("keep me"));
    // After No the chosen name is not taken over, and the list keeps its mark as unsaved.
    QCOMPARE(w.FileName(), QString());
    QVERIFY(w.Modified);

    // The second round picks the same file with its extension typed out and answers Yes, so both
    // ways of naming it meet the same question.
    f.dialogs.saveAnswers << target;
    f.dialogs.answers << MsgResult::Yes;
    command(w, "SaveShoppingListAs1")->trigger();
    QCOMPARE(MainFormFixture::readFile(target), listFile(kThree));
    QCOMPARE(w.FileName(), shownPath(target));
}

void TestFileCommands::saveWithoutFileNameRunsSaveAs()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setRows(kThree);
    w.Modified = true;
    // No question about overwriting is expected, since the folder holds no first.xml; the name
    // gets its extension as in Save As.
    f.dialogs.saveAnswers << abs(QStringLiteral("first"));
    command(w, "SaveShoppingList1")->trigger();
    QCOMPARE(f.dialogs.saveDialogs, 1);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("first.xml")), listFile(kThree));
    QCOMPARE(w.FileName(), shownPath(abs(QStringLiteral("first.xml"))));
    QVERIFY(!w.Modified);
    // With a name, Save asks nothing.
    command(w, "SaveShoppingList1")->trigger();
    QCOMPARE(f.dialogs.saveDialogs, 1);
}

void TestFileCommands::failedSaveIsReportedAndLosesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("full device") << "full";
    QTest::newRow("folder that is a file") << "notadir";
}

void TestFileCommands::failedSaveIsReportedAndLosesNothing()
{
    QFETCH(QString, kind);
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    // Text that no save of this list would produce, so any rewriting of the name file shows.
    MainFormFixture::writeFile(QStringLiteral("Stores.txt"), QByteArray("Old\r\n"));
    QString target;
    if (kind == QLatin1String("full")) {
        // A disk that is full: a link named like the list, pointing at /dev/full.
        SKIP_WITHOUT(Devices);
        target = abs(QStringLiteral("full.xml"));
        // /dev/full can be opened for writing, but a write to it fails for lack of space. That
        // gives the error of a full disk without filling one.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), target));
    } else {
        // A folder that cannot take files (a plain file stands where the folder should be).
        MainFormFixture::writeFile(QStringLiteral("notadir"), QByteArray("x"));
        // A path that leads through a plain file cannot be created, so this row fails on opening
        // the file while the other fails on writing to it.
        target = abs(QStringLiteral("notadir/list.xml"));
    }
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setCell(0, Cell::Notes, "unsaved");
    w.Modified = true;
    // Leaves the line idle, so texts from the start are not mixed with those of the failed save.
    w.StatusTimerTimer();
    w.StatusTimerTimer();

    f.dialogs.saveAnswers << target;
    // The link counts as an existing file and brings up the overwrite question. In the other row
    // nothing exists at the target, so there is no question to answer.
    if (kind == QLatin1String("full"))
        f.dialogs.answers << MsgResult::Yes; // overwrite the "existing" file
    // Called directly and not through its menu command, because the result matters: false tells
    // the caller that the list is still unsaved.
    QVERIFY(!w.SaveXMLFileAsExecute());

    // The failure is the last box; in the row with the full device the overwrite question comes
    // before it.
    const AskedMessage& m = f.dialogs.asked.last();
    QVERIFY2(m.text.contains(shownPath(target)), qPrintable(m.text));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(m.icon, MsgIcon::Warning);
    QCOMPARE(m.caption, QStringLiteral("Velmor's Shopping List Manager"));
    QVERIFY(w.Modified);
    // Goes through the texts one by one, since a success text that was merely waiting in the queue
    // would mislead the user just as much.
    for (const QString& s : statusTexts(w)) {
        QVERIFY2(!s.startsWith(QStringLiteral("Saved list to")), qPrintable(s));
        QVERIFY2(!s.startsWith(QStringLiteral("Done saving")), qPrintable(s));
    }
    QCOMPARE(itemTexts(w).size(), 3);
    // Nothing else was written: the name files and the old list are as they were.
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Stores.txt")), QByteArray("Old\r\n"));
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(kThree));
    QVERIFY(!QFile::exists(QStringLiteral("Aisles.txt")));
    // Save As still adopts the chosen name.
    QCOMPARE(w.FileName(), shownPath(target));
    if (kind == QLatin1String("full")) {
        // The link must still be a link. A writer that put a finished file in its place would turn
        // it into an ordinary file and hide the full device.
        QVERIFY(QFileInfo(target).isSymLink());
        QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
    }
    // Save goes on failing there, saying so, and never clears Modified.
    QVERIFY(!w.SaveXMLFileExecute());
    QVERIFY(w.Modified);
}

void TestFileCommands::nameFileFailureStillSavesList()
{
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // Made after the window has started, so the folder gets in the way of the save and not of the
    // start.
    QDir().mkdir(QStringLiteral("Stores.txt")); // cannot be replaced by a file
    w.Items->setCell(0, Cell::Notes, "changed");
    w.Modified = true;
    QVERIFY(w.SaveXMLFileExecute());
    QVERIFY(!w.Modified);
    QVERIFY(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")).contains("changed"));
    // The aisles file is written all the same.
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Aisles.txt")), QByteArray("\r\n1\r\n3\r\n"));
    const QStringList status = statusTexts(w);
    // The trouble with the name file comes right before the text about the saved list, and on the
    // status line alone: the list itself is written, so no message box appears.
    const auto error = status.indexOf(QStringLiteral("Stores.txt: is a folder, not a file; not written"));
    QVERIFY(error >= 0 && status.indexOf(shown(QStringLiteral("Saved list to ./Pantrio.xml"))) == error + 1);
    QVERIFY(f.dialogs.asked.isEmpty());
}

void TestFileCommands::progressCounterOnStatusLine()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    std::vector<ItemRow> rows;
    for (int i = 0; i < 25; ++i)
        rows.push_back(row(false, "1", "x", "1.00"));
    w.Items->setRows(rows);
    // The status timer still runs from the start, so "Saved list to" waits in the queue;
    // the counter the writer put on the line meanwhile is gone again, and the text the
    // queue showed is back.
    QVERIFY(w.StatusTimer->isActive());
    QVERIFY(w.WriteListFile(QStringLiteral("count.xml"), false));
    // This text is from the start, when no default list was found.
    QCOMPARE(w.StatusText(), QStringLiteral("Shopping List file not found."));
    // While the line is busy a new text waits in the queue, and the counter must not end up there
    // as an entry.
    QCOMPARE(w.StatusQueue, QStringList{"Saved list to count.xml"});
    // One tick moves the waiting text to the line; the next, with nothing left to show, makes the
    // line idle.
    w.StatusTimerTimer();
    QCOMPARE(w.StatusText(), QStringLiteral("Saved list to count.xml"));
    // With the line idle the save's text shows at once, never a counter after it.
    w.StatusTimerTimer();
    QVERIFY(w.WriteListFile(QStringLiteral("count.xml"), false));
    QCOMPARE(w.StatusText(), QStringLiteral("Saved list to count.xml"));
    QVERIFY(w.StatusQueue.isEmpty());
}

void TestFileCommands::saveAsDefaultList()
{
    QDir().mkdir(QStringLiteral("elsewhere"));
    MainFormFixture::writeFile(QStringLiteral("elsewhere/list.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // Opening this list moves the working directory to elsewhere, which is where the default list
    // is then expected.
    f.dialogs.openAnswers << abs(QStringLiteral("elsewhere/list.xml"));
    command(w, "OpenShoppingList1")->trigger();
    QCOMPARE(w.Items->rowCount(), 3);

    f.dialogs.answers << MsgResult::No;
    command(w, "SaveAsDefaultList1")->trigger();
    // A relative name, so this looks in elsewhere, the folder a Yes would write to.
    QVERIFY(!QFile::exists(QStringLiteral("Pantrio.xml")));

    f.dialogs.answers << MsgResult::Yes;
    command(w, "SaveAsDefaultList1")->trigger();
    const AskedMessage& m = f.dialogs.asked.last();
    QCOMPARE(m.text, QStringLiteral("Do you want to save the current list as the default list\n"
                                    "that is displayed every time the program starts?"));
    QCOMPARE(m.caption, QStringLiteral("Save as Default Shopping List?"));
    QCOMPARE(m.icon, MsgIcon::Question);
    // Written into the folder chosen in the open dialog, with the name files.
    QCOMPARE(MainFormFixture::readFile(g_folder.path() + QStringLiteral("/elsewhere/Pantrio.xml")), listFile(w.Items->rows()));
    QVERIFY(QFile::exists(g_folder.path() + QStringLiteral("/elsewhere/Stores.txt")));
    QVERIFY(!QFile::exists(g_folder.path() + QStringLiteral("/Pantrio.xml")));
    // The window now belongs to the default list, so a later Save goes there and no longer to
    // list.xml.
    QCOMPARE(w.FileName(), shown(QStringLiteral("./Pantrio.xml")));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - Pantrio.xml"));
}

void TestFileCommands::saveSelectedItems()
{
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // The change is made to Bread, which is not checked, so it does not go into the new file and
    // the list really is still unsaved afterwards.
    w.Items->setCell(1, Cell::Notes, "unsaved change");
    w.Modified = true;
    f.dialogs.saveAnswers << abs(QStringLiteral("trip"));
    command(w, "SaveSelectedAs")->trigger();
    std::vector<ItemRow> checked;
    // The expected rows are taken from the model so that they carry the amounts filled in on
    // opening: Milk & eggs and Olives, in list order.
    for (const ItemRow& r : w.Items->rows())
        if (r.checked())
            checked.push_back(r);
    // Guards the comparison that follows, which would also pass if nothing were checked and an
    // empty list had been written.
    QCOMPARE(checked.size(), std::size_t(2));
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("trip.xml")), listFile(checked));
    QVERIFY(statusTexts(w).contains(QStringLiteral("Done saving new Shopping List file '") + shownPath(abs("trip.xml")) + "'!"));
    // The window's list stays bound to its own file, with its change still unsaved.
    QCOMPARE(w.FileName(), shown(QStringLiteral("./Pantrio.xml")));
    QCOMPARE(w.windowTitle(), QStringLiteral("Shopping List Manager - Pantrio.xml"));
    QVERIFY(w.Modified);
    command(w, "SaveShoppingList1")->trigger();
    // Save writes all three rows to the list's own file, Bread with its changed notes among them.
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.Items->rows()));
}

void TestFileCommands::saveSelectedWithNothingChecked()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setRows({row(false, "1", "Tea", "1.00")});
    // With nothing checked the command ends at the message, before a file name is asked for.
    command(w, "SaveSelectedAs")->trigger();
    QCOMPARE(f.dialogs.texts(), QStringList{"There are no items selected to save!  Please select one or\n"
                                            "more items to save to a new list, then try again."});
    QCOMPARE(f.dialogs.asked[0].buttons, MsgButtons::Ok);
    QCOMPARE(f.dialogs.saveDialogs, 0);
}

void TestFileCommands::saveAfterHeaderSortWritesTheSortedList_data()
{
    QTest::addColumn<QString>("sort"); // "header": a click on the column's header; "menu": Items > Sort by
    QTest::addColumn<int>("clicks");   // two: the second reverses the order
    // "after" presses the keys once the sort is done, "posted" puts them in the event queue before
    // it, and "during" presses them from a call that runs inside it.
    QTest::addColumn<QString>("keys"); // when Ctrl+S comes
    QTest::newRow("header, Ctrl+S afterwards") << "header" << 1 << "after";
    QTest::newRow("menu, Ctrl+S afterwards") << "menu" << 1 << "after";
    QTest::newRow("header twice, Ctrl+S afterwards") << "header" << 2 << "after";
    // Posted as the accessibility bridge posts every key once the screen reader has seen
    // it: the sort's event pump delivers such events while it runs.
    QTest::newRow("header, Ctrl+S posted before the sort") << "header" << 1 << "posted";
    QTest::newRow("menu, Ctrl+S posted before the sort") << "menu" << 1 << "posted";
    QTest::newRow("header twice, Ctrl+S posted before the second") << "header" << 2 << "posted";
    // Typed while the sort goes on and delivered at once.
    QTest::newRow("header, Ctrl+S typed during the sort") << "header" << 1 << "during";
}

void TestFileCommands::saveAfterHeaderSortWritesTheSortedList()
{
    QFETCH(QString, sort);
    QFETCH(int, clicks);
    QFETCH(QString, keys);
    // Every pump of the sort processes events, however quickly it sorts these few rows.
    struct EveryPump {
        EveryPump() { platform::LongWork::setSliceForTesting(0); }
        // QCOMPARE returns from the test on a failure, so the setting is undone in a destructor;
        // otherwise it would reach the tests that follow.
        ~EveryPump() { platform::LongWork::setSliceForTesting(-1); }
    } const everyPump;
    // Descriptions in a shuffled order; sorted, they go by their number.
    constexpr int kCount = 500;
    std::vector<ItemRow> shuffled;
    QStringList ascending;
    for (int i = 0; i < kCount; ++i) {
        // 7919 and 500 share no factor, so each remainder from 0 to 499 comes up once. The list
        // begins Item 1000, Item 1419, Item 1338. Every number has four digits, so sorting by text
        // gives the same order as sorting by number.
        const std::string text = "Item " + std::to_string(1000 + (i * 7919) % kCount);
        shuffled.push_back(row(i % 2 == 0, "1", text.c_str(), "1.00", "Corner", "1"));
        ascending << QStringLiteral("Item %1").arg(1000 + i);
    }
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(shuffled));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(w.Items->size(), kCount);
    // The keys are meant for the list, so it gets the focus before any are sent.
    w.List->setFocus();
    QList<bool> savesDuringWork; // for each save, whether it ran inside long work
    // Each trigger adds one entry, so the length counts the saves and the value tells whether the
    // sort was still under way at that moment.
    connect(command(w, "SaveShoppingList1"), &QAction::triggered, this,
            [&savesDuringWork] { savesDuringWork << platform::LongWork::active(); });

    const auto sortOnce = [&] {
        if (sort == QLatin1String("menu")) {
            command(w, "SortByDescription")->trigger();
            return;
        }
        // Takes the middle of the section, away from the edges, where a press would start resizing
        // the column instead of sorting by it.
        QHeaderView* header = w.List->header();
        const QPoint middle(header->sectionViewportPosition(columnIndex(Column::Item)) +
                                header->sectionSize(columnIndex(Column::Item)) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    };
    // Does all the sorts but the last, so that the keys of the "posted" rows with two clicks fall
    // between the first and the second. With one click the loop does nothing.
    for (int i = 1; i < clicks; ++i)
        sortOnce();
    bool typedDuringWork = false;
    if (keys == QLatin1String("posted")) {
        // The event queue takes ownership of posted events and deletes them after delivery, so
        // they must be made with new.
        QCoreApplication::postEvent(w.List, new QKeyEvent(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier));
        QCoreApplication::postEvent(w.List, new QKeyEvent(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier));
    } else if (keys == QLatin1String("during")) {
        // The sort's event pump is the first to run queued calls.
        QMetaObject::invokeMethod(
            w.List,
            [&] {
                // Noted before the key is pressed, so the check at the end can tell whether this
                // row really hit the sort and did not pass by running after it.
                typedDuringWork = platform::LongWork::active();
                // Unlike the posted events, this key is delivered within the call, in the middle
                // of the sort.
                QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
            },
            Qt::QueuedConnection);
    }
    sortOnce();
    // Checked before the wait for the save, so a key pressed or posted earlier must not have
    // stopped the sort or spoiled its order.
    QCOMPARE(itemTexts(w), clicks == 2 ? descending : ascending);
    // A header sort is no change of the list, but Save still writes it.
    QVERIFY(!w.Modified);
    if (keys == QLatin1String("after"))
        QTest::keyClick(w.List, Qt::Key_S, Qt::ControlModifier);
    // A save held back until the sort is over may come after sortOnce() returns, so this runs the
    // event loop until one has been counted. More than one would not match either.
    QTRY_COMPARE(savesDuringWork.size(), 1);
    if (keys == QLatin1String("during"))
        QVERIFY2(typedDuringWork, "the key was not typed while the sort went on");
    // The file holds the rows in the order the sort gave them: the save came after it.
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile(w.Items->rows()));
    QVERIFY2(!savesDuringWork.first(), "saved halfway through the sort");
    QVERIFY(!w.Modified);
    QVERIFY(statusTexts(w).contains(shown(QStringLiteral("Saved list to ./Pantrio.xml"))));
    QVERIFY(f.dialogs.asked.isEmpty());
}

void TestFileCommands::newListWhenUnmodifiedAsksNothing()
{
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    // Unmodified: no question.
    command(w, "NewList")->trigger();
    // Modified is false right after opening, so New clears the rows without asking.
    QVERIFY(f.dialogs.asked.isEmpty());
    QCOMPARE(w.Items->rowCount(), 0);
}

void TestFileCommands::newListAfterNoThenExitAsksAgain()
{
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Modified = true;
    f.dialogs.answers << MsgResult::No;
    command(w, "NewList")->trigger();
    QCOMPARE(f.dialogs.texts(), QStringList{shown("Would you like to save changes to './Pantrio.xml'?")});
    QCOMPARE(w.Items->rowCount(), 0);
    // New empties the rows but keeps the file name, so the next save goes over the old list.
    QCOMPARE(w.FileName(), shown(QStringLiteral("./Pantrio.xml")));
    // No does not clear the mark, which is what makes the exit ask again. Without it the emptied
    // list would be dropped without a word.
    QVERIFY(w.Modified);
    // Exit: the question again, and Yes writes the new, empty list over the old file.
    f.dialogs.answers << MsgResult::Yes;
    // True lets the window close; with Yes that depends on the save having worked.
    QVERIFY(w.FormCloseQuery());
    QCOMPARE(f.dialogs.asked.size(), 2);
    QCOMPARE(MainFormFixture::readFile(QStringLiteral("Pantrio.xml")), listFile({}));
}

void TestFileCommands::newListRefreshesAmountSpent()
{
    MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), listFile(kThree));
    MainFormFixture f;
    TMainForm& w = *f.form;
    f.idle();
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("8.50"));
    // The first idle step has done its sum, so the flag seen below must come from New.
    QVERIFY(!w.RefreshPending);
    // Reset by hand for the same reason: if it is true afterwards, the command has set it.
    w.ReportStale = false;
    command(w, "NewList")->trigger();
    QVERIFY(w.RefreshPending);
    QVERIFY(w.ReportStale);
    f.idle();
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("0.00"));
}

void TestFileCommands::closeStaysOpenWhenWantedSaveDoesNotHappen()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.Items->setRows({row(true, "1", "Tea", "1.00")});
    w.Modified = true;
    // Yes, then the Save As dialog is cancelled.
    f.dialogs.answers << MsgResult::Yes;
    f.dialogs.saveAnswers << QString();
    // False keeps the window open. The list has no file name, so the Yes led to the Save As
    // dialog, and its cancel counts as a save that did not happen.
    QVERIFY(!w.FormCloseQuery());
    // Yes, then the save fails.
    MainFormFixture::writeFile(QStringLiteral("notadir"), QByteArray("x"));
    // With a name set, the save goes straight to writing without a dialog, and fails because a
    // plain file stands where the folder should be.
    w.SetFileName(abs(QStringLiteral("notadir/list.xml")));
    f.dialogs.answers << MsgResult::Yes;
    QVERIFY(!w.FormCloseQuery());
    QCOMPARE(f.dialogs.asked.last().icon, MsgIcon::Warning);
    QVERIFY(w.Modified);
    // New keeps the list too.
    f.dialogs.answers << MsgResult::Yes;
    // The name still points to the impossible place, so the save fails again and New must not
    // clear the row.
    command(w, "NewList")->trigger();
    QCOMPARE(w.Items->rowCount(), 1);
    // No: the close goes ahead.
    f.dialogs.answers << MsgResult::No;
    // No lets the window close although the list is still marked as changed; it is the failed save
    // after a Yes that holds it open.
    QVERIFY(w.FormCloseQuery());
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

void TestFileCommands::recalcAmountMessages_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("expectedPrice");
    QTest::addColumn<QString>("expectedAmount");
    QTest::addColumn<bool>("message");

    QTest::newRow("grouped") << "2" << "1234.5" << "1,234.50" << "2,469.00" << false;
    QTest::newRow("empty price") << "1" << "" << "0.00" << "0.00" << false;
    // The digits in front do not rescue the text: the whole of it must be a price, so 12 is not
    // taken.
    QTest::newRow("number then letters") << "1" << "12abc" << "0.00" << "0.00" << true;
    // Two digits after the comma leave one reading, 2.50, and 2 x 2.50 = 5.00.
    QTest::newRow("decimal comma read") << "2" << "2,50" << "2.50" << "5.00" << false;
    QTest::newRow("German money text read") << "1" << "1.234,50" << "1,234.50" << "1,234.50" << false;
    // This could be one thousand two hundred thirty-four or a little over one, so it is refused
    // and not guessed at.
    QTest::newRow("two ways to read it") << "1" << "1,234" << "0.00" << "0.00" << true;
    QTest::newRow("letters") << "1" << "abc" << "0.00" << "0.00" << true;
    // Blanks are not the same as an empty price, which gives 0.00 without a message.
    QTest::newRow("blanks kept in the message") << "1" << "   " << "0.00" << "0.00" << true;
    QTest::newRow("negative") << "1" << "-5" << "0.00" << "0.00" << true;
    // A bad quantity gives no message. The price is kept, and the amount becomes zero.
    QTest::newRow("qty not a number") << "abc" << "2.00" << "2.00" << "0.00" << false;
}

void TestFileCommands::recalcAmountMessages()
{
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, expectedPrice);
    QFETCH(QString, expectedAmount);
    QFETCH(bool, message);
    MainFormFixture f;
    TMainForm& w = *f.form;
    // The price starts empty, so what is found in the cell afterwards was put there by
    // RecalcAmount().
    w.Items->setRows({row(false, qty.toUtf8().constData(), "Tea", "")});
    // Cleared first, so the check below shows that RecalcAmount() asks for a new sum even when the
    // price is rejected.
    w.RefreshPending = false;
    w.RecalcAmount(0, qty.toStdString(), price.toStdString());
    QCOMPARE(cell(w, 0, Cell::Price), expectedPrice);
    QCOMPARE(cell(w, 0, Cell::Amount), expectedAmount);
    // The quantity stays as it was typed, even "abc"; it is not replaced by a number.
    QCOMPARE(cell(w, 0, Cell::Qty), qty);
    QVERIFY(w.RefreshPending);
    // The message quotes the price as typed, so -5 appears as '-5' here, while the same price met
    // in a file is told as '(5.00)'.
    QCOMPARE(f.dialogs.texts(), message ? QStringList{"Sorry, but '" + price + "' is not a valid price!"}
                                        : QStringList{});
    if (message)
        QCOMPARE(f.dialogs.asked[0].buttons, MsgButtons::Ok);
}

void TestFileCommands::amountSpentAndZeroQuantityQuestion()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    // A, B and E are checked with a quantity below 1 (0, no number, -2), C has a 0 but is not
    // checked, and D is in order. One question has to cover A, B and E.
    w.Items->setRows({row(true, "0", "A", "2.00"), row(true, "abc", "B", "3.00"), row(false, "0", "C", "9.00"),
                      row(true, "2", "D", "1.50"), row(true, "-2", "E", "3.00")});
    // Rows built by row() have no amount, so each is worked out first: 0.00, 0.00, 0.00, 3.00 and
    // -6.00.
    for (int i = 0; i < w.Items->size(); ++i)
        w.RecalcAmount(i, w.Items->row(i).cell(Cell::Qty), w.Items->row(i).cell(Cell::Price));

    // No: asked once for all rows; the amounts stay (3.00 - 6.00 = -3.00).
    f.dialogs.answers << MsgResult::No;
    f.idle();
    QCOMPARE(f.dialogs.asked.size(), 1);
    const AskedMessage& m = f.dialogs.asked[0];
    QCOMPARE(m.text, QStringLiteral("One or more items are checked, but have a QTY entry of 0!\n"
                                    "Would you like to change those items to a quantity of 1 now?"));
    QCOMPARE(m.caption, QStringLiteral("Quantity 0 makes no sense!"));
    QCOMPARE(m.icon, MsgIcon::Question);
    // The brackets mark a negative sum: 3.00 from D less 6.00 from E.
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("(3.00)"));
    QCOMPARE(cell(w, 0, Cell::Qty), QStringLiteral("0"));

    // Next run asks again; Yes makes every checked quantity below 1 a 1 and counts it at once.
    w.RefreshPending = true;
    f.dialogs.answers << MsgResult::Yes;
    f.idle();
    QCOMPARE(f.dialogs.asked.size(), 2);
    QCOMPARE(cell(w, 0, Cell::Qty), QStringLiteral("1"));
    QCOMPARE(cell(w, 1, Cell::Qty), QStringLiteral("1"));
    QCOMPARE(cell(w, 2, Cell::Qty), QStringLiteral("0")); // not checked
    QCOMPARE(cell(w, 4, Cell::Qty), QStringLiteral("1"));
    // The row's own amount follows the new quantity: 1 x 3.00, where it was 0.00 while the
    // quantity was no number.
    QCOMPARE(cell(w, 1, Cell::Amount), QStringLiteral("3.00"));
    // 2.00 + 3.00 + 3.00 + 3.00
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("11.00"));
    // The changed quantities went into the sum of the same run, so no further run is left waiting.
    QVERIFY(!w.RefreshPending);

    // With no checked rows the amount spent is zero and nothing is asked.
    w.Items->setAllChecked(false);
    w.RefreshPending = true;
    f.idle();
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("0.00"));
    // The count stays at the two questions asked before.
    QCOMPARE(f.dialogs.asked.size(), 2);
}

// Supplies main() with an application object, which the window needs before it can be built, and
// runs the slots of the class. The moc file is included below because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
