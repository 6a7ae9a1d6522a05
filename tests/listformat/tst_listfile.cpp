// The list file without a window: the exact bytes written, the writer's progress and its
// failures, reading (tags, defaults, check letters, skipped purchases, damage, encodings)
// and the round trip.
#include "core/listformat/ListFile.h"
#include "core/listformat/TextEncoding.h"
#include "core/xml/ZolXMLDoc.h"

#include "GoldenList.h"

#include <QBuffer>
#include <QSet>
#include <QTest>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using listfile::ReadResult;

namespace {

// The head of every list file, as the golden file has it.
const std::string kHead = golden::listHead();

// A row as the reader makes it: the label a single blank.
ItemRow makeRow(bool checked, const std::array<std::string, kCellCount>& cells)
{
    // The views point into the caller's array, often a temporary that is gone when the statement
    // ends. The rows are used long after that, so the tests rely on ItemRow holding its own texts.
    ItemRow::Cells views;
    for (std::size_t c = 0; c < views.size(); ++c)
        views[c] = cells[c];
    return ItemRow(checked, true, views);
}

QString q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A device that accepts `limit` bytes and then refuses every write, like a full disk.
class FailDevice final : public QIODevice {
public:
    explicit FailDevice(qint64 limit) : limit_(limit)
    {
        setErrorString(QStringLiteral("No space left on device"));
    }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // A block that would cross the limit is refused whole, without a partial write. With a
        // limit of 10 and 8 bytes held, a block of 3 fails and the 8 bytes remain.
        if (written.size() + len > limit_)
            return -1;
        written.append(data, len);
        return len;
    }

private:
    qint64 limit_;
};

ReadResult read(const std::string& text)
{
    // The first separator groups thousands and the second marks the decimals, which is why 1234.5
    // is expected back as 1,234.50. The price expectations below all depend on this pair.
    return listfile::readList(text, {",", "."});
}

std::string fileWith(const std::string& purchases)
{
    // The purchases go in as raw markup, unescaped, so a case can pass damaged XML or unknown tags
    // just as they are.
    return kHead + purchases + "\r\n</ShoppingList>";
}

} // namespace

// Qt Test runs the private slots in the order declared; one ending in _data first fills the table
// for its namesake, which then runs once per row. The class has no fields, so no case can depend
// on what another left behind.
class TestListFile : public QObject {
    Q_OBJECT
private slots:
    void goldenFileReadAndWrittenBack();
    void emptyListExactBytes();
    void escapesEveryCellAndOnlyCells();
    void charactersAFileCannotKeepAreNotWritten_data();
    void charactersAFileCannotKeepAreNotWritten();
    void checkedOnlyWritesCheckedRowsInOrder();
    void progressEveryTenthIndexAmongAllRows_data();
    void progressEveryTenthIndexAmongAllRows();
    void deviceWriteGoesThroughWholeFile();
    void failingDeviceReportsFailure_data();
    void failingDeviceReportsFailure();

    void readsFields_data();
    void readsFields();
    void invalidFiles_data();
    void invalidFiles();
    void purchasesStartFromDefaults();
    void purchaseWithoutDescription_data();
    void purchaseWithoutDescription();
    void unreadablePricesCounted();
    void damagedXmlKeepsEarlierRows();
    void damage_data();
    void damage();
    void nestingDepth_data();
    void nestingDepth();
    void windows1252File();
    void decodesSequenceBySequence_data();
    void decodesSequenceBySequence();
    void decodedBytesOfOneByteSurviveARoundTrip();
    void roundTrip();
    void pumpCalledPerPurchase();
    void largeListReadWhole();
    void piecesGiveTheSameResult_data();
    void piecesGiveTheSameResult();
    void rootResetLateInALargeText();
};

// The golden file, read as the window reads a file: every row as it was written (the
// amounts are the window's to compute), and written back byte for byte.
void TestListFile::goldenFileReadAndWrittenBack()
{
    const std::string bytes = golden::fileBytes();
    QVERIFY2(!bytes.empty(), SLM_TEST_DATA "/golden.xml cannot be read");
    const std::string text = decodeFileText(bytes);
    QVERIFY(text == bytes); // UTF-8 already: decoding leaves it as it is
    const ReadResult r = read(text);
    QVERIFY(r.valid);
    QVERIFY(!r.damaged);
    QCOMPARE(r.unreadablePrices, 0);
    QCOMPARE(r.rows.size(), golden::kPurchases.size());
    // A copy, because the reader leaves Amount empty and the loop has to fill it in before the
    // rows are written again.
    std::vector<ItemRow> rows = r.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const golden::Purchase& p = golden::kPurchases[i];
        QCOMPARE(rows[i].checked(), p.checked);
        QCOMPARE(rows[i].label(), std::string_view(" "));
        for (const Cell c : kCells)
            QCOMPARE(q(rows[i].cell(c)), c == Cell::Amount ? QString() : q(p.fields[cellIndex(c)]));
        // The writer puts Amount into the file although the reader ignores it. Without this step
        // each purchase would be written with an empty Amount and the bytes would differ from the
        // golden file.
        rows[i].setCell(Cell::Amount, p.fields[cellIndex(Cell::Amount)]);
    }
    const std::string written = listfile::listFileText(rows);
    // The first comparison prints readable texts when it fails. The second one decides: decoding
    // turns every malformed byte sequence into a replacement character, so two different byte
    // strings could look alike here.
    QCOMPARE(q(written), q(bytes));
    QVERIFY(written == bytes);
    // Every break CR LF, none after the last line.
    QCOMPARE(QByteArray::fromStdString(written).count("\r\n"), QByteArray::fromStdString(written).count('\n'));
    QVERIFY(!written.ends_with("\n"));
}

void TestListFile::emptyListExactBytes()
{
    // With no rows the closing tag follows the head after a single CR LF, with no blank line
    // between and no break at the end.
    QCOMPARE(q(listfile::listFileText({})), q(kHead + "\r\n</ShoppingList>"));
}

