// The list as a document, without a window: what reading a file makes of the list and
// what it remembers about the file, what a save changes and what a failed one leaves, the
// questions a save over a file must ask, the history's saved point and sort steps, and the
// amount spent.
#include "core/document/ShoppingList.h"
#include "FileBytes.h"

#include "FailDevice.h"
#include "ShownName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>
#include <string>

namespace {

const MoneySeparators kSeps{",", "."};

ItemRow makeRow(bool checked, const std::string& qty, const std::string& item, const std::string& price,
                const std::string& store = {}, const std::string& aisle = {})
{
    return ItemRow(checked, false, ItemRow::Cells{qty, item, price, "", store, aisle, ""});
}

std::vector<ItemRow> threeRows()
{
    return {makeRow(true, "2", "Milk", "1.25", "Dairy Barn", "1"), makeRow(false, "1", "Bread", "2.00", "Bakery", "2"),
            makeRow(true, "3", "Eggs", "0.50", "Dairy Barn", "1")};
}

// The list file of `rows` as the program writes it.
QByteArray listText(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

// Opens the file at `path` as the window does: load, then adopt.
ShoppingList::Loaded openInto(ShoppingList& list, const QString& path)
{
    ShoppingList::Loaded loaded = list.load(path, kSeps);
    if (loaded.ok()) {
        ShoppingList::Loaded copy = loaded;
        list.adopt(std::move(copy), path, path);
    }
    return loaded;
}

using Kind = ShoppingList::OverwriteQuestion::Kind;
using Status = ShoppingList::Loaded::Status;

} // namespace

class TestShoppingList : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("list.xml"));
        QFile::remove(path_);
        QFile::remove(QStringLiteral("Stores.txt"));
        QFile::remove(QStringLiteral("Aisles.txt"));
    }

    void loadGivesRowsAmountsAndNames()
    {
        QVERIFY(writeBytes(path_, listText(threeRows())));
        ShoppingList list;
        list.modified = true;
        const ShoppingList::Loaded loaded = openInto(list, path_);
        QCOMPARE(loaded.status, Status::Ok);
        QCOMPARE(list.items().size(), 3);
        QCOMPARE(list.items().row(0).cell(Cell::Amount), std::string_view("2.50"));
        QCOMPARE(list.items().row(2).cell(Cell::Amount), std::string_view("1.50"));
        QCOMPARE(list.stores().count(), 2);
        QCOMPARE(list.aisles().count(), 2);
        // The widest description is "Bread" (row 1); the widest store "Dairy Barn" (row 0).
        QCOMPARE(loaded.widestRows[cellIndex(Cell::Item)], 1);
        QCOMPARE(loaded.widestRows[cellIndex(Cell::Store)], 0);
        QVERIFY(!list.modified);
        QVERIFY(list.refreshPending);
        QVERIFY(!list.history().canUndo());
        QCOMPARE(list.fileName(), shownPath(path_));
        QCOMPARE(list.listPath(), path_);
        QCOMPARE(list.amountSpent(kSeps, false), 4.0);
        QCOMPARE(list.overwriteQuestion(path_).kind, Kind::None);
    }

    // A file that is not taken leaves the list as it was, and what it was is remembered for
    // the question a save over it asks.
    void refusedFilesLeaveTheListAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("question");

        QTest::newRow("missing") << QByteArray() << false << int(Status::Missing) << int(Kind::None);
        QTest::newRow("folder") << QByteArray() << true << int(Status::NotRegular) << int(Kind::None);
        QTest::newRow("not a list") << QByteArray("<Recipes><Recipe/></Recipes>") << false << int(Status::NotList)
                                    << int(Kind::Unread);
        QTest::newRow("plain text") << QByteArray("milk, bread\n") << false << int(Status::NotList)
                                    << int(Kind::Unread);
    }
    void refusedFilesLeaveTheListAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, folder);
        QFETCH(int, status);
        QFETCH(int, question);
        if (folder)
            QVERIFY(QDir().mkpath(path_));
        else if (!bytes.isEmpty())
            QVERIFY(writeBytes(path_, bytes));

        ShoppingList list;
        list.items().setRows(threeRows());
        list.modified = true;
        const ShoppingList::Loaded loaded = list.load(path_, kSeps);
        QCOMPARE(int(loaded.status), status);
        QCOMPARE(list.items().size(), 3);
        QVERIFY(list.modified);
        const ShoppingList::OverwriteQuestion q = list.overwriteQuestion(path_);
        QCOMPARE(int(q.kind), question);
        if (q.kind == Kind::Unread)
            QCOMPARE(q.refusal, ShoppingList::Refusal::NotList);
        if (folder)
            QVERIFY(QDir().rmdir(path_));
    }

    // What the list knows about its file decides what a save over it asks.
    void overwriteQuestions_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("changeOnDisk");
        QTest::addColumn<int>("question");

        const QByteArray whole = listText(threeRows());
        QTest::newRow("as read") << whole << false << int(Kind::None);
        QTest::newRow("changed on disk") << whole << true << int(Kind::Changed);
        QTest::newRow("damaged") << whole.left(whole.size() - 40) << false << int(Kind::Damaged);
        QTest::newRow("damaged, then changed") << whole.left(whole.size() - 40) << true << int(Kind::Changed);
        QByteArray badPrice = whole;
        badPrice.replace("<Price>2.00</Price>", "<Price>cheap</Price>");
        QTest::newRow("unread price") << badPrice << false << int(Kind::UnreadPrices);
    }
    void overwriteQuestions()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, changeOnDisk);
        QFETCH(int, question);
        QVERIFY(writeBytes(path_, bytes));
        ShoppingList list;
        QVERIFY(openInto(list, path_).ok());
        if (changeOnDisk)
            QVERIFY(writeBytes(path_, bytes + "\r\n"));
        QCOMPARE(int(list.overwriteQuestion(path_).kind), question);
        // Once the list has written its file, the file holds what the list shows.
        QVERIFY(list.write(path_, false).ok());
        QCOMPARE(list.overwriteQuestion(path_).kind, Kind::None);
    }

    void saveWritesTheListAndItsNames()
    {
        ShoppingList list;
        list.items().setRows(threeRows());
        list.stores().add("Dairy Barn");
        list.aisles().add("1");
        list.modified = true;
        list.record(new RowPresenceStep(list.items(), stepText(StepName::AddItem), 0, list.items().row(0), true));
        const ShoppingList::Written written = list.write(path_, false);
        QVERIFY(written.ok());
        QVERIFY(written.nameFileProblems.isEmpty());
        QCOMPARE(readAll(path_), listText(threeRows()));
        QCOMPARE(readAll(QStringLiteral("Stores.txt")), QByteArray("Dairy Barn\r\n"));
        QVERIFY(!list.modified);
        QVERIFY(list.history().isClean());
        QCOMPARE(list.overwriteQuestion(path_).kind, Kind::None);
    }

    // Saving the checked items to another file leaves the list bound to its own.
    void savingCheckedRowsElsewhereChangesNothingOfTheList()
    {
        QVERIFY(writeBytes(path_, listText(threeRows())));
        ShoppingList list;
        QVERIFY(openInto(list, path_).ok());
        list.items().setChecked(1, true);
        list.modified = true;
        const QString other = dir_.filePath(QStringLiteral("checked.xml"));
        QVERIFY(list.write(other, true).ok());
        QVERIFY(list.modified);
        QVERIFY(!list.history().isClean() || list.history().count() == 0);
        QCOMPARE(list.fileName(), shownPath(path_));
        const QByteArray checked = readAll(other);
        QCOMPARE(checked, QByteArray::fromStdString(listfile::listFileText(list.items().rows(), true)));
        QCOMPARE(checked.count("<Purchase>"), 3);
        // The list's own file did not change, and the list knows it.
        QCOMPARE(list.overwriteQuestion(path_).kind, Kind::None);
    }

    // A save that fails part way leaves the old file as it was, and the list still unsaved.
    void failedSaveLosesNothing_data()
    {
        QTest::addColumn<qint64>("failAfter");
        QTest::newRow("at once") << qint64(0);
        QTest::newRow("in the head") << qint64(100);
        QTest::newRow("in the rows") << qint64(1000);
    }
    void failedSaveLosesNothing()
    {
        QFETCH(qint64, failAfter);
        const QByteArray before = listText({makeRow(false, "1", "Old", "1.00")});
        QVERIFY(writeBytes(path_, before));
        ShoppingList list;
        QVERIFY(openInto(list, path_).ok());
        std::vector<ItemRow> rows = threeRows();
        for (int i = 0; i < 20; ++i)
            rows.push_back(makeRow(true, "1", "Filler " + std::to_string(i), "1.00"));
        list.items().setRows(rows);
        list.modified = true;

        ShoppingList::setDeviceWrapperForTesting([failAfter](QIODevice& file) {
            return std::make_unique<FailDevice>(file, failAfter);
        });
        const ShoppingList::Written written = list.write(path_, false);
        ShoppingList::setDeviceWrapperForTesting({});

        QVERIFY(!written.ok());
        QCOMPARE(written.reason, QStringLiteral("No space left on device"));
        QVERIFY(!written.touched);
        QCOMPARE(readAll(path_), before);
        QVERIFY(list.modified);
        QCOMPARE(list.items().size(), 23);
        // Nothing was left beside the file either.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral(".list.xml.*")}, QDir::Files | QDir::Hidden), QStringList());
        // The next save, with room again, writes it all.
        QVERIFY(list.write(path_, false).ok());
        QCOMPARE(readAll(path_), QByteArray::fromStdString(listfile::listFileText(list.items().rows())));
    }

    // Back at the saved point the list counts as unchanged, also across steps that change
    // nothing saved; the flags a step raised come back with it.
    void historyKnowsTheSavedPoint()
    {
        ShoppingList list;
        list.items().setRows(threeRows());
        list.clearHistory();
        list.markSaved();

        ItemRow before = list.items().row(1);
        list.items().setChecked(1, true);
        list.record(new RowChangeStep(list.items(), stepText(StepName::CheckItem), StepFlags{}, 1, before,
                                      list.items().row(1)));
        list.modified = true;
        list.reportStale = false;
        list.refreshPending = false;

        QVERIFY(list.moveInHistory(true));
        QVERIFY(!list.modified);
        QVERIFY(list.reportStale);
        QVERIFY(list.refreshPending);
        QVERIFY(!list.items().row(1).checked());
        QVERIFY(list.moveInHistory(false));
        QVERIFY(list.modified);
        QVERIFY(list.items().row(1).checked());
        QVERIFY(!list.moveInHistory(false)); // nothing left to redo
    }

    // However many reorders a sort makes, it is one step; undone, the rows and the sort
    // directions are back; a sort that moved nothing is no step.
    void sortStepsComposeReorders()
    {
        ShoppingList list;
        list.items().setRows(threeRows());
        list.clearHistory();
        const std::vector<ItemRow> original = list.items().rows();

        SortColumn = 2;
        SortAscending = true;
        list.beginSortStep();
        list.items().reorder({2, 0, 1});
        list.beginSortStep(); // nested: still the same step
        list.items().reorder({1, 0, 2});
        list.endSortStep(QStringLiteral("inner"), StepFlags{});
        SortColumn = 3;
        SortAscending = false;
        list.endSortStep(stepText(StepName::SortByColumn, 2), StepFlags{false, false, false});
        QCOMPARE(list.history().count(), 1);
        QVERIFY(list.items().rows() != original);

        QVERIFY(list.moveInHistory(true));
        QVERIFY(list.items().rows() == original);
        QCOMPARE(SortColumn, 2);
        QVERIFY(SortAscending);
        QVERIFY(list.moveInHistory(false));
        QCOMPARE(SortColumn, 3);
        QVERIFY(!SortAscending);

        list.beginSortStep();
        list.items().reorder({0, 1, 2});
        list.endSortStep(QStringLiteral("nothing"), StepFlags{});
        QCOMPARE(list.history().count(), 1);
    }

    void amountSpentCountsCheckedRows_data()
    {
        QTest::addColumn<bool>("changeToOne");
        QTest::addColumn<double>("sum");
        QTest::addColumn<QString>("qtyAfter");
        QTest::newRow("as they are") << false << 4.0 << QStringLiteral("0");
        QTest::newRow("quantity 0 becomes 1") << true << 4.75 << QStringLiteral("1");
    }
    void amountSpentCountsCheckedRows()
    {
        QFETCH(bool, changeToOne);
        QFETCH(double, sum);
        QFETCH(QString, qtyAfter);
        ShoppingList list;
        std::vector<ItemRow> rows = threeRows();
        rows.push_back(makeRow(true, "0", "Jam", "0.75"));
        rows.push_back(makeRow(false, "0", "Tea", "9.00")); // unchecked: neither asked about nor counted
        list.items().setRows(rows);
        for (int i = 0; i < list.items().size(); ++i) {
            const ItemRow& row = list.items().row(i);
            list.setAmount(i, ComputeRowAmount(row.cell(Cell::Qty), row.cell(Cell::Price), kSeps));
        }
        QVERIFY(list.checkedRowWithoutQuantity());
        bool without = false;
        QCOMPARE(list.amountSpent(kSeps, false, {}, &without), 4.0); // changes nothing
        QVERIFY(without);
        int pumps = 0;
        QCOMPARE(list.amountSpent(kSeps, changeToOne, [&pumps] { ++pumps; }), sum);
        QVERIFY(pumps >= list.items().size());
        QCOMPARE(QString::fromStdString(std::string(list.items().row(3).cell(Cell::Qty))), qtyAfter);
        QCOMPARE(list.items().row(4).cell(Cell::Qty), std::string_view("0"));
        QCOMPARE(list.checkedRowWithoutQuantity(), !changeToOne);
    }

    // The list read again from its own file after another document saved there: the same
    // file, the other's rows, a fresh history, and the file's new stamp.
    void reloadKeepsTheFileAndStartsAfresh()
    {
        QVERIFY(writeBytes(path_, listText(threeRows())));
        ShoppingList mine;
        QVERIFY(openInto(mine, path_).ok());
        mine.setAllChecked(true);
        QVERIFY(mine.write(path_, false).ok());
        QCOMPARE(mine.watchedPath(), path_);
        QVERIFY(!mine.changedOnDisk(platform::stampOf(path_)));

        ShoppingList theirs;
        QVERIFY(openInto(theirs, path_).ok());
        theirs.removeRow(0);
        QVERIFY(theirs.write(path_, false).ok());
        QVERIFY(mine.changedOnDisk(platform::stampOf(path_)));
        QCOMPARE(mine.overwriteQuestion(path_).kind, Kind::Changed);

        ShoppingList::Loaded loaded = mine.load(path_, kSeps);
        QVERIFY(loaded.ok());
        mine.reportStale = false;
        mine.reload(std::move(loaded));
        QCOMPARE(mine.items().size(), 2);
        QCOMPARE(mine.items().row(0).cell(Cell::Item), std::string_view("Bread"));
        QCOMPARE(mine.fileName(), shownPath(path_));
        QCOMPARE(mine.watchedPath(), path_);
        QVERIFY(!mine.modified);
        QVERIFY(mine.reportStale);
        QVERIFY(mine.refreshPending);
        QVERIFY(!mine.history().canUndo());
        // A later save merges from the rows read now.
        QVERIFY(mine.base());
        QCOMPARE(*mine.base(), mine.items().rows());
        QVERIFY(!mine.changedOnDisk(platform::stampOf(path_)));
        QCOMPARE(mine.overwriteQuestion(path_).kind, Kind::None);

        // A new list is no file's content, whatever name it keeps.
        mine.clear();
        QVERIFY(mine.watchedPath().isEmpty());
    }

    // The base a save merges from: the rows as last read or saved whole, not as a save of
    // the checked rows elsewhere left them, and none once the list is new.
    void baseIsTheListAsLastReadOrSaved()
    {
        QVERIFY(writeBytes(path_, listText(threeRows())));
        ShoppingList list;
        QVERIFY(!list.base());
        QVERIFY(openInto(list, path_).ok());
        const std::vector<ItemRow> opened = list.items().rows();
        QVERIFY(list.base());
        QCOMPARE(*list.base(), opened);

        const ItemRow before = list.items().row(1);
        list.items().setCell(1, Cell::Notes, "changed");
        QVERIFY(list.changeRow(1, before, StepName::EditItem));
        QCOMPARE(*list.base(), opened);
        QVERIFY(list.write(dir_.filePath(QStringLiteral("checked.xml")), true).ok());
        QCOMPARE(*list.base(), opened);

        QVERIFY(list.write(path_, false).ok());
        QCOMPARE(*list.base(), list.items().rows());
        QCOMPARE(list.base()->at(1).cell(Cell::Notes), std::string_view("changed"));

        list.clear();
        QVERIFY(!list.base());
    }

    // A base costs a copy of the rows: a list above 100,000 rows keeps none, and so is
    // never merged.
    void noBaseForHugeLists_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("kept");
        QTest::newRow("100,000 rows") << 100000 << true;
        QTest::newRow("100,001 rows") << 100001 << false;
    }
    void noBaseForHugeLists()
    {
        QFETCH(int, rows);
        QFETCH(bool, kept);
        ShoppingList list;
        list.items().setRows(std::vector<ItemRow>(static_cast<std::size_t>(rows), makeRow(true, "1", "Salt", "0.50")));
        list.modified = true;
        QVERIFY(list.write(path_, false).ok());
        QCOMPARE(list.base() != nullptr, kept);
        // Opened, the same.
        ShoppingList reopened;
        QVERIFY(openInto(reopened, path_).ok());
        QCOMPARE(reopened.base() != nullptr, kept);
        // Changed on both sides, only the list with a base merges.
        reopened.modified = true;
        QTest::qWait(5);
        QVERIFY(writeBytes(path_, listText(threeRows())));
        QCOMPARE(reopened.mergesOnSave(path_), kept);
    }

    // Save merges only over the list's own file, changed on disk since, while the list
    // holds unsaved changes; reading the file for the merge leaves the questions as they
    // were when it is no list.
    void mergesOnlyOverItsOwnChangedFile()
    {
        QVERIFY(writeBytes(path_, listText(threeRows())));
        ShoppingList list;
        QVERIFY(openInto(list, path_).ok());
        list.modified = true;
        QVERIFY(!list.mergesOnSave(path_)); // not changed on disk
        QTest::qWait(5);
        QVERIFY(writeBytes(path_, QByteArray("<notalist/>")));
        QVERIFY(list.mergesOnSave(path_));
        QVERIFY(!list.mergesOnSave(dir_.filePath(QStringLiteral("other.xml"))));
        list.modified = false;
        QVERIFY(!list.mergesOnSave(path_));
        list.modified = true;

        const ShoppingList::Loaded read = list.loadForMerge(path_, kSeps);
        QCOMPARE(read.status, Status::NotList);
        QCOMPARE(list.overwriteQuestion(path_).kind, Kind::Changed);
        QVERIFY(list.mergesOnSave(path_));
    }

    // A merge replaces the rows as one step, which one undo takes back.
    void replacingTheRowsIsOneStep()
    {
        ShoppingList list;
        list.items().setRows(threeRows());
        list.clearHistory();
        std::vector<ItemRow> merged = threeRows();
        merged.push_back(makeRow(true, "1", "Tea", "3.00"));
        merged.erase(merged.begin());
        list.replaceRows(merged, StepName::MergeFromFile);
        QCOMPARE(list.items().rows(), merged);
        QVERIFY(list.modified);
        QCOMPARE(list.history().count(), 1);
        QCOMPARE(list.history().undoText(), QStringLiteral("Merge Changes from the File"));
        QVERIFY(list.moveInHistory(true));
        QCOMPARE(list.items().rows(), threeRows());
        QVERIFY(list.moveInHistory(false));
        QCOMPARE(list.items().rows(), merged);
    }

    void clearStartsAfresh()
    {
        ShoppingList list;
        list.items().setRows(threeRows());
        list.record(new RowPresenceStep(list.items(), stepText(StepName::AddItem), 0, list.items().row(0), true));
        list.reportStale = false;
        list.clear();
        QCOMPARE(list.items().size(), 0);
        QVERIFY(!list.history().canUndo());
        QVERIFY(list.reportStale);
        QVERIFY(list.refreshPending);
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

QTEST_GUILESS_MAIN(TestShoppingList)
#include "tst_shoppinglist.moc"
