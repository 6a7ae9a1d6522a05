// The window reads its list again when the file changes on disk: a second copy of the
// program or a sync tool wrote it. Another document on the same file in the same folder
// plays the other household member; the file is also replaced by rename, as sync tools do.

#include "../gui_items/ItemsGui.h"
#include "MainFormFixture.h"
#include "ShownName.h"
#include "TestSystem.h"
#include "core/document/ShoppingList.h"
#include "core/listformat/ListFile.h"
#include "core/rows/Compare.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_main.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <cstdio>

using platform::MsgResult;

namespace {

OwnTestFolder g_folder;

const QString kList = shown(QStringLiteral("./Pantrio.xml"));
const QString kReloaded = shown(QStringLiteral("Reloaded ./Pantrio.xml: it changed on disk."));

ItemRow row(const std::string& item, const std::string& store, bool checked = true)
{
    return ItemRow(checked, true, {"1", item, "1.00", "1.00", store, "1", ""});
}

const std::vector<ItemRow> kMine = {row("Milk", "Corner"), row("Bread", "Bakery")};
const std::vector<ItemRow> kTheirs = {row("Tea", "Kiosk", false), row("Jam", "Deli"), row("Rice", "Deli")};

QStringList texts(const std::vector<ItemRow>& rows)
{
    QStringList out;
    for (const ItemRow& r : rows)
        out << toQString(r.cell(Cell::Item));
    return out;
}

QString abs(const QString& name) { return QDir(g_folder.path()).absoluteFilePath(name); }

// The other household member writes `rows` over the list: through a document of their own
// (which opens the file first), by a temporary file renamed over it, or in place.
void theyWrite(const QString& how, const std::vector<ItemRow>& rows)
{
    const QString path = abs(kList);
    if (how == QLatin1String("document")) {
        ShoppingList theirs;
        ShoppingList::Loaded loaded = theirs.load(path, MoneySeparators{",", "."});
        QVERIFY(loaded.ok());
        theirs.adopt(std::move(loaded), kList, path);
        theirs.items().setRows(rows);
        QVERIFY(theirs.write(path, false).ok());
    } else if (how == QLatin1String("rename")) {
        const QString temporary = abs(QStringLiteral(".Pantrio.xml.sync-part"));
        MainFormFixture::writeFile(temporary, MainFormFixture::listFileBytes(rows));
        QVERIFY(testsystem::renameOver(temporary, path));
    } else {
        MainFormFixture::writeFile(path, MainFormFixture::listFileBytes(rows));
    }
}

// The window system activates the window (the user comes back to it).
void activate(TMainForm& w)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &e);
}

// Lets a watch that should see nothing have its chance to: an absence cannot be waited for.
void letTheWatchSettle() { QTest::qWait(600); }

void keys(QWidget* w, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(w, key);
}

std::vector<ItemRow> manyRows(int count)
{
    static const char* const stores[] = {"Corner", "Bakery", "Deli"};
    std::vector<ItemRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(row(QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')).toStdString(), stores[i % 3]));
    return rows;
}

} // namespace

class TestReload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory"); }
    void init()
    {
        g_folder.empty();
        MainFormFixture::writeFile(kList, MainFormFixture::listFileBytes(kMine));
    }
    void cleanupTestCase() { g_folder.empty(); }

    void changeOnDiskIsReloaded_data();
    void changeOnDiskIsReloaded();
    void unsavedChangesAreNeverReplaced();
    void fileNotTakenKeepsTheRows_data();
    void fileNotTakenKeepsTheRows();
    void viewIsKept_data();
    void viewIsKept();
    void ownSaveIsNoChange();
    void waitsUntilNothingIsOpen_data();
    void waitsUntilNothingIsOpen();
};

void TestReload::changeOnDiskIsReloaded_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("byActivation"); // else the watch sees it
    for (const char* how : {"document", "rename", "in place"}) {
        QTest::addRow("%s, watched", how) << QString::fromLatin1(how) << false;
        QTest::addRow("%s, activation", how) << QString::fromLatin1(how) << true;
    }
}