void TestListFile::escapesEveryCellAndOnlyCells()
{
    // Just the three characters &, < and > are escaped, while both kinds of quotes stay. A text
    // that already reads "&amp;" is escaped once more to "&amp;amp;", otherwise reading it back
    // would give a bare "&".
    const std::vector<ItemRow> rows = {
        makeRow(false, {"<1>", "a&b", "<", ">", "it's \"x\"", "&amp;", "x<y>z"})};
    const std::string text = listfile::listFileText(rows);
    for (const char* piece : {"<Selected>NO</Selected>", "<Qty>&lt;1&gt;</Qty>", "<Item>a&amp;b</Item>",
                              "<Price>&lt;</Price>", "<Amount>&gt;</Amount>", "<Store>it's \"x\"</Store>",
                              "<Aisle>&amp;amp;</Aisle>", "<Notes>x&lt;y&gt;z</Notes>"})
        QVERIFY2(text.find(piece) != std::string::npos, piece);
    // The label is never written.
    QVERIFY(text.find("Label") == std::string::npos);
}

// A text may hold what the file cannot keep (a file of another program gave it, say): the
// file is still well-formed, and reads back as the cleaned text.
void TestListFile::charactersAFileCannotKeepAreNotWritten_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("written");
    // The tab becomes a blank, CR LF together become one blank and not two, and the control
    // character disappears without leaving a blank.
    QTest::newRow("tab, line break and a control character")
        << QByteArray("Butter\t250 g\r\nsalted\x01") << QByteArray("Butter 250 g salted");
    // Cleaning and escaping work on the same text: the line break turns into a blank, the control
    // character goes, and the three special characters become entities.
    QTest::newRow("with characters to escape") << QByteArray("a\n<b>\x02&c") << QByteArray("a &lt;b&gt;&amp;c");
    // The length 8 is needed because a QByteArray made from the bare literal would end at the NUL
    // and hold only "nul".
    QTest::newRow("NUL") << QByteArray("nul\0here", 8) << QByteArray("nulhere");
    // XML 1.0 does not allow U+FFFF, whose UTF-8 form is EF BF BF, so it is dropped like a control
    // character.
    QTest::newRow("U+FFFF") << QByteArray("end\xEF\xBF\xBF") << QByteArray("end");
    // These are U+FF21 and U+FFFD. They begin with the same byte EF as U+FFFF, and the second
    // shares its next byte as well, so the decision needs all three bytes of a character.
    QTest::newRow("other characters from U+F000 kept")
        << QByteArray("\xEF\xBC\xA1\xEF\xBF\xBD") << QByteArray("\xEF\xBC\xA1\xEF\xBF\xBD");
}

void TestListFile::charactersAFileCannotKeepAreNotWritten()
{
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, written);
    // The size is passed along so that a NUL inside the cell survives; building from the pointer
    // alone would cut the text there.
    const std::string text(cell.constData(), static_cast<std::size_t>(cell.size()));
    const std::vector<ItemRow> rows = {makeRow(true, {"1", text, "1.00", "1.00", text, "", text})};
    const std::string file = listfile::listFileText(rows);
    QVERIFY2(file.find("<Item>" + written.toStdString() + "</Item>") != std::string::npos, file.c_str());
    QVERIFY(file.find("<Store>" + written.toStdString() + "</Store>") != std::string::npos);
    // No character below the blank but the format's own CR LF.
    std::string rest = file;
    // Whole CR LF pairs are taken out first, so a lone CR or LF that came from a cell would still
    // be there for the next loop to find.
    for (std::size_t at; (at = rest.find("\r\n")) != std::string::npos;)
        rest.erase(at, 2);
    for (const char c : rest)
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20, qPrintable(QString::number(c)));
    const ReadResult r = read(file);
    QCOMPARE(r.rows.size(), std::size_t(1));
    // The expected text is the written form with its entities decoded, which is the cleaned cell
    // and not the original one.
    QCOMPARE(QByteArray::fromStdString(std::string(r.rows[0].cell(Cell::Notes))),
             QByteArray::fromStdString(ZolXMLDoc::XMLUnescape(written.toStdString())));
}

void TestListFile::checkedOnlyWritesCheckedRowsInOrder()
{
    const std::vector<ItemRow> rows = {makeRow(true, {"1", "A", "", "", "", "", ""}),
                                       makeRow(false, {"1", "B", "", "", "", "", ""}),
                                       makeRow(true, {"1", "C", "", "", "", "", ""})};
    // The second argument limits the output to checked rows. B is left out completely, while A and
    // C keep their order in the list.
    const std::string text = listfile::listFileText(rows, true);
    QVERIFY(text.find("<Item>B</Item>") == std::string::npos);
    const auto a = text.find("<Item>A</Item>");
    const auto c = text.find("<Item>C</Item>");
    QVERIFY(a != std::string::npos && c != std::string::npos && a < c);
    QCOMPARE(QByteArray::fromStdString(text).count("<Purchase>"), 2);
}

void TestListFile::progressEveryTenthIndexAmongAllRows_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<bool>("checkedOnly");
    QTest::addColumn<QList<int>>("checkedRows");
    QTest::addColumn<QList<int>>("expected");

    // Progress is reported at indexes 0, 10, 20 and so on, counted from zero. Ten rows therefore
    // give one report, as index 10 no longer exists, and an empty list gives none.
    QTest::newRow("all of 25") << 25 << false << QList<int>{} << QList<int>{0, 10, 20};
    QTest::newRow("exactly 10") << 10 << false << QList<int>{} << QList<int>{0};
    QTest::newRow("none") << 0 << false << QList<int>{} << QList<int>{};
    // Checked rows only: the counter shows only when a checked row sits at such an index.
    QTest::newRow("checked 3, 10, 21") << 25 << true << QList<int>{3, 10, 21} << QList<int>{10};
}

