// Row orders (header sort, shopping order) and the quick search's look-up, without a window.

#include "core/rows/Compare.h"
#include "core/rows/ItemModel.h"
#include "core/rows/ItemSearch.h"
#include "platform/Locale.h"
#include "platform/Text.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {
ItemRow row(bool checked, const std::string& qty, const std::string& item, const std::string& price,
            const std::string& store = {}, const std::string& aisle = {})
{
    return ItemRow(checked, true, {qty, item, price, "0.00", store, aisle, ""});
}

int sign(int v) { return (v > 0) - (v < 0); }

// Texts where sorting by keys could part from the pairwise comparison.
std::vector<ItemRow> tricky()
{
    const char* const texts[][3] = {
        {"bread", " bakery ", "2"},  {"Bread", "Bakery", "2"},     {"bread", "BAKERY", " 2"},
        {"", "\tDeli\r", "1"},        {"\x01", "Deli", "1"},        {"a\x01b", "AB", "C"},
        {"ab", "A", "BC"},           {"Caf\xC3\xA9", "\x01", ""},   {"CAF\xC3\x89", "", "\x01"},
        {"cafe", "", ""},            {"Stra\xC3\x9F" "e", "Stra\xC3\x9F" "e", "1"}, {"STRASSE", "STRASSE", "1"},
        {"10", "i", "1"},            {"9", "I", "1"},             {"\xC4\xB0", "\xC4\xB1", "1"},
        {"\xEF\xBF\xBD", "\xF0\x9F\x98\x80", "2"}, {"\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "2"},
        {"Milk", "Corner Shop", "10"}, {"milk", "CornerShop", "9"}, {" Milk", "corner shop", "10"},
        {"Milk ", "Market", ""},     {"bread", "Market", "\x7F"},   {"Z\xC3\xB6", "market", ""},
        // The same letters with combining marks in and out of canonical order, and composed.
        {"a\xCC\xA3\xCC\x82", "Cafe\xCC\x81", "1"}, {"a\xCC\x82\xCC\xA3", "Caf\xC3\xA9", "1"},
        {"\xE1\xBA\xAD", "CAFE\xCC\x81", "1"},
    };
    std::vector<ItemRow> rows;
    int n = 0;
    for (const auto& t : texts) {
        const std::string qty = n % 4 == 0 ? "" : std::to_string(n % 3 == 0 ? 10 : n % 11);
        const std::string notes = n % 5 == 0 ? std::string() : std::string(t[0]).substr(0, 2);
        rows.emplace_back(n % 2 == 0, true, ItemRow::Cells{qty, t[0], n % 3 ? "1.00" : "1,250.00", t[0], t[1], t[2], notes});
        ++n;
    }
    return rows;
}

// The order of a stable sort with the pairwise comparison.
std::vector<int> pairwiseOrder(const std::vector<ItemRow>& rows, int column, bool ascending)
{
    std::vector<int> expected(rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const ItemRow& ra = rows[static_cast<std::size_t>(a)];
        const ItemRow& rb = rows[static_cast<std::size_t>(b)];
        return (column == kShopOrder ? ShopOrderCompareRows(ra, rb, ascending)
                                     : ColumnCompareRows(ra, rb, column, ascending)) < 0;
    });
    return expected;
}

// A small list with ties in every column, so that stability shows.
std::vector<ItemRow> sample()
{
    return {row(false, "9", "Milk", "99.00", "Bakery", "2"),    row(true, "10", "bread", "1,250.00", "Deli", "1"),
            row(false, "10", "Bread", "5.00", " bakery ", "2"), row(true, "9", "Milk", "0.50", "Deli", "10"),
            row(false, "1", "apples", "99.00", "Market", ""),   row(true, "", "Apples", "", "", "3"),
            row(false, "10", "Milk", "5.00", "BAKERY", "1")};
}
} // namespace