void TestReload::changeOnDiskIsReloaded()
{
    QFETCH(QString, how);
    QFETCH(bool, byActivation);
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(f.itemTexts(), texts(kMine));

    theyWrite(how, kTheirs);
    if (byActivation) {
        activate(w);
        QCOMPARE(f.itemTexts(), texts(kTheirs));
    } else {
        QTRY_COMPARE(f.itemTexts(), texts(kTheirs));
    }
    QCOMPARE(w.StatusText(), kReloaded);
    // Their check marks and names, as opened, under the same file name.
    QVERIFY(!w.Items->row(0).checked());
    QVERIFY(w.Items->row(1).checked());
    QVERIFY(w.StoreList.indexOf("Kiosk") >= 0);
    QCOMPARE(w.FileName(), kList);
    QVERIFY(!w.Modified);
    QVERIFY(!w.History->canUndo());

    // The watch follows the file, also when the one watched was renamed over.
    theyWrite(QStringLiteral("in place"), kMine);
    QTRY_COMPARE(f.itemTexts(), texts(kMine));
    // The list is the file's again: Save asks nothing.
    QVERIFY(w.SaveXMLFileExecute());
    QVERIFY(f.dialogs.asked.isEmpty());
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

void TestReload::unsavedChangesAreNeverReplaced()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.List->setFocus();
    QTest::keyClick(w.List, Qt::Key_Down);
    QTest::keyClick(w.List, Qt::Key_Space); // unchecks Milk
    QVERIFY(w.Modified);

    theyWrite(QStringLiteral("rename"), kTheirs);
    letTheWatchSettle();
    activate(w);
    f.idle();
    QCOMPARE(f.itemTexts(), texts(kMine));
    QVERIFY(!w.Items->row(0).checked());
    QVERIFY(w.Modified);
    QVERIFY(!statusTexts(w).contains(kReloaded));
    // The save merges with their version instead: Milk, unchecked here and gone there, is
    // a conflict; cancelled, nothing is written and the window keeps its changes.
    f.dialogs.mergeAnswers << std::nullopt;
    QVERIFY(!w.SaveXMLFileExecute());
    QVERIFY(f.dialogs.asked.isEmpty());
    QCOMPARE(f.dialogs.mergeConflicts.size(), 1);
    QCOMPARE(MainFormFixture::readFile(kList), MainFormFixture::listFileBytes(kTheirs));
    QCOMPARE(f.itemTexts(), texts(kMine));
    QVERIFY(w.Modified);
}

void TestReload::fileNotTakenKeepsTheRows_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    const QString notReloaded = shown(QStringLiteral("./Pantrio.xml changed on disk but was not reloaded (%1); "
                                                     "the window keeps its list."));
    QTest::newRow("damaged") << "damaged"
                             << notReloaded.arg(QStringLiteral("it is damaged: it ends before the list is "
                                                               "complete, or holds text that could not be read"));
    QTest::newRow("not a list") << "not a list" << notReloaded.arg(QStringLiteral("it is not a valid ShoppingList file"));
    QTest::newRow("folder") << "folder" << notReloaded.arg(QStringLiteral("it is a folder, not a file"));
    QTest::newRow("gone") << "gone" << shown(QStringLiteral("./Pantrio.xml is no longer on disk; the window keeps its list."));
}

void TestReload::fileNotTakenKeepsTheRows()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    MainFormFixture f;
    TMainForm& w = *f.form;
    const QString temporary = abs(QStringLiteral(".Pantrio.xml.sync-part"));
    if (what == QLatin1String("damaged") || what == QLatin1String("not a list")) {
        const QByteArray whole = MainFormFixture::listFileBytes(kTheirs);
        MainFormFixture::writeFile(temporary, what == QLatin1String("damaged") ? whole.left(whole.indexOf("Jam"))
                                                                               : QByteArray("<notalist/>"));
        QVERIFY(testsystem::renameOver(temporary, abs(kList)));
    } else {
        QVERIFY(QFile::remove(kList));
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(kList));
    }
    QTRY_COMPARE(w.StatusText(), message);
    QCOMPARE(f.itemTexts(), texts(kMine));
    QVERIFY(!w.Modified);

    // Told once for this state of the file, however often the user comes back.
    w.StatusTimerTimer();
    QVERIFY(w.StatusText().isEmpty());
    activate(w);
    letTheWatchSettle();
    activate(w);
    QVERIFY(!statusTexts(w).contains(message));

    // A list that arrives afterwards is taken.
    if (what == QLatin1String("folder"))
        QVERIFY(QDir().rmdir(kList));
    theyWrite(QStringLiteral("rename"), kTheirs);
    QTRY_COMPARE(f.itemTexts(), texts(kTheirs));
    QCOMPARE(w.StatusText(), kReloaded);
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

void TestReload::viewIsKept_data()
{
    QTest::addColumn<int>("sortKey"); // a column, kShopOrder, or -2 for the file's order
    QTest::addColumn<int>("clicks");  // on the header: twice sorts the other way
    QTest::addColumn<bool>("selectedGone");
    QTest::newRow("file order") << -2 << 0 << false;
    QTest::newRow("by description") << columnIndex(Column::Item) << 1 << false;
    QTest::newRow("by description, descending") << columnIndex(Column::Item) << 2 << false;
    QTest::newRow("by store") << columnIndex(Column::Store) << 1 << false;
    QTest::newRow("shopping order") << kShopOrder << 1 << false;
    QTest::newRow("by description, selected item deleted") << columnIndex(Column::Item) << 1 << true;
}