void TestListFile::progressEveryTenthIndexAmongAllRows()
{
    QFETCH(int, rowCount);
    QFETCH(bool, checkedOnly);
    QFETCH(QList<int>, checkedRows);
    QFETCH(QList<int>, expected);
    std::vector<ItemRow> rows;
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(makeRow(checkedRows.contains(i), {"1", "x", "", "", "", "", ""}));
    QList<int> seen;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The second number is the count of all rows, even when only the checked ones are written. A
    // failed QCOMPARE in here leaves just the lambda, so the writing goes on, but the test is
    // still marked as failed.
    QVERIFY(listfile::writeList(buffer, rows, checkedOnly, [&](int i, int n) {
        QCOMPARE(n, rowCount);
        seen.push_back(i);
    }));
    QCOMPARE(seen, expected);
}

void TestListFile::deviceWriteGoesThroughWholeFile()
{
    // Large enough to need several buffer flushes, with cells larger than the buffer.
    std::vector<ItemRow> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back(makeRow(i % 3 == 0, {std::to_string(i), "Item & " + std::to_string(i), "1.00", "1.00",
                                            "Store", "A", "n"}));
    // These two cells take different paths to a large size: 200000 bytes that are written as they
    // are, and 70000 ampersands that grow to 350000 bytes because each becomes "&amp;".
    rows[5].setCell(Cell::Notes, std::string(200000, 'x'));
    rows[6].setCell(Cell::Notes, std::string(70000, '&'));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(listfile::writeList(buffer, rows, false));
    const ReadResult back = read(buffer.data().toStdString());
    QCOMPARE(back.rows.size(), rows.size());
    QCOMPARE(back.rows[5].cell(Cell::Notes).size(), std::size_t(200000));
    QVERIFY(back.rows[6].cell(Cell::Notes) == rows[6].cell(Cell::Notes));
    // The last row comes long after the two huge cells, so it is right only if nothing was lost,
    // repeated or reordered in the flushes between.
    QCOMPARE(q(back.rows[2999].cell(Cell::Item)), QStringLiteral("Item & 2999"));
}

void TestListFile::failingDeviceReportsFailure_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::newRow("nothing accepted") << qint64(0);
    // The head fits with 10 bytes to spare, but not a whole purchase, so the failure comes while
    // the first rows are going out.
    QTest::newRow("head accepted") << qint64(kHead.size() + 10);
    QTest::newRow("fails in the middle") << qint64(100000);
    // Everything but the last 16 bytes would fit, so the failure shows only when the remaining
    // buffer is written. A writer that ignored the result of that last write would report success
    // for a file cut short.
    QTest::newRow("fails on the last bytes") << qint64(-16); // relative to the full size
}

void TestListFile::failingDeviceReportsFailure()
{
    QFETCH(qint64, limit);
    std::vector<ItemRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back(makeRow(true, {"1", "Row " + std::to_string(i), "1.00", "1.00", "S", "A", ""}));
    const auto full = static_cast<qint64>(listfile::listFileText(rows).size());
    // A negative limit counts back from the complete size: for a text of 400000 bytes, -16 becomes
    // 399984. The size comes from writing the same rows to a string first.
    FailDevice device(limit < 0 ? full + limit : limit);
    device.open(QIODevice::WriteOnly);
    QVERIFY(!listfile::writeList(device, rows, false));
    // The device must not hold the whole text, which shows that the limit was really met and that
    // the false result above has a cause.
    QVERIFY(device.written.size() < full);
    QVERIFY(!device.errorString().isEmpty());
}

