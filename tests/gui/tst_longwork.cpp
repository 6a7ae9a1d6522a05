// Long operations on a large list keep the window alive: a timer (as painting and the status
// line's own timer do) fires while they run, and they still give the right result. What
// is asserted is that the window went on while the work did, however fast the machine:
// every pump of the work processes events here.

#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/listformat/ListFile.h"
#include "platform/EventPump.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QUndoStack>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

namespace {

// Enough rows for every operation to work through its loops: about half checked,
// descriptions all different, a handful of stores and aisles.
constexpr int kRows = 20000;

// Builds the same rows on each call, so the expected values in the test can be worked out from the
// index formulas. Changing a multiplier or a word's position changes which row or store those
// checks must name.
std::vector<ItemRow> manyRows(int count)
{
    static const char* const kWords[] = {"Milk", "Bread", "Olives", "Coffee", "Eggs", "Butter", "Cheese", "Apples"};
    static const char* const kStores[] = {"Market", "Deli", "Bakery", "Corner Shop", "Butcher"};
    std::vector<ItemRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // 7919 shares no factor with the 20000 rows, so the trailing number takes each value from
        // 0 to 19999 once and no two descriptions are equal. For i = 3 it is 23757 % 20000 = 3757.
        // The product is widened to long long so that a much larger count would not overflow int.
        const std::string item = std::string(kWords[(i * 7) % 8]) + " " + kWords[(i / 8) % 8] + " " +
                                 std::to_string((static_cast<long long>(i) * 7919) % count);
        const std::string aisle = std::to_string(1 + i % 17);
        rows.emplace_back(i % 2 == 0, true,
                          ItemRow::Cells{"2", item, "1.25", "2.50", kStores[(i * 3) % 5], aisle, i % 3 ? "" : "note"});
    }
    return rows;
}

// A new value needs a data row and a case in both switches of the test, the one that runs the
// operation and the one that checks its result. Some values also need setup before the timer
// starts.
enum class Operation { HeaderSort, ShoppingOrder, RefreshOnReportPage, FirstReportSwitch, CheckAllOnReportPage,
                       FirstTypeAhead, OpenList, PasteRows };

// Compares neighbours by the locale's collation, not by bytes. Equal neighbours pass, and so does
// a list of no rows or one row.
bool inDescriptionOrder(const TMainForm& w)
{
    for (int i = 1; i < w.Items->size(); ++i)
        if (platform::Locale::current().compare(toQString(w.Items->row(i - 1).cell(Cell::Item)),
                                                toQString(w.Items->row(i).cell(Cell::Item))) > 0)
            return false;
    return true;
}

} // namespace

// Lets QTest carry the enum in a data column. It has to stand at global scope, so it comes after
// the unnamed namespace is closed.
Q_DECLARE_METATYPE(Operation)

