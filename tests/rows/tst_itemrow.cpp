// The item row on its own: cells keep their borders whatever their lengths, writes never
// reach a copy, and a row may be written from its own texts.

#include "core/rows/CellText.h"
#include "core/rows/ItemRow.h"

#include <QTest>

#include <string>
#include <string_view>
#include <vector>

namespace {
// A cell's view need not end in a null byte, so its size is passed along with the pointer.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Copies the cells out as strings of their own, so a later write to the row cannot change the
// result and a whole row fits in one comparison.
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
        QCOMPARE(texts(row), QStringList(kCellCount, QString()));
        QCOMPARE(row.heapBytes(), std::size_t(0));
    }

    // Cells of every size stay apart, short ones (kept inside the row) and long ones.
    void cellsKeepTheirBorders_data()
    {
        // The cell's index and how many 'x' go into it; a '|' is added after them, so a length of
        // 14 makes a cell of 15 bytes and 0 makes just "|".
        QTest::addColumn<int>("longCell");
        QTest::addColumn<int>("length");
        QTest::newRow("all short") << int(Cell::Notes) << 3;
        // Store becomes "|" with an empty cell on either side, so three neighbouring borders lie
        // at most one byte apart.
        QTest::newRow("empty cells between") << int(Cell::Store) << 0;
        QTest::newRow("a description of 15 bytes") << int(Cell::Item) << 14;
        QTest::newRow("a description of 16 bytes") << int(Cell::Item) << 15;
        QTest::newRow("huge last cell") << int(Cell::Notes) << 300000;
        QTest::newRow("huge first cell") << int(Cell::Qty) << 70000;
    }
    void cellsKeepTheirBorders()
    {
        QFETCH(int, longCell);
        QFETCH(int, length);
        std::vector<std::string> cells = {"1", "Milk", "2.00", "", "", "", "n"};
        // The closing '|' differs from the filling, so a border that slips by one byte at the end
        // changes what is compared.
        cells[static_cast<std::size_t>(longCell)] = std::string(static_cast<std::size_t>(length), 'x') + "|";
        // These views borrow from `cells`, so they are taken only once the long text is in place;
        // replacing a string afterwards could leave its view dangling.
        ItemRow::Cells views;
        for (std::size_t c = 0; c < views.size(); ++c)
            views[c] = cells[c];
        const ItemRow row(true, true, views);
        for (const Cell c : kCells)
            QVERIFY2(row.cell(c) == cells[cellIndex(c)], qPrintable(QString::number(cellIndex(c))));
        QVERIFY(row.checked());
        // The second constructor argument, true here, reads back as a label of one space, while a
        // default row has an empty label.
        QCOMPARE(q(row.label()), QStringLiteral(" "));
        // What the undo history counts as kept: at least the long text, nothing for short ones.
        if (length >= 100)
            QVERIFY(row.heapBytes() > static_cast<std::size_t>(length));
        // The longest row checked here is "all short": 1 + 4 + 4 + 0 + 0 + 0 + 4 = 13 bytes.
        // Lengths 14 and 15 meet neither heap check, so for them only the contents count.
        if (length < 8)
            QCOMPARE(row.heapBytes(), std::size_t(0));
    }

    // A copy taken before a write keeps what it had.
    void copiesDoNotSeeLaterWrites()
    {
        ItemRow row(false, true, {"2", "Bread", "1.00", "2.00", "Bakery", "1", ""});
        const ItemRow copy = row;
        QVERIFY(copy == row);
        row.setCell(Cell::Item, "Rye bread");
        row.setChecked(true);
        QCOMPARE(q(copy.cell(Cell::Item)), QStringLiteral("Bread"));
        QVERIFY(!copy.checked());
        QCOMPARE(q(row.cell(Cell::Item)), QStringLiteral("Rye bread"));
        QVERIFY(!(copy == row));
        // Assignment over an existing row is tried apart from copy construction above; clearing
        // `row` afterwards must leave `assigned` whole.
        ItemRow assigned;
        assigned = row;
        row.setCells({});
        QCOMPARE(q(assigned.cell(Cell::Store)), QStringLiteral("Bakery"));
        QCOMPARE(texts(row), QStringList(kCellCount, QString()));
    }

    // A row may be written from views of its own texts.
    void writesFromItsOwnTexts()
    {
        ItemRow row(false, false, {"3", "Olives", "0.99", "2.97", "Deli", "1", "green"});
        // The argument points into the row being written, so setCell has to be done reading it
        // before the old text is overwritten or released.
        row.setCell(Cell::Notes, row.cell(Cell::Item));
        QCOMPARE(q(row.cell(Cell::Notes)), QStringLiteral("Olives"));
        ItemRow::Cells cells = row.cells();
        // Only the views trade places; both still point into the row's own text. setCells
        // therefore reads its whole input from the storage it is about to replace, and in a
        // different order.
        std::swap(cells[cellIndex(Cell::Store)], cells[cellIndex(Cell::Aisle)]);
        row.setCells(cells);
        QCOMPARE(texts(row), (QStringList{"3", "Olives", "0.99", "2.97", "1", "Deli", "Olives"}));
        // Source and target are the same cell: three bytes from offset 1 of "Olives" give "liv", a
        // shorter text that overlaps the one it replaces.
        row.setCell(Cell::Item, row.cell(Cell::Item).substr(1, 3));
        QCOMPARE(q(row.cell(Cell::Item)), QStringLiteral("liv"));
    }

    void equalityLooksAtEverything_data()
    {
        // The first three columns describe row `b`; row `a` is the same in each case.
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
        // Empty notes move the "n" into the description: "1", "A", "n" against "1", "An", "".
        // Joined, both read "1An", so only the borders can tell the rows apart.
        const ItemRow b(checked, blank, {"1", notes.isEmpty() ? "An" : "A", "", "", "", "", n});
        QCOMPARE(a == b, equal);
    }

    // What a cell may hold is what a list file keeps: breaks and tabs become one space,
    // other characters below U+0020 and U+FFFE, U+FFFF go; everything else stays.
    void cleanCellText_data()
    {
        // Raw bytes rather than QString, so that a NUL and an incomplete UTF-8 sequence reach the
        // function unchanged.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("clean");
        QTest::newRow("plain text stays") << QByteArray("Butter 250 g") << QByteArray("Butter 250 g");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("pasted line with tab, CR LF and a control")
            << QByteArray("Butter\t250 g\r\nsalted\x01") << QByteArray("Butter 250 g salted");
        QTest::newRow("CR LF is one break") << QByteArray("a\r\nb") << QByteArray("a b");
        QTest::newRow("CR alone") << QByteArray("a\rb") << QByteArray("a b");
        QTest::newRow("LF alone") << QByteArray("a\nb") << QByteArray("a b");
        // Only CR followed directly by LF counts as one break; in the reverse order each character
        // gives its own space.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a  b");
        QTest::newRow("two CR LF, two spaces") << QByteArray("a\r\n\r\nb") << QByteArray("a  b");
        QTest::newRow("break at both ends") << QByteArray("\r\nx\r") << QByteArray(" x ");
        // The size of 7 is needed because the literal holds a NUL, where the length would
        // otherwise end. Of the escape sequence only the escape byte goes; "[0m" is ordinary text.
        QTest::newRow("NUL and escape dropped") << QByteArray("a\0b\x1b[0m", 7) << QByteArray("ab[0m");
        // In UTF-8 these are EF BF BE and EF BF BF. The literal is split before "b" because a hex
        // escape would take that letter as another digit.
        QTest::newRow("U+FFFE and U+FFFF dropped")
            << QByteArray("a\xEF\xBF\xBE" "b\xEF\xBF\xBF") << QByteArray("ab");
        // Both share the first two bytes, EF BF, with the dropped pair, so the third byte has to
        // decide.
        QTest::newRow("U+FFFD and U+FFEF kept") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xAF") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xAF");
        QTest::newRow("DEL and U+0081 kept (a list file keeps them)")
            << QByteArray("a\x7F\xC2\x81") << QByteArray("a\x7F\xC2\x81");
        QTest::newRow("letters of any script") << QByteArray("K\xC3\xA4se \xE6\x97\xA5") << QByteArray("K\xC3\xA4se \xE6\x97\xA5");
        // The text ends where the third byte would be: looking for the dropped pair must not read
        // past the end, and the two bytes stay.
        QTest::newRow("cut sequence at the end kept") << QByteArray("x\xEF\xBF") << QByteArray("x\xEF\xBF");
    }
    void cleanCellText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, clean);
        const std::string_view in(text.constData(), static_cast<std::size_t>(text.size()));
        const std::string out = CleanCellText(in);
        QCOMPARE(QByteArray::fromStdString(out), clean);
        // The check and the cleaning must agree: a text counts as clean exactly when cleaning
        // leaves it as it was.
        QCOMPARE(IsCleanCellText(in), text == clean);
        // Cleaning is final: its result needs no second pass.
        QVERIFY(IsCleanCellText(out));
    }
};

QTEST_GUILESS_MAIN(TestItemRow)
#include "tst_itemrow.moc"