void TestListFile::readsFields_data()
{
    QTest::addColumn<QString>("purchase");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QStringList>("cells"); // Qty, Item, Price, Amount, Store, Aisle, Notes

    const auto row = [](const char* inner) {
        return QStringLiteral("\r\n <Purchase>%1\r\n </Purchase>").arg(QString::fromUtf8(inner));
    };
    // Field tags match in any case, unlike the root name, which invalidFiles shows must be exact.
    // The price "2" is also brought to two decimals.
    QTest::newRow("tags in any case")
        << row("<SELECTED>yes</SELECTED><qty>3</qty><ITEM>Tea</ITEM><pRiCe>2</pRiCe>"
               "<STORE>S</STORE><aisle>A</aisle><NOTES>n</NOTES>")
        << true << QStringList{"3", "Tea", "2.00", "", "S", "A", "n"};
    // A purchase starts unchecked with quantity 0 and price 0.00, and its other cells are empty.
    // An element replaces only its own value.
    QTest::newRow("missing fields take defaults")
        << row("<Item>Tea</Item>") << false << QStringList{"0", "Tea", "0.00", "", "", "", ""};
    // The Amount cell stays empty: the reader neither takes the 99.00 from the file nor multiplies
    // 3 by 2.00 itself.
    QTest::newRow("Amount ignored")
        << row("<Qty>3</Qty><Item>Tea</Item><Price>2.00</Price><Amount>99.00</Amount>") << false
        << QStringList{"3", "Tea", "2.00", "", "", "", ""};
    QTest::newRow("later element overrides")
        << row("<Item>Tea</Item><Item>Coffee</Item><Qty>1</Qty><Qty>2</Qty>") << false
        << QStringList{"2", "Coffee", "0.00", "", "", "", ""};
    // The first letter decides, in either case, so "Y" and "yes" both check the row.
    QTest::newRow("Selected Y") << row("<Selected>Y</Selected><Item>x</Item>") << true
                                << QStringList{"0", "x", "0.00", "", "", "", ""};
    QTest::newRow("Selected yes") << row("<Selected>yes</Selected><Item>x</Item>") << true
                                  << QStringList{"0", "x", "0.00", "", "", "", ""};
    // The text is not trimmed before its first letter is looked at, so " Y" starts with a blank
    // and leaves the row unchecked. "1" and "true" do not count as yes either.
    for (const char* no : {"NO", "1", "true", "", " Y"})
        QTest::addRow("Selected '%s' not checked", no)
            << row(QStringLiteral("<Selected>%1</Selected><Item>x</Item>")
                       .arg(QString::fromUtf8(no))
                       .toUtf8()
                       .constData())
            << false << QStringList{"0", "x", "0.00", "", "", "", ""};
    // An empty element has no first letter to judge, so it does not take back the check mark that
    // the earlier one set.
    QTest::newRow("empty Selected keeps the earlier letter")
        << row("<Selected>Y</Selected><Selected></Selected><Item>x</Item>") << true
        << QStringList{"0", "x", "0.00", "", "", "", ""};
    QTest::newRow("prices normalised") << row("<Item>x</Item><Price>1234.5</Price>") << false
                                       << QStringList{"0", "x", "1,234.50", "", "", "", ""};
    // An unreadable price empties the cell and does not fall back to the default 0.00, so it can
    // be told apart from a price that was never given.
    QTest::newRow("price not a number becomes empty")
        << row("<Item>x</Item><Price>abc</Price>") << false << QStringList{"0", "x", "", "", "", "", ""};
    // Only two digits follow the comma, so it cannot group thousands and is taken as the decimal
    // mark, although the separators in use say otherwise.
    QTest::newRow("price with a decimal comma")
        << row("<Item>x</Item><Price>2,50</Price>") << false << QStringList{"0", "x", "2.50", "", "", "", ""};
    // With both marks present, the later one must be the decimal mark: the dot groups and the
    // comma starts the 50.
    QTest::newRow("price written in German")
        << row("<Item>x</Item><Price>1.234,50</Price>") << false << QStringList{"0", "x", "1,234.50", "", "", "", ""};
    // Three digits after a single comma fit both 1234 and 1.234. The reader does not choose
    // between them and leaves the cell empty.
    QTest::newRow("price that reads two ways becomes empty")
        << row("<Item>x</Item><Price>1,234</Price>") << false << QStringList{"0", "x", "", "", "", "", ""};
    QTest::newRow("negative price in parentheses")
        << row("<Item>x</Item><Price>-5</Price>") << false << QStringList{"0", "x", "(5.00)", "", "", "", ""};
    // The reader decodes just the three entities that the writer produces. &quot; is not among
    // them and stays in the text as it is.
    QTest::newRow("entities decoded") << row("<Item>a &amp; b &lt;c&gt; &quot;</Item>") << false
                                      << QStringList{"0", "a & b <c> &quot;", "0.00", "", "", "", ""};
    // Only direct children of the purchase count as fields. The Store inside Item is one level too
    // deep, so the store stays empty and the item keeps its own text "Tea".
    QTest::newRow("other tags, attributes and deeper elements ignored")
        << row("<Item kind='x'>Tea<Sub><Store>deep</Store></Sub></Item><Colour>red</Colour>") << false
        << QStringList{"0", "Tea", "0.00", "", "", "", ""};
    // The quantity is free text: it is neither trimmed nor checked to be a number.
    QTest::newRow("qty text kept as read") << row("<Qty> two </Qty><Item>x</Item>") << false
                                           << QStringList{" two ", "x", "0.00", "", "", "", ""};
    QTest::newRow("any tag counts as a purchase") << QStringLiteral("\r\n <Thing><Item>x</Item></Thing>")
                                                  << false << QStringList{"0", "x", "0.00", "", "", "", ""};
}

void TestListFile::readsFields()
{
    QFETCH(QString, purchase);
    QFETCH(bool, checked);
    QFETCH(QStringList, cells);
    const ReadResult r = read(fileWith(purchase.toStdString()));
    QVERIFY(r.valid);
    QCOMPARE(r.rows.size(), std::size_t(1));
    QCOMPARE(r.rows[0].checked(), checked);
    QCOMPARE(q(r.rows[0].label()), QStringLiteral(" "));
    QStringList got;
    for (const std::string_view c : r.rows[0].cells())
        got.push_back(q(c));
    QCOMPARE(got, cells);
}

void TestListFile::invalidFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("rows");

    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("other kind of file") << QByteArray("hello, world\r\n") << false << 0;
    // The root name is compared exactly. Field tags in another case are accepted, but a root in
    // another case makes the whole text no list.
    QTest::newRow("root in other case")
        << QByteArray("<shoppinglist><Purchase><Item>x</Item></Purchase></shoppinglist>") << false << 0;
    QTest::newRow("other root") << QByteArray("<Inventory><Purchase><Item>x</Item></Purchase></Inventory>")
                                << false << 0;
    // The list element need not be the outermost one; the purchases below it are read as usual.
    QTest::newRow("list element below another root")
        << QByteArray("<Doc><ShoppingList><Purchase><Item>x</Item></Purchase></ShoppingList></Doc>") << true
        << 1;
    // A list without purchases is valid with zero rows, which callers can tell from a text that is
    // no list only by the valid flag.
    QTest::newRow("no purchases") << QByteArray("<ShoppingList></ShoppingList>") << true << 0;
    // Far more tree than text would take memory out of all proportion to the file.
    QTest::newRow("a purchase holding a flood of empty elements")
        << QByteArray("<ShoppingList><Purchase><Item>x</Item>") + QByteArray("<a/>").repeated(1'000'000) +
               QByteArray("</Purchase></ShoppingList>")
        << false << 0;
    // The empty elements count wherever they stand, also inside a field's text. The whole text is
    // then refused, and even the item before the flood gives no row.
    QTest::newRow("a flood nested below a field")
        << QByteArray("<ShoppingList><Purchase><Item>x") + QByteArray("<b/>").repeated(1'000'000) +
               QByteArray("</Item></Purchase></ShoppingList>")
        << false << 0;
    // Declarations before the list are read and dropped: any number of them is fine.
    QTest::newRow("a flood of declarations before the list")
        << QByteArray("<!DOCTYPE x>").repeated(1'000'000) +
               QByteArray("<ShoppingList><Purchase><Item>x</Item></Purchase></ShoppingList>")
        << true << 1;
    // Three attributes on each of 100,000 purchases and one on the root make 300,001 in all. They
    // are skipped, and their number does not make the text invalid.
    QTest::newRow("attributes on every element")
        << QByteArray("<ShoppingList a='1'>") +
               QByteArray("<Purchase b='2' c='3'><Item d='4'>x</Item></Purchase>").repeated(100'000) +
               QByteArray("</ShoppingList>")
        << true << 100'000;
}