class TestCompare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void columnCompare_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<ItemRow>("a");
        QTest::addColumn<ItemRow>("b");
        QTest::addColumn<int>("expected");
        const ItemRow checked = row(true, "1", "x", "");
        const ItemRow unchecked = row(false, "1", "x", "");
        QTest::newRow("checked first, ascending") << 0 << true << checked << unchecked << -1;
        QTest::newRow("checked first, descending too") << 0 << false << checked << unchecked << -1;
        QTest::newRow("unchecked after checked") << 0 << false << unchecked << checked << 1;
        QTest::newRow("same check state ties") << 0 << true << checked << checked << 0;
        QTest::newRow("qty as text: 10 before 9") << 1 << true << row(false, "10", "", "") << row(false, "9", "", "") << -1;
        QTest::newRow("qty descending: 9 before 10") << 1 << false << row(false, "10", "", "") << row(false, "9", "", "") << 1;
        QTest::newRow("price as text: 1,250.00 before 99.00")
            << 3 << true << row(false, "", "", "1,250.00") << row(false, "", "", "99.00") << -1;
        QTest::newRow("case counts") << 2 << true << row(false, "", "milk", "") << row(false, "", "Milk", "") << -1;
        QTest::newRow("equal texts tie") << 2 << false << row(false, "", "Milk", "") << row(false, "", "Milk", "") << 0;
        QTest::newRow("locale order, not byte order")
            << 2 << true << row(false, "", "apple", "") << row(false, "", "Banana", "") << -1;
    }
    void columnCompare()
    {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(ItemRow, a);
        QFETCH(ItemRow, b);
        QFETCH(int, expected);
        QCOMPARE(sign(ColumnCompareRows(a, b, column, ascending)), expected);
    }

    void shopOrderCompare_data()
    {
        QTest::addColumn<ItemRow>("a");
        QTest::addColumn<ItemRow>("b");
        QTest::addColumn<int>("ascending");
        QTest::addColumn<int>("descending");
        QTest::newRow("store and aisle joined with nothing between")
            << row(false, "", "", "", "AB", "C") << row(false, "", "", "", "A", "BC") << 0 << 0;
        QTest::newRow("case and surrounding spaces ignored")
            << row(false, "", "", "", "  bakery ", "aisle 2") << row(false, "", "", "", "Bakery", "AISLE 2") << 0 << 0;
        QTest::newRow("control characters trimmed")
            << row(false, "", "", "", "\tDeli\r", "1") << row(false, "", "", "", "Deli", "1") << 0 << 0;
        QTest::newRow("store decides first")
            << row(false, "", "", "", "Bakery", "9") << row(false, "", "", "", "Deli", "1") << -1 << 1;
        QTest::newRow("then the aisle, as text")
            << row(false, "", "", "", "Deli", "10") << row(false, "", "", "", "Deli", "9") << -1 << 1;
        QTest::newRow("inner spaces kept")
            << row(false, "", "", "", "Corner Shop", "") << row(false, "", "", "", "CornerShop", "") << -1 << 1;
    }
    void shopOrderCompare()
    {
        QFETCH(ItemRow, a);
        QFETCH(ItemRow, b);
        QFETCH(int, ascending);
        QFETCH(int, descending);
        QCOMPARE(sign(ShopOrderCompareRows(a, b, true)), ascending);
        QCOMPARE(sign(ShopOrderCompareRows(a, b, false)), descending);
    }

    // The whole-list sorts give exactly the order of a stable sort with the pairwise
    // comparison, in locales whose collation differs, on texts where a sort by keys could
    // go wrong: case, accents, blanks and control characters around and inside the texts,
    // texts the collation ignores altogether beside empty ones, store and aisle joined,
    // upper-casing that changes a text's length, and ties in every column.
    void sortOrders_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("column"); // kShopOrder: shopping order
        QTest::addColumn<bool>("ascending");
        const QList<QLocale> locales = {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c(),
                                        QLocale(QLocale::Turkish, QLocale::Turkey),
                                        QLocale(QLocale::German, QLocale::Germany)};
        for (const QLocale& locale : locales)
            for (int c = kShopOrder; c < kColumnCount; ++c)
                for (bool asc : {true, false})
                    QTest::addRow("%s %s %s", qPrintable(locale.name()),
                                  c == kShopOrder ? "shopping order" : qPrintable(QString::number(c)),
                                  asc ? "ascending" : "descending")
                        << locale << c << asc;
    }
    void sortOrders()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        platform::Locale::set(locale);
        const std::vector<ItemRow> rows = tricky();
        QCOMPARE(SortOrder(rows, column, ascending), pairwiseOrder(rows, column, ascending));
        platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // A list long enough for the sort's merging to matter, in columns of nearly all
    // different texts with exact repeats, and of a few texts shared by many rows.
    void largeListSortsLikeThePairwiseComparison_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        for (const char* locale : {"en_US", "de_DE", "C"})
            for (int c : {int(kShopOrder), int(columnIndex(Column::Item)), int(columnIndex(Column::Notes))})
                for (bool asc : {true, false})
                    QTest::addRow("%s %d %s", locale, c, asc ? "ascending" : "descending")
                        << QString::fromLatin1(locale) << c << asc;
    }
    void largeListSortsLikeThePairwiseComparison()
    {
        QFETCH(QString, locale);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        platform::Locale::set(QLocale(locale));
        const std::vector<ItemRow> pieces = tricky();
        std::vector<ItemRow> rows;
        // More than 32,768 rows: from there a column of nearly all different texts is sorted by
        // comparing the texts themselves rather than keys.
        for (std::size_t i = 0; i < 36000; ++i) {
            const ItemRow& p = pieces[(i * 7) % pieces.size()];
            // Nearly every description differs; every 50th repeats an earlier one exactly.
            const std::string item = std::string(p.cell(Cell::Item)) + std::to_string(i % 50 == 0 ? i / 2 : i);
            ItemRow::Cells cells = p.cells();
            cells[cellIndex(Cell::Item)] = item;
            cells[cellIndex(Cell::Store)] = pieces[(i * 3) % pieces.size()].cell(Cell::Store);
            rows.emplace_back(false, true, cells);
        }
        QCOMPARE(SortOrder(rows, column, ascending),
                 pairwiseOrder(rows, column, ascending));
        platform::Locale::set(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Sorting again, by another key or the other way, starts from the order the last sort
    // left, and rows changed in between sort by their new texts.
    void sortsOneAfterAnotherFollowTheModel()
    {
        ItemModel model;
        model.setRows(sample());
        auto sortBy = [&](int key, bool ascending) { model.reorder(SortOrder(model.rows(), key, ascending)); };
        auto inOrder = [&](int key, bool ascending) {
            std::vector<int> order(static_cast<std::size_t>(model.size()));
            std::iota(order.begin(), order.end(), 0);
            return order == pairwiseOrder(model.rows(), key, ascending);
        };
        sortBy(columnIndex(Column::Item), true);
        sortBy(columnIndex(Column::Qty), true);
        sortBy(kShopOrder, false);
        QVERIFY(inOrder(kShopOrder, false));
        sortBy(columnIndex(Column::Item), false);
        QVERIFY(inOrder(columnIndex(Column::Item), false));
        model.setCell(0, Cell::Item, "Aardvark");
        sortBy(columnIndex(Column::Item), true);
        QCOMPARE(toQString(model.row(0).cell(Cell::Item)), QStringLiteral("Aardvark"));
        model.setCell(2, Cell::Store, "Aaa");
        sortBy(kShopOrder, true);
        QCOMPARE(toQString(model.row(0).cell(Cell::Store)), QStringLiteral("Aaa"));
        sortBy(0, false);
        QVERIFY(inOrder(0, false));
    }

    // The sort tells how far it is, in thousandths that never go back, often enough for
    // the window to paint between.
    void sortReportsItsProgress()
    {
        const std::vector<ItemRow> pieces = tricky();
        std::vector<ItemRow> rows;
        for (std::size_t i = 0; i < 20000; ++i)
            rows.push_back(pieces[(i * 7) % pieces.size()]);
        for (const int key : {int(kShopOrder), int(columnIndex(Column::Item))}) {
            std::vector<int> told;
            const std::vector<int> order = SortOrder(rows, key, true, [&](int permille) { told.push_back(permille); });
            QCOMPARE(order, pairwiseOrder(rows, key, true));
            QVERIFY2(told.size() >= 10, qPrintable(QString::number(told.size())));
            QVERIFY(std::is_sorted(told.begin(), told.end()));
            QVERIFY(told.front() >= 0 && told.back() <= 1000);
        }
    }

    void sortIntoModelKeepsRowsWhole()
    {
        ItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(sample());
        model.reorder(SortOrder(model.rows(), columnIndex(Column::Qty), true));
        QStringList qtys;
        for (const ItemRow& r : model.rows())
            qtys << toQString(r.cell(Cell::Qty));
        QCOMPARE(qtys, (QStringList{"", "1", "10", "10", "10", "9", "9"}));
        // Stable: the three 10s keep their order (bread, Bread, Milk).
        QCOMPARE(toQString(model.row(2).cell(Cell::Item)), "bread");
        QCOMPARE(toQString(model.row(3).cell(Cell::Item)), "Bread");
        QCOMPARE(toQString(model.row(4).cell(Cell::Item)), "Milk");
        QCOMPARE(toQString(model.row(2).cell(Cell::Price)), "1,250.00");
    }

    // Row k of the result is row order[k] of before, whatever cycles the order is made of;
    // a persistent index follows its row.
    void reorderPlacesEveryRow_data()
    {
        QTest::addColumn<std::vector<int>>("order");
        QTest::newRow("unchanged") << std::vector<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("one swap") << std::vector<int>{0, 1, 5, 3, 4, 2, 6};
        QTest::newRow("a 3-cycle and a 2-cycle") << std::vector<int>{2, 0, 1, 4, 3, 5, 6};
        QTest::newRow("reversed") << std::vector<int>{6, 5, 4, 3, 2, 1, 0};
        QTest::newRow("rotated") << std::vector<int>{1, 2, 3, 4, 5, 6, 0};
    }
    void reorderPlacesEveryRow()
    {
        QFETCH(std::vector<int>, order);
        ItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const std::vector<ItemRow> before = sample();
        model.setRows(before);
        const QPersistentModelIndex followed = model.index(2, columnIndex(Column::Item));
        model.reorder(order);
        for (std::size_t k = 0; k < order.size(); ++k)
            QCOMPARE(model.row(static_cast<int>(k)), before[static_cast<std::size_t>(order[k])]);
        QCOMPARE(model.row(followed.row()), before[2]);
    }

    void searchFindsFirstRowByUpperCasedStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("lower case finds capitalised") << "m" << 1;
        QTest::newRow("longer start") << "MILK S" << 3;
        QTest::newRow("first in display order") << "mi" << 1;
        QTest::newRow("only at the start") << "ilk" << -1;
        QTest::newRow("empty matches nothing") << "" << -1;
        QTest::newRow("no such start") << "q" << -1;
        QTest::newRow("accented letters upper-cased too") << "crème" << 4;
        // Descriptions are upper-cased many at a time: one that grows ("ß" gives "SS") or
        // holds a line break of its own must not shift the ones after it.
        QTest::newRow("upper case longer than the text") << "strasse" << 5;
        QTest::newRow("line break in a description") << "two\nl" << 6;
        QTest::newRow("after both of them") << "zu" << 7;
    }
    void searchFindsFirstRowByUpperCasedStart()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        ItemModel model;
        model.setRows({row(false, "", "Bread", ""), row(false, "", "Milk", ""), row(false, "", "milk", ""),
                       row(false, "", "Milk shake", ""), row(false, "", "CRÈME fraîche", ""),
                       row(false, "", "Stra\xC3\x9F" "e", ""), row(false, "", "Two\nlines", ""),
                       row(false, "", "Zucchini", "")});
        ItemSearchIndex index(&model);
        QCOMPARE(index.find(text), expected);
    }

    // The prepared descriptions follow every kind of change to the rows.
    void searchFollowsModelChanges()
    {
        ItemModel model;
        model.setRows({row(false, "", "Bread", ""), row(false, "", "Milk", "")});
        ItemSearchIndex index(&model);
        QCOMPARE(index.find("m"), 1);

        model.setCell(0, Cell::Item, "Mustard");
        QCOMPARE(index.find("m"), 0);
        model.setCell(0, Cell::Store, "Deli"); // another column leaves it alone
        QCOMPARE(index.find("mu"), 0);

        model.appendRow(row(false, "", "Olives", ""));
        QCOMPARE(index.find("o"), 2);

        model.removeRowAt(0);
        QCOMPARE(index.find("mu"), -1);
        QCOMPARE(index.find("o"), 1);

        model.reorder({1, 0});
        QCOMPARE(index.find("o"), 0);

        ItemRow replaced = row(false, "", "Tea", "");
        model.setRow(1, replaced);
        QCOMPARE(index.find("t"), 1);
        QCOMPARE(index.find("m"), -1);

        model.setRows({row(false, "", "Cheese", "")});
        QCOMPARE(index.find("c"), 0);
        QCOMPARE(index.find("o"), -1);
    }
};

QTEST_GUILESS_MAIN(TestCompare)
#include "tst_compare.moc"
