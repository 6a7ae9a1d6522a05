// The item row on its own: cells keep their borders whatever their lengths, writes never
// reach a copy, and a row may be written from its own texts.

#include "itemrow/ItemRow.h"

#include <QTest>

#include <string>
#include <string_view>
#include <vector>

namespace {
// The length goes along explicitly because a cell's view ends where the next text may begin, with
// no terminating NUL to stop at.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QStringList texts(const ItemRow& row)
{
    QStringList out;
    for (const std::string_view cell : row.cells())
        out << q(cell);
    return out;
}
} // namespace

class TestItemRow : public QObject {
    Q_OBJECT
private slots:
    void emptyRow()
    {
        const ItemRow row;
        QVERIFY(!row.checked());
        QCOMPARE(q(row.label()), QString());
        QCOMPARE(texts(row), QStringList(CellCount, QString()));
        // An empty row owns no heap memory at all, so a default-constructed row costs only its own
        // size.
        QCOMPARE(row.heapBytes(), std::size_t(0));
    }

    // Cells of every size stay apart, also across the point where the offsets need more
    // than 16 bits.
    void cellsKeepTheirBorders_data()
    {
        // Qt Test runs the function without the _data ending once per row added here, and QFETCH
        // there must repeat each column's name and type exactly.
        QTest::addColumn<int>("longCell");
        QTest::addColumn<int>("length");
        QTest::newRow("all short") << int(CellNotes) << 3;
        QTest::newRow("empty cells between") << int(CellStore) << 0;
        // The other cells hold 1 + 4 + 1 = 6 bytes, the bar added to the long cell is 1 and the
        // blank label 1. Those are the 8 taken off, so all texts together come to exactly 65535
        // bytes, and the next row to 65536.
        QTest::newRow("texts just fit 16-bit offsets") << int(CellItem) << 65535 - 8;
        QTest::newRow("texts one byte past them") << int(CellItem) << 65536 - 8;
        QTest::newRow("huge last cell") << int(CellNotes) << 300000;
        // With 70000 bytes in the first cell, each later cell begins past the 16-bit range, not
        // just the end of the texts.
        QTest::newRow("huge first cell") << int(CellQty) << 70000;
    }
    void cellsKeepTheirBorders()
    {
        QFETCH(int, longCell);
        QFETCH(int, length);
        std::vector<std::string> cells = {"1", "Milk", "2.00", "", "", "", "n"};
        // The bar marks the last byte, so a border that is off by one shows even in a run of equal
        // letters. Length 0 leaves a cell of just the bar between empty ones.
        cells[static_cast<std::size_t>(longCell)] = std::string(static_cast<std::size_t>(length), 'x') + "|";
        ItemRow::Cells views;
        // The views borrow from the strings, which must stay unchanged until the row has been
        // built.
        for (std::size_t c = 0; c < views.size(); ++c)
            views[c] = cells[c];
        const ItemRow row(true, true, views);
        for (int c = 0; c < CellCount; ++c)
            QVERIFY2(row.cell(c) == cells[static_cast<std::size_t>(c)], qPrintable(QString::number(c)));
        QVERIFY(row.checked());
        QCOMPARE(q(row.label()), QStringLiteral(" "));
    }

    // Every write makes new texts: a copy taken before keeps what it had.
    void copiesDoNotSeeLaterWrites()
    {
        ItemRow row(false, true, {"2", "Bread", "1.00", "2.00", "Bakery", "1", ""});
        const ItemRow copy = row;
        QVERIFY(copy == row);
        row.setCell(CellItem, "Rye bread");
        row.setChecked(true);
        QCOMPARE(q(copy.cell(CellItem)), QStringLiteral("Bread"));
        QVERIFY(!copy.checked());
        QCOMPARE(q(row.cell(CellItem)), QStringLiteral("Rye bread"));
        QVERIFY(!(copy == row));
        ItemRow assigned;
        assigned = row;
        // An empty initialiser makes every view empty, so this clears all seven cells of the
        // source after the assignment.
        row.setCells({});
        QCOMPARE(q(assigned.cell(CellStore)), QStringLiteral("Bakery"));
        QCOMPARE(texts(row), QStringList(CellCount, QString()));
    }

    // A row may be written from views of its own texts.
    void writesFromItsOwnTexts()
    {
        ItemRow row(false, false, {"3", "Olives", "0.99", "2.97", "Deli", "1", "green"});
        // The view given here points into the texts that the call replaces, so the new texts must
        // be complete before the old ones are let go.
        row.setCell(CellNotes, row.cell(CellItem));
        QCOMPARE(q(row.cell(CellNotes)), QStringLiteral("Olives"));
        ItemRow::Cells cells = row.cells();
        // Only the views change places; the bytes stay in the row until setCells reads them in the
        // new order.
        std::swap(cells[CellStore], cells[CellAisle]);
        row.setCells(cells);
        QCOMPARE(texts(row), (QStringList{"3", "Olives", "0.99", "2.97", "1", "Deli", "Olives"}));
        // The source lies inside the very cell being written: three letters from index 1 of
        // "Olives" give "liv".
        row.setCell(CellItem, row.cell(CellItem).substr(1, 3));
        QCOMPARE(q(row.cell(CellItem)), QStringLiteral("liv"));
    }

    void equalityLooksAtEverything_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << true << true << "n" << true;
        QTest::newRow("check mark") << false << true << "n" << false;
        QTest::newRow("label") << true << false << "n" << false;
        QTest::newRow("a cell") << true << true << "m" << false;
        // The same characters split differently between two cells.
        QTest::newRow("a border") << true << true << "" << false;
    }
    void equalityLooksAtEverything()
    {
        QFETCH(bool, checked);
        QFETCH(bool, blank);
        QFETCH(QString, notes);
        QFETCH(bool, equal);
        const ItemRow a(true, true, {"1", "A", "", "", "", "", "n"});
        const std::string n = notes.toStdString();
        // With empty notes the item is "An", so both rows run together as "1An" and differ only in
        // where Item ends and Notes begins.
        const ItemRow b(checked, blank, {"1", notes.isEmpty() ? "An" : "A", "", "", "", "", n});
        QCOMPARE(a == b, equal);
    }
};

// There is no window here, so a core application is enough. The moc output is included below
// because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestItemRow)
#include "tst_itemrow.moc"