void TestListFile::invalidFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, rows);
    const ReadResult r = read(text.toStdString());
    QCOMPARE(r.valid, valid);
    QCOMPARE(int(r.rows.size()), rows);
}

void TestListFile::purchasesStartFromDefaults()
{
    // The first purchase sets every field the reader takes, so a value carried over into the
    // second one would show in the checks that follow.
    const ReadResult r =
        read(fileWith("<Purchase><Selected>YES</Selected><Qty>4</Qty><Item>A</Item>"
                      "<Price>3</Price><Store>S</Store><Aisle>1</Aisle><Notes>note</Notes></Purchase>"
                      "<Purchase><Item>B</Item></Purchase>"));
    QCOMPARE(r.rows.size(), std::size_t(2));
    const ItemRow& b = r.rows[1];
    QCOMPARE(b.checked(), false);
    QCOMPARE(q(b.cell(Cell::Qty)), QStringLiteral("0"));
    QCOMPARE(q(b.cell(Cell::Price)), QStringLiteral("0.00"));
    QCOMPARE(q(b.cell(Cell::Store)), QString());
    QCOMPARE(q(b.cell(Cell::Aisle)), QString());
    QCOMPARE(q(b.cell(Cell::Notes)), QString());
}

// A row the program shows comes back: a purchase without a description is read as long as
// any field it holds has a text; one that holds nothing gives no row.
void TestListFile::purchaseWithoutDescription_data()
{
    QTest::addColumn<QByteArray>("purchases");
    QTest::addColumn<QStringList>("rows"); // each: check mark, then Qty|Item|Price|Store|Notes

    // Read the expected text as check mark, quantity, item, price, store and notes: "-0||0.00|S|"
    // is an unchecked row with quantity 0, no item, price 0.00, store S and no notes.
    QTest::newRow("empty Item, a store")
        << QByteArray("<Purchase><Item></Item><Store>S</Store></Purchase>") << QStringList{"-0||0.00|S|"};
    QTest::newRow("no Item element")
        << QByteArray("<Purchase><Store>Toy shop</Store><Notes>gift card</Notes><Price>25</Price></Purchase>")
        << QStringList{"-0||25.00|Toy shop|gift card"};
    // The text "YES" alone is enough to make a row, and the remaining cells are the defaults.
    QTest::newRow("only a check mark") << QByteArray("<Purchase><Selected>YES</Selected></Purchase>")
                                       << QStringList{"x0||0.00||"};
    QTest::newRow("only a quantity") << QByteArray("<Purchase><Qty>2</Qty></Purchase>") << QStringList{"-2||0.00||"};
    QTest::newRow("empty purchase") << QByteArray("<Purchase></Purchase>") << QStringList{};
    QTest::newRow("only empty fields")
        << QByteArray("<Purchase><Selected></Selected><Qty></Qty><Item></Item><Price></Price><Notes></Notes>"
                      "</Purchase>")
        << QStringList{};
    // Amount is not taken as a field, so its text cannot keep a purchase alive. The next case
    // shows the same for tags the reader does not know.
    QTest::newRow("only an Amount, which is never read")
        << QByteArray("<Purchase><Amount>5.00</Amount></Purchase>") << QStringList{};
    QTest::newRow("only unknown fields") << QByteArray("<Purchase><Colour>red</Colour></Purchase>")
                                         << QStringList{};
    // The unfinished second purchase has a check mark and a quantity, which would be enough if it
    // were complete. Cut off without an item, it is dropped.
    QTest::newRow("cut off before its description")
        << QByteArray("<Purchase><Item>a</Item></Purchase><Purchase><Selected>YES</Selected><Qty>2</Qty>")
        << QStringList{"-0|a|0.00||"};
    // Once the item has been read, an unfinished purchase is kept with what it has. Even the
    // price, whose end tag is missing, is used: "1" becomes 1.00.
    QTest::newRow("cut off after its description")
        << QByteArray("<Purchase><Selected>YES</Selected><Qty>2</Qty><Item>b</Item><Price>1")
        << QStringList{"x2|b|1.00||"};
    QTest::newRow("among other purchases")
        << QByteArray("<Purchase><Item>a</Item></Purchase><Purchase></Purchase>"
                      "<Purchase><Notes>n</Notes></Purchase>")
        << QStringList{"-0|a|0.00||", "-0||0.00||n"};
}

void TestListFile::purchaseWithoutDescription()
{
    QFETCH(QByteArray, purchases);
    QFETCH(QStringList, rows);
    // A text that ends inside a purchase is cut off there.
    const bool cut = !purchases.endsWith("</Purchase>");
    // A cut text gets the head but no closing tag, as adding one would change where and how the
    // text breaks off.
    const ReadResult r = read(cut ? kHead + purchases.toStdString() : fileWith(purchases.toStdString()));
    QVERIFY(r.valid);
    QCOMPARE(r.damaged, cut);
    QStringList got;
    for (const ItemRow& row : r.rows)
        got << QString(row.checked() ? "x" : "-") + q(row.cell(Cell::Qty)) + "|" + q(row.cell(Cell::Item)) + "|" +
                   q(row.cell(Cell::Price)) + "|" + q(row.cell(Cell::Store)) + "|" + q(row.cell(Cell::Notes));
    QCOMPARE(got, rows);

    // What the writer makes of a row without a description reads back as that row.
    const std::vector<ItemRow> written = {makeRow(true, {"1", "", "25.00", "25.00", "Toy shop", "", "gift card"}),
                                          makeRow(false, {"", "", "", "", "", "", ""})};
    // The second row is empty in every cell, yet it is written with NO in its Selected element.
    // That text is enough for the reader to keep the purchase, so the count of rows stays the
    // same.
    const ReadResult back = read(listfile::listFileText(written));
    QCOMPARE(back.rows.size(), written.size());
    QCOMPARE(q(back.rows[0].cell(Cell::Store)), QStringLiteral("Toy shop"));
    QVERIFY(!back.rows[1].checked());
}