void TestReload::viewIsKept()
{
    QFETCH(int, sortKey);
    QFETCH(int, clicks);
    QFETCH(bool, selectedGone);
    const std::vector<ItemRow> mine = manyRows(60);
    MainFormFixture::writeFile(kList, MainFormFixture::listFileBytes(mine));
    MainFormFixture f;
    TMainForm& w = *f.form;
    QCOMPARE(w.Items->size(), 60);
    if (sortKey == kShopOrder) {
        QTest::mouseClick(w.btnStoreSort, Qt::LeftButton);
        // The shopping order is saved with the list.
        QVERIFY(w.Modified);
        QVERIFY(w.SaveXMLFileExecute());
    } else {
        for (int i = 0; i < clicks; ++i)
            clickHeader(w, sortKey);
    }
    const int sortColumn = SortColumn;
    const bool sortAscending = SortAscending;
    w.List->setFocus();
    keys(w.List, Qt::Key_Down, 31);
    keys(w.List, Qt::Key_Right, 2);
    const int selected = w.SelectedRow();
    QCOMPARE(selected, 30);
    QCOMPARE(w.EditColumn, columnIndex(Column::Price));
    const std::string item(w.Items->row(selected).cell(Cell::Item));
    w.List->verticalScrollBar()->setValue(w.List->verticalScrollBar()->value() - 3);
    const int top = w.List->verticalScrollBar()->value();
    QVERIFY(top > 0);
    const int widthOfItems = w.List->header()->sectionSize(columnIndex(Column::Item)) + 17;
    w.List->header()->resizeSection(columnIndex(Column::Item), widthOfItems);

    // Theirs: the rows in the other order, one of them changed, one added.
    std::vector<ItemRow> theirs(mine.rbegin(), mine.rend());
    theirs[5] = row("Changed", "Corner");
    theirs.push_back(row("New item", "Bakery"));
    if (selectedGone)
        std::erase_if(theirs, [&](const ItemRow& r) { return r.cell(Cell::Item) == item; });
    theyWrite(QStringLiteral("rename"), theirs);
    QTRY_COMPARE(w.StatusText(), kReloaded);
    QCOMPARE(w.Items->size(), int(theirs.size()));

    const auto& rows = w.Items->rows();
    if (sortKey == -2) {
        QCOMPARE(f.itemTexts(), texts(theirs));
    } else {
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const int c = sortKey == kShopOrder ? ShopOrderCompareRows(rows[i - 1], rows[i], w.ShopOrderAscending)
                                                : ColumnCompareRows(rows[i - 1], rows[i], sortKey, clicks == 1);
            QVERIFY2(c <= 0, qPrintable(QStringLiteral("rows %1 and %2 out of order").arg(i - 1).arg(i)));
        }
    }
    // The sort was the view's, not a change: no step, nothing to save, the directions kept.
    QVERIFY(!w.Modified);
    QVERIFY(!w.History->canUndo());
    QCOMPARE(SortColumn, sortColumn);
    QCOMPARE(SortAscending, sortAscending);
    if (selectedGone)
        QCOMPARE(w.SelectedRow(), selected);
    else
        QCOMPARE(w.Items->row(w.SelectedRow()).cell(Cell::Item), std::string_view(item));
    QCOMPARE(w.List->currentIndex().column(), columnIndex(Column::Price));
    QCOMPARE(w.EditColumn, columnIndex(Column::Price));
    QCOMPARE(w.List->verticalScrollBar()->value(), top);
    QCOMPARE(w.List->header()->sectionSize(columnIndex(Column::Item)), widthOfItems);
}

void TestReload::ownSaveIsNoChange()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    w.List->setFocus();
    QTest::keyClick(w.List, Qt::Key_Down);
    QTest::keyClick(w.List, Qt::Key_Space);
    command(w, "SaveShoppingList1")->trigger();
    QVERIFY(!w.Modified);
    QVERIFY(statusTexts(w).contains(shown(QStringLiteral("Saved list to ./Pantrio.xml"))));
    letTheWatchSettle();
    activate(w);
    f.idle();
    // A reload would have started the history afresh.
    QVERIFY(w.History->canUndo());
    QVERIFY(!statusTexts(w).contains(kReloaded));
    QVERIFY(f.dialogs.asked.isEmpty());
}

void TestReload::waitsUntilNothingIsOpen_data()
{
    QTest::addColumn<QString>("open");
    QTest::newRow("cell editor") << "cell editor";
    QTest::newRow("dialog") << "dialog";
}

void TestReload::waitsUntilNothingIsOpen()
{
    QFETCH(QString, open);
    MainFormFixture f;
    TMainForm& w = *f.form;
    QDialog dialog(&w);
    w.List->setFocus();
    QTest::keyClick(w.List, Qt::Key_Down);
    if (open == QLatin1String("cell editor")) {
        QTest::keyClick(w.List, Qt::Key_F2);
        QVERIFY(cellEditor(w));
    } else {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
    }

    theyWrite(QStringLiteral("rename"), kTheirs);
    letTheWatchSettle();
    activate(w);
    f.idle();
    QCOMPARE(f.itemTexts(), texts(kMine));

    if (open == QLatin1String("cell editor")) {
        QTest::keyClick(cellEditor(w), Qt::Key_Escape);
        QVERIFY(!cellEditor(w));
    } else {
        dialog.close();
    }
    // The next idle moment takes it.
    f.idle();
    QCOMPARE(f.itemTexts(), texts(kTheirs));
    QCOMPARE(w.StatusText(), kReloaded);
}

QTEST_MAIN(TestReload)
#include "tst_reload.moc"
