// The rows whose check marks a Check All or Uncheck All changed, as the history keeps
// them: exactly those rows, in the smaller of the two forms, and put back on the model.

#include "core/rows/ItemModel.h"
#include "core/rows/RowMarks.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>

namespace {
// 'x' a checked row, '.' an unchecked one.
std::vector<ItemRow> rowsOf(const std::string& marks)
{
    std::vector<ItemRow> rows;
    for (char c : marks)
        rows.emplace_back(c == 'x', true, ItemRow::Cells{});
    return rows;
}

// The set as one character a row: '1' in it, '0' not.
std::string membersOf(const RowMarks& set, std::size_t size)
{
    std::string out(size, '0');
    int previousEnd = -1;
    set.forEachRun([&](int begin, int end) {
        // Runs come in order, apart and not empty.
        QVERIFY(begin > previousEnd && begin < end);
        previousEnd = end;
        for (int i = begin; i < end; ++i)
            out[static_cast<std::size_t>(i)] = '1';
    });
    return out;
}

// A pattern repeated to `size` rows.
std::string repeated(const std::string& unit, std::size_t size)
{
    std::string out;
    while (out.size() < size)
        out += unit;
    out.resize(size);
    return out;
}
} // namespace

class TestRowMarks : public QObject {
    Q_OBJECT
private slots:
    void holdsTheRowsThatDiffer_data()
    {
        QTest::addColumn<QByteArray>("marksData");
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("asBits");
        QTest::newRow("empty list") << QByteArray() << true << false;
        QTest::newRow("nothing to change") << QByteArray("xxx") << true << false;
        QTest::newRow("one block") << QByteArray("..xxxx..") << false << false;
        QTest::newRow("last row") << QByteArray("xxxxx.") << true << false;
        QTest::newRow("scattered over words") << QByteArray::fromStdString(repeated("x.", 300)) << true << true;
        // Whole words in and out of the set, runs across word boundaries, a last word
        // that is part full.
        QTest::newRow("blocks across words, bits")
            << QByteArray::fromStdString(repeated("x.", 64) + std::string(130, '.') + repeated("..x", 90) +
                                         std::string(70, '.'))
            << true
            << true;
        QTest::newRow("long blocks, runs") << QByteArray::fromStdString(std::string(100, '.') + std::string(500, 'x') + std::string(100, '.'))
                                           << true << false;
    }
    void holdsTheRowsThatDiffer()
    {
        QFETCH(QByteArray, marksData);
        const std::string marks = marksData.toStdString();
        QFETCH(bool, target);
        QFETCH(bool, asBits);
        const std::vector<ItemRow> rows = rowsOf(marks);
        const RowMarks set = RowMarks::differing(rows, target);
        std::string expected(marks.size(), '0');
        for (std::size_t i = 0; i < marks.size(); ++i)
            expected[i] = (marks[i] == 'x') != target ? '1' : '0';
        QCOMPARE(membersOf(set, marks.size()), expected);
        QCOMPARE(set.count(), static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '1')));
        QCOMPARE(set.empty(), set.count() == 0);
        QCOMPARE(set.first(), static_cast<int>(expected.find('1')));
        QCOMPARE(set.last(), static_cast<int>(expected.rfind('1')));
        QCOMPARE(set.keptAsBits(), asBits);
    }

    // A million rows: never more than a bit a row, a few bytes for one block.
    void millionRowsStaySmall()
    {
        const std::vector<ItemRow> scattered = rowsOf(repeated("x.", 1000000));
        const RowMarks half = RowMarks::differing(scattered, true);
        QCOMPARE(half.count(), std::size_t{500000});
        QVERIFY(half.bytes() <= 1000000 / 8 + 8);
        const std::vector<ItemRow> none = rowsOf(std::string(1000000, '.'));
        const RowMarks all = RowMarks::differing(none, true);
        QCOMPARE(all.count(), std::size_t{1000000});
        QVERIFY(all.bytes() <= 8);
    }

    // Put on the model, the set changes exactly its rows, in one change.
    void modelSetsExactlyTheRows()
    {
        ItemModel model;
        const std::string marks = repeated("x..x.xx", 200);
        model.setRows(rowsOf(marks));
        const RowMarks set = RowMarks::differing(model.rows(), true);
        QSignalSpy data(&model, &ItemModel::dataChanged);
        QSignalSpy marksChanged(&model, &ItemModel::checkMarksChanged);
        model.setChecked(set, true);
        for (const ItemRow& r : model.rows())
            QVERIFY(r.checked());
        model.setChecked(set, false);
        for (std::size_t i = 0; i < marks.size(); ++i)
            QCOMPARE(model.row(static_cast<int>(i)).checked(), marks[i] == 'x');
        QCOMPARE(data.count(), 2);
        QCOMPARE(marksChanged.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRowMarks)
#include "tst_rowmarks.moc"