void TestListFile::unreadablePricesCounted()
{
    // Counted: no number, or two; not counted: the empty price, a blank one, and prices
    // that read (negative ones are turned down later, with their own message).
    const ReadResult r =
        read(fileWith("<Purchase><Item>a</Item><Price>abc</Price></Purchase>"
                      "<Purchase><Item>b</Item><Price>12abc</Price></Purchase>"
                      "<Purchase><Item>c</Item><Price>1,234</Price></Purchase>"
                      "<Purchase><Item>d</Item><Price>2,50</Price></Purchase>"
                      "<Purchase><Item>e</Item><Price></Price></Purchase>"
                      "<Purchase><Item>f</Item><Price> </Price></Purchase>"
                      "<Purchase><Item>g</Item><Price>(5.00)</Price></Purchase>"
                      "<Purchase><Item>h</Item><Price>-5</Price></Purchase>"
                      "<Purchase><Item>i</Item><Price>xyz</Price><Price>3</Price></Purchase>"
                      "<Purchase><Item>j</Item><Price>1e400</Price></Purchase>"));
    // A price that cannot be read costs only its own cell; the purchase still gives a row.
    QCOMPARE(r.rows.size(), std::size_t(10));
    // The three are "abc", "12abc" and "1,234". Purchase i is not among them: its later price 3
    // replaces "xyz" before the count is taken, so a price is judged by its last element.
    QCOMPARE(r.unreadablePrices, 3);
    QCOMPARE(QString::fromStdString(r.firstUnreadablePrice), QStringLiteral("abc"));
    QStringList prices;
    for (const ItemRow& row : r.rows)
        prices << q(row.cell(Cell::Price));
    // An empty price element leaves the default 0.00 in place, while one holding a blank gives an
    // empty cell. Neither is counted as unreadable.
    QCOMPARE(prices, (QStringList{"", "", "", "2.50", "0.00", "", "", "(5.00)", "3.00", "1e400"}));
    QCOMPARE(read(fileWith("<Purchase><Item>a</Item><Price>1.25</Price></Purchase>")).unreadablePrices, 0);
}

void TestListFile::damagedXmlKeepsEarlierRows()
{
    std::vector<ItemRow> rows;
    for (const char* name : {"First", "Second", "Third"})
        rows.push_back(makeRow(false, {"1", name, "1.00", "1.00", "S", "A", ""}));
    std::string text = listfile::listFileText(rows);
    // Cut the file in the middle of the third purchase, with a stray "<<" for good measure.
    text.resize(text.find("<Item>Third") + 6);
    text += "Thi<<rd";
    const ReadResult r = read(text);
    QVERIFY(r.valid);
    // At least two, because the third purchase is broken in the middle of its item; the test
    // leaves open whether a part of it becomes a row.
    QVERIFY(r.rows.size() >= 2);
    QCOMPARE(q(r.rows[0].cell(Cell::Item)), QStringLiteral("First"));
    QCOMPARE(q(r.rows[1].cell(Cell::Item)), QStringLiteral("Second"));
}

void TestListFile::damage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("items");

    const std::vector<ItemRow> two = {makeRow(true, {"1", "A", "1.00", "1.00", "S", "1", ""}),
                                      makeRow(false, {"2", "B", "2.00", "4.00", "T", "2", "n"})};
    const QByteArray own = QByteArray::fromStdString(listfile::listFileText(two));
    QTest::newRow("own file, declarations and all") << own << false << QStringList{"A", "B"};
    // The last 40 bytes hold the end tags of both the list and the second purchase. That purchase
    // is left open, but its item B was already read, so it stays.
    QTest::newRow("cut short") << own.left(own.size() - 40) << true << QStringList{"A", "B"};
    // The 7 is the length of "<Item>A", so the text stops right after the letter. The unclosed
    // item still gives a row.
    QTest::newRow("cut short in the first purchase")
        << own.left(own.indexOf("<Item>A") + 7) << true << QStringList{"A"};
    // An error inside a field marks the file as damaged without ending the reading: the item keeps
    // the B before the brackets, and the purchase after it is read too.
    QTest::newRow("double brackets in a field")
        << QByteArray::fromStdString(fileWith("<Purchase><Item>A</Item></Purchase><Purchase><Item>B<<x</Item>"
                                              "</Purchase><Purchase><Item>C</Item></Purchase>"))
        << true << QStringList{"A", "B", "C"};
    QTest::newRow("unquoted attribute in a purchase")
        << QByteArray::fromStdString(fileWith("<Purchase x=1><Item>A</Item></Purchase>")) << true
        << QStringList{"A"};
    // The faulty element stands beside the purchases and not in one. It still counts, since it
    // lies within the list element.
    QTest::newRow("> missing after / in the list element")
        << QByteArray("<ShoppingList><Purchase><Item>A</Item></Purchase><x/ ></ShoppingList>") << true
        << QStringList{"A"};
    // The same kind of fault before the list element is ignored, because no purchase can have been
    // lost there.
    QTest::newRow("error in the prolog only")
        << QByteArray("<?xml?>\r\n<ShoppingList><Purchase><Item>A</Item></Purchase></ShoppingList>") << false
        << QStringList{"A"};
}

void TestListFile::damage()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, damaged);
    QFETCH(QStringList, items);
    const ReadResult r = read(text.toStdString());
    QVERIFY(r.valid);
    QCOMPARE(r.damaged, damaged);
    QStringList got;
    for (const ItemRow& row : r.rows)
        got << q(row.cell(Cell::Item));
    QCOMPARE(got, items);
}

void TestListFile::nestingDepth_data()
{
    QTest::addColumn<int>("levels"); // below the list element
    QTest::addColumn<bool>("valid");
    QTest::newRow("the format's own three levels") << 2 << true;
    // The list element itself is a level, so 9,999 below it make exactly the 10,000 that are still
    // accepted. The next case has 10,001 and is refused.
    QTest::newRow("10,000 levels in all") << 9'999 << true;
    QTest::newRow("one more") << 10'000 << false;
    QTest::newRow("a million") << 1'000'000 << false;
}