class TestLongWork : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each data row, so every operation starts with the zero slice.
    void init()
    {
        platform::LongWork::setSliceForTesting(0);
    }
    // Runs after each data row even when a check failed, so the slice setting does not leak into
    // the next one. The folder is emptied only if it is the test's own, as the current directory
    // could otherwise hold other files.
    void cleanup()
    {
        platform::LongWork::setSliceForTesting(-1);
        if (InOwnTestFolder())
            emptyFolder(QDir::currentPath());
    }

    // Column names and types must match the QFETCH lines of the test.
    void timersRunWhileLongWorkGoesOn_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("count");
        QTest::newRow("header sort") << Operation::HeaderSort << kRows;
        QTest::newRow("View Shopping Order") << Operation::ShoppingOrder << kRows;
        QTest::newRow("F5 on the report page") << Operation::RefreshOnReportPage << kRows;
        QTest::newRow("first switch to the report page") << Operation::FirstReportSwitch << kRows;
        QTest::newRow("Check All on the report page") << Operation::CheckAllOnReportPage << kRows;
        QTest::newRow("first type-ahead") << Operation::FirstTypeAhead << kRows;
        QTest::newRow("opening a list") << Operation::OpenList << kRows;
        QTest::newRow("pasting as many rows") << Operation::PasteRows << kRows;
    }
    void timersRunWhileLongWorkGoesOn()
    {
        QFETCH(Operation, operation);
        QFETCH(int, count);
        MainFormFixture f;
        TMainForm& w = *f.form;
        const std::vector<ItemRow> rows = manyRows(count);
        // The clipboard is filled before the timer starts, so building the text is not measured.
        // Cells are joined by tabs and each row ends in a newline; the generated cells hold
        // neither character. The check mark is not part of the text.
        if (operation == Operation::PasteRows) {
            QString table;
            for (const ItemRow& r : rows) {
                QStringList cells;
                for (const Cell c : kCells)
                    cells << toQString(r.cell(c));
                table += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
            }
            QGuiApplication::clipboard()->setText(table);
        }
        if (operation == Operation::OpenList)
            MainFormFixture::writeFile(QStringLiteral("big.xml"), QByteArray::fromStdString(listfile::listFileText(rows)));
        w.Items->setRows(rows);
        w.RefreshPending = true;
        // These two operations act on a report page already showing. Switching now and idling lets
        // the first refresh finish outside the measured stretch; FirstReportSwitch leaves the
        // switch for later because that refresh is what it measures.
        if (operation == Operation::RefreshOnReportPage || operation == Operation::CheckAllOnReportPage)
            w.PageControl->setCurrentWidget(w.tsReport);
        f.idle();

        // Due whenever events are processed.
        int fired = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&fired] { ++fired; });
        ticker.start();
        // The pump counter runs on from earlier work, so only the difference from this reading
        // belongs to the operation.
        const std::uint64_t pumpsBefore = platform::LongWork::pumps();
        switch (operation) {
        case Operation::HeaderSort:
            w.ListColumnClick(columnIndex(Column::Item));
            break;
        case Operation::ShoppingOrder:
            command(w, "StoreAisleSort")->trigger();
            break;
        case Operation::RefreshOnReportPage:
            command(w, "CreateShoppingList")->trigger();
            break;
        case Operation::FirstReportSwitch:
            w.PageControl->setCurrentWidget(w.tsReport);
            break;
        case Operation::CheckAllOnReportPage:
            command(w, "SelectAll")->trigger();
            // Idling before the ticker stops keeps whatever the command leaves to the event loop
            // inside the measured stretch, and done before the report is checked.
            f.idle();
            break;
        case Operation::FirstTypeAhead:
            w.List->setFocus();
            QTest::keyClick(w.List, Qt::Key_O);
            break;
        case Operation::OpenList:
            QVERIFY(w.ReadListFile(QStringLiteral("big.xml")));
            break;
        case Operation::PasteRows:
            command(w, "PasteRows")->trigger();
            break;
        }
        ticker.stop();
        const std::uint64_t pumps = platform::LongWork::pumps() - pumpsBefore;
        // Checked before the timer count, so a failure tells work that hardly pumped from pumps
        // that let no timer fire.
        QVERIFY2(pumps >= 2, qPrintable(QStringLiteral("the work pumped %1 times").arg(pumps)));
        QVERIFY2(fired > 0, qPrintable(QStringLiteral("no timer fired in %1 pumps").arg(pumps)));

        // And the work was done.
        switch (operation) {
        case Operation::HeaderSort:
            QVERIFY(inDescriptionOrder(w));
            break;
        case Operation::ShoppingOrder:
            // The five stores sort as Bakery, Butcher, Corner Shop, Deli, Market, so the two ends
            // of the list show the direction of the sort.
            QCOMPARE(toQString(w.Items->row(0).cell(Cell::Store)), QStringLiteral("Bakery"));
            QCOMPARE(toQString(w.Items->row(count - 1).cell(Cell::Store)), QStringLiteral("Market"));
            break;
        case Operation::RefreshOnReportPage:
            // The page's first showing refreshed in ascending order; F5 reverses it.
            QCOMPARE(toQString(w.Items->row(0).cell(Cell::Store)), QStringLiteral("Market"));
            QCOMPARE(toQString(w.Items->row(count - 1).cell(Cell::Store)), QStringLiteral("Bakery"));
            QVERIFY(w.rpt->toPlainText().startsWith(QStringLiteral("Store: Market\n")));
            break;
        case Operation::FirstReportSwitch:
        case Operation::CheckAllOnReportPage:
            // Each checked row gives one blank to fill in: 10000 at first, as even indexes are
            // checked, and 20000 after Check All. The half is exact only for an even count; 5 rows
            // would have 3 checked, not 2.
            QVERIFY(w.rpt->toPlainText().count(QStringLiteral(" ____ ")) ==
                    (operation == Operation::FirstReportSwitch ? count / 2 : count));
            break;
        // The first word has index (i * 7) % 8, which gives 0, 7, 6, 5, 4, 3 for rows 0 to 5 and
        // 2, Olives, for row 6. No other word begins with "O".
        case Operation::FirstTypeAhead:
            QCOMPARE(w.SelectedRow(), 6); // the first row whose description begins with "O"
            QVERIFY(toQString(w.Items->row(6).cell(Cell::Item)).startsWith(QStringLiteral("Olives")));
            break;
        case Operation::OpenList:
            QCOMPARE(w.Items->size(), count);
            break;
        case Operation::PasteRows:
            // After the rows already there, checked, in one step.
            QCOMPARE(w.Items->size(), 2 * count);
            QCOMPARE(toQString(w.Items->row(count + 1).cell(Cell::Item)), toQString(w.Items->row(1).cell(Cell::Item)));
            // Row 1 of the source is unchecked, so its pasted copy shows that the mark comes from
            // pasting.
            QVERIFY(w.Items->row(count + 1).checked());
            QCOMPARE(w.History->count(), 1);
            break;
        }
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"