void TestListFile::nestingDepth()
{
    QFETCH(int, levels);
    QFETCH(bool, valid);
    std::string text = "<ShoppingList><Purchase><Item>A</Item>";
    // Counting starts at 1 because the purchase is already the first level. For 2 levels this adds
    // one element beside Item, at the same depth.
    for (int i = 1; i < levels; ++i)
        text += "<a>";
    // Every opened element is closed again, so the text is well-formed and its depth alone can
    // make it invalid.
    for (int i = 1; i < levels; ++i)
        text += "</a>";
    text += "</Purchase></ShoppingList>";
    const ReadResult r = read(text);
    QCOMPARE(r.valid, valid);
    // Too deep a text gives no rows at all, not even the item that was complete before the nesting
    // began.
    QCOMPARE(r.rows.size(), std::size_t(valid ? 1 : 0));
}

// In the text below, the e after \xE9 is written as \x65. A plain e is a hexadecimal digit and
// would be taken into the escape before it.
void TestListFile::windows1252File()
{
    // "Café" and "Crème brûlée" as a Windows program writes them: one byte per letter, and
    // 0x80 is the euro sign.
    const std::string bytes = fileWith("<Purchase><Item>Caf\xE9</Item><Store>Cr\xE8me br\xFBl\xE9\x65</Store>"
                                       "<Notes>\x80 5</Notes></Purchase>");
    // Decoding comes first because the reader works on UTF-8; the single bytes for the accented
    // letters would be malformed there.
    const ReadResult r = read(decodeFileText(bytes));
    QCOMPARE(r.rows.size(), std::size_t(1));
    QCOMPARE(q(r.rows[0].cell(Cell::Item)), QStringLiteral("Café"));
    QCOMPARE(q(r.rows[0].cell(Cell::Store)), QStringLiteral("Crème brûlée"));
    QCOMPARE(q(r.rows[0].cell(Cell::Notes)), QStringLiteral("€ 5"));
}

void TestListFile::decodesSequenceBySequence_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("plain <x>") << QStringLiteral("plain <x>");
    QTest::newRow("valid UTF-8 of every length")
        << QByteArray("\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x8E") << QStringLiteral("é € \U0001F34E");
    // Only the last byte begins no complete sequence, so it alone is read as Windows-1252 while
    // the UTF-8 before it is kept. The literal is split because the c of "che" would otherwise
    // belong to the escape \xAE.
    QTest::newRow("one stray byte garbles nothing else") << QByteArray("Cr\xC3\xA8me fra\xC3\xAE"
                                                                       "che, caf\xE9")
                                                         << QStringLiteral("Crème fraîche, café");
    QTest::newRow("Windows-1252 throughout")
        << QByteArray("Caf\xE9 \x80 5 \x93q\x94 \x9F") << QStringLiteral("Café € 5 “q” Ÿ");
    // Windows-1252 assigns no character to these five bytes, so each becomes the code point of the
    // same number, such as 0x81 to U+0081.
    QTest::newRow("undefined Windows-1252 bytes keep their value")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // E2 announces three bytes but only two are there. Both are then decoded one by one, E2 to â
    // and 82 to the low quotation mark, and neither is dropped.
    QTest::newRow("sequence cut short at the end") << QByteArray("ab\xE2\x82") << QStringLiteral("abâ‚");
    QTest::newRow("sequence cut short by ASCII") << QByteArray("\xE2\x82x") << QStringLiteral("â‚x");
    // Both sequences would spell a slash in more bytes than it needs, which UTF-8 forbids. The
    // five bytes are therefore decoded singly.
    QTest::newRow("overlong form") << QByteArray("\xC0\xAF\xE0\x80\xAF") << QStringLiteral("À¯à€¯");
    // ED A0 80 would be U+D800, half of a surrogate pair and no character of its own. The three
    // bytes become í, a no-break space and €.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0€");
    // The sequence would stand for U+110000, one past the last code point, so its four bytes are
    // decoded singly as well.
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("ô\u0090€€");
    QTest::newRow("stray continuation bytes between valid ones")
        << QByteArray("\xC3\xA9\xA9\xC3\xA9") << QStringLiteral("é©é");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestListFile::decodesSequenceBySequence()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::string decoded = decodeFileText(bytes.toStdString());
    // Whatever the input was, the result must be valid UTF-8, as the reader and the cells take it
    // as such.
    QVERIFY(isValidUtf8(decoded));
    QCOMPARE(q(decoded), text);
    // A valid text decodes to itself.
    QCOMPARE(q(decodeFileText(decoded)), text);
}

void TestListFile::decodedBytesOfOneByteSurviveARoundTrip()
{
    // Every byte that starts no sequence becomes a character of its own, a different one for
    // each byte value, so the original byte can always be written back.
    QSet<QString> seen;
    // From 0x80 on, a byte standing alone is never valid UTF-8, so each of these 128 takes the
    // single-byte path.
    for (int b = 0x80; b < 0x100; ++b) {
        const QString text = q(decodeFileText(std::string(1, static_cast<char>(b))));
        QCOMPARE(text.size(), 1);
        // A replacement character would be the same for every bad byte, and the original value
        // would be lost.
        QVERIFY(text != QChar(0xFFFD));
        seen.insert(text);
    }
    // The set drops duplicates, so a size of 128 means that no two byte values share a character.
    QCOMPARE(seen.size(), 0x80);
}

void TestListFile::roundTrip()
{
    // The rows hold what could get changed on the way: entities as plain text, quantities that are
    // no numbers, and cells with outer blanks or only blanks. The prices are already in their
    // normal form, so they should come back unchanged.
    const std::vector<ItemRow> rows = {
        makeRow(true, {"2", "Milk & eggs", "1.25", "2.50", "Corner", "3", ""}),
        makeRow(false, {"abc", "<b>bold</b>", "1,234.50", "0.00", "", "", "it's \"quoted\""}),
        makeRow(true, {"$A", "Crème brûlée", "0.00", "0.00", "Bäckerei", "Ø", "&amp; stays"}),
        makeRow(false, {"", "x", "7.00", "0.00", " padded ", "  ", "a > b"}),
    };
    const ReadResult r = read(listfile::listFileText(rows));
    QCOMPARE(r.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(r.rows[i].checked(), rows[i].checked());
        // Amount is left out, as the reader does not fill it and it would differ from the row that
        // was written.
        for (const Cell c : {Cell::Qty, Cell::Item, Cell::Price, Cell::Store, Cell::Aisle, Cell::Notes})
            QCOMPARE(q(r.rows[i].cell(c)), q(rows[i].cell(c)));
    }
}

void TestListFile::pumpCalledPerPurchase()
{
    // Three purchases give two rows here, so counting rows instead of purchases would end at 2.
    int pumps = 0;
    const ReadResult r = listfile::readList(
        fileWith(
            "<Purchase><Item>a</Item></Purchase><Purchase></Purchase><Purchase><Item>b</Item></Purchase>"),
        {",", "."}, [&pumps] { ++pumps; });
    QCOMPARE(r.rows.size(), std::size_t(2));
    // Skipped purchases count too.
    QCOMPARE(pumps, 3);
}

void TestListFile::largeListReadWhole()
{
    // Several megabytes, so that purchases straddle every place where reading takes the
    // finished ones; texts of varying length, with entities and multi-byte characters.
    std::vector<ItemRow> rows;
    for (int i = 0; i < 20'000; ++i) {
        const std::string n = std::to_string(i);
        // The run of x grows from 0 to 96 letters and starts over, so purchases differ in length
        // and their borders, entities and multi-byte characters fall on ever different places of a
        // block.
        rows.push_back(makeRow(
            i % 3 == 0,
            {n, "Item \xC3\xA9 & " + std::string(static_cast<std::size_t>(i % 97), 'x') + n, "1.00", "",
             "Store " + std::to_string(i % 7), "<" + n + ">", i % 5 ? "" : "note \xE2\x80\x94 " + n}));
    }
    const std::string text = listfile::listFileText(rows);
    // If the text became too small, it might be read in one go and the places between blocks would
    // go untested.
    QVERIFY(text.size() > 3'000'000);
    const ReadResult r = read(text);
    QVERIFY(r.valid);
    QVERIFY(!r.damaged);
    QCOMPARE(r.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(r.rows[i].checked(), rows[i].checked());
        for (const Cell c : {Cell::Qty, Cell::Item, Cell::Store, Cell::Aisle, Cell::Notes})
            QCOMPARE(q(r.rows[i].cell(c)), q(rows[i].cell(c)));
    }
}

void TestListFile::piecesGiveTheSameResult_data()
{
    QTest::addColumn<QByteArray>("text");
    const std::vector<ItemRow> rows = {
        makeRow(true, {"1", "Cr\xC3\xA8me & co", "1.00", "", "S", "1", "\xE2\x80\x94"}),
        makeRow(false, {"2", "B", "2.00", "", "T", "2", "n"})};
    const QByteArray own = QByteArray::fromStdString(listfile::listFileText(rows));
    QTest::newRow("own file") << own;
    QTest::newRow("cut short") << own.left(own.size() - 30);
    // A multi-byte character right after an end tag can be split between pieces just where the
    // reader could take a finished part, and the second Item must still override the first.
    QTest::newRow("character after an end tag") << QByteArray(
        "<ShoppingList><Purchase><Item>a</Item>\xE2\x80\x94<Item>b</Item></Purchase></ShoppingList>");
    // The odd tag resets the root in the middle of the list, and a second list element follows.
    // The reset has to act the same whether or not earlier purchases have been taken already.
    QTest::newRow("prolog inside the root")
        << QByteArray("<ShoppingList><Purchase><Item>a</Item></Purchase><b?></b> <ShoppingList>"
                      "<Purchase><Item>c</Item></Purchase></ShoppingList>");
    QTest::newRow("list below another root")
        << QByteArray("<Doc><ShoppingList><Purchase><Item>x</Item></Purchase></ShoppingList></Doc>");
    QTest::newRow("error in a purchase") << QByteArray(
        "<ShoppingList><Purchase><Item>a<<</Item></Purchase><Purchase><Item>b</Item></Purchase>");
}

void TestListFile::piecesGiveTheSameResult()
{
    QFETCH(QByteArray, text);
    const std::string s = text.toStdString();
    // Reading in one call is the measure for the pieces, so this test proves agreement only; what
    // is right is settled by the other tests.
    const ReadResult whole = read(s);
    // A size of 1 puts a break between every two bytes, also within tags, entities and multi-byte
    // characters. The other sizes move the breaks to different places.
    for (std::size_t piece : {1, 2, 3, 5, 8, 13}) {
        const ReadResult r = listfile::detail::readListInPieces(s, {",", "."}, piece);
        QCOMPARE(r.valid, whole.valid);
        QCOMPARE(r.damaged, whole.damaged);
        QVERIFY(r.rows == whole.rows);
    }
}

void TestListFile::rootResetLateInALargeText()
{
    // A prolog met inside the root far into the text resets the root, which then takes the
    // next name: the text is no list, however many purchases came before.
    std::string purchases;
    for (int i = 0; i < 40'000; ++i)
        purchases += "<Purchase><Item>Item " + std::to_string(i) + "</Item></Purchase>\r\n";
    // After the reset the next name, Inventory, becomes the root, and that is not the name of a
    // list.
    const std::string text = "<ShoppingList>" + purchases + "<b?></b> <Inventory>z</Inventory>";
    QVERIFY(text.size() > 1'000'000);
    const ReadResult r = read(text);
    QVERIFY(!r.valid);
    // The rows from the earlier part may already have been collected when the reset comes, so they
    // must be thrown away again and not returned with an invalid result.
    QVERIFY(r.rows.empty());
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
