// The report text without a window: the worked shopping trip line by line, the grouping
// per run of store texts with each group's total, the item line's fields and widths, and
// money text under other separators.
#include "TripReport.h"
#include "core/report/ReportText.h"

#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

using Rows = std::vector<ItemRow>;
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(ItemRow)

namespace {

ItemRow Row(bool checked, const char* qty, const char* item, const char* price, const char* amount,
            const char* store, const char* aisle, const char* notes = "")
{
    return ItemRow(checked, true, {qty, item, price, amount, store, aisle, notes});
}

QString Q(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The report's lines (each closed by a line break, so the text splits into lines + "").
QStringList Lines(const ReportText& r)
{
    QStringList lines = Q(r.text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

ReportText Build(const Rows& rows)
{
    return BuildReportText(rows, MoneySeparators{",", "."});
}

// The grouping skeleton: "Store: <text>" lines and each total line as "Total <money>".
QStringList Skeleton(const ReportText& r)
{
    QStringList out;
    for (const QString& line : Lines(r)) {
        if (line.startsWith(QLatin1String("Store: ")))
            out << line;
        else if (line.contains(QLatin1String("Total spent in this store: ")))
            out << QStringLiteral("Total ") + line.section(QLatin1String(": "), 1).trimmed();
    }
    return out;
}

const Rows kWorkedExample = {
    Row(true, "3", "Olives", "0.99", "2.97", "Deli", "1"),
    Row(false, "1", "Coffee beans", "12.00", "12.00", "Deli", "2"),
    Row(true, "2", "Milk", "1.25", "2.50", "Market", "3", "low fat"),
    Row(true, "1", "Bread", "2.10", "2.10", "Market", "7"),
};

} // namespace

class TestReportText : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void stylesCoverHeadingsAndTotals();
    void grouping_data();
    void grouping();
    void itemLine_data();
    void itemLine();
    void emptyReports_data();
    void emptyReports();
    void otherSeparators();
    void longCellWidensNoFurtherThanTheCap();
    void piecesMakeTheWholeReport_data();
    void piecesMakeTheWholeReport();
    void wordsOfAnotherLanguage();
};

void TestReportText::workedExample()
{
    const ReportText r = Build(kWorkedExample);
    const QString expected = QString::fromUtf8(kTripReportText);
    QCOMPARE(Q(r.text), expected);

    const QStringList lines = Lines(r);
    QCOMPARE(lines.size(), 25);
    for (int n : {6, 17, 20})
        QCOMPARE(lines[n - 1].size(), 45);
    QCOMPARE(lines[2].size(), 47);
    QCOMPARE(lines[8].size(), 55);
    QCOMPARE(lines[22].size(), 55);
}

void TestReportText::stylesCoverHeadingsAndTotals()
{
    const ReportText r = Build(kWorkedExample);
    QStringList styled;
    for (const ReportSpan& s : r.spans) {
        QVERIFY(s.begin < s.end && s.end <= r.text.size());
        const char* kind = s.kind == ReportSpan::Kind::StoreHeading ? "H:"
                           : s.kind == ReportSpan::Kind::StoreTotal ? "T:"
                                                                     : "C:";
        styled << QString::fromLatin1(kind) + Q(r.text.substr(s.begin, s.end - s.begin));
    }
    const QString columns = QStringLiteral("C:      Qty Item      Price Amount Store    Aisle");
    QCOMPARE(styled,
             (QStringList{QStringLiteral("H:Store: Deli"), columns,
                          QStringLiteral("T:           Total spent in this store:              2.97"),
                          QStringLiteral("H:Store: Market"), columns,
                          QStringLiteral("T:           Total spent in this store:              4.60")}));
}

void TestReportText::grouping_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("skeleton");

    QTest::newRow("several stores, unchecked rows skipped")
        << Rows{Row(true, "1", "Tea", "2.00", "2.00", "Deli", "1"),
                Row(false, "1", "Rope", "9.00", "9.00", "Hardware", "1"),
                Row(true, "2", "Milk", "1.00", "2.00", "Market", "2"),
                Row(true, "1", "Nails", "3.50", "3.50", "Hardware", "4"),
                Row(true, "1", "Jam", "1.25", "1.25", "Hardware", "5")}
        << QStringList{"Store: Deli", "Total 2.00",      "Store: Market",
                       "Total 2.00",  "Store: Hardware", "Total 4.75"};
    // Rows out of shopping order: each run of a store is a group of its own.
    QTest::newRow("a store in two runs") << Rows{Row(true, "1", "Tea", "2.00", "2.00", "Deli", "1"),
                                                 Row(true, "1", "Milk", "1.00", "1.00", "Market", "2"),
                                                 Row(true, "2", "Jam", "3.00", "6.00", "Deli", "1")}
                                         << QStringList{"Store: Deli", "Total 2.00",  "Store: Market",
                                                        "Total 1.00",  "Store: Deli", "Total 6.00"};
    // Shopping order puts them together, but the texts differ: each change is a new group.
    QTest::newRow("Market against market with a blank")
        << Rows{Row(true, "1", "Tea", "2.00", "2.00", "Market", "1"),
                Row(true, "1", "Milk", "1.00", "1.00", "market ", "1"),
                Row(true, "1", "Jam", "3.00", "3.00", "Market", "2")}
        << QStringList{"Store: Market", "Total 2.00",    "Store: market ",
                       "Total 1.00",    "Store: Market", "Total 3.00"};
    QTest::newRow("negative amounts lower the total")
        << Rows{Row(true, "-2", "Refund", "3.00", "(6.00)", "Deli", "1"),
                Row(true, "1", "Tea", "2.00", "2.00", "Market", "1"),
                Row(true, "1", "Jam", "1.00", "1.00", "Market", "1"),
                Row(true, "-1", "Bottle", "4.00", "(4.00)", "Market", "2")}
        << QStringList{"Store: Deli", "Total (6.00)", "Store: Market", "Total (1.00)"};
    // Every group closes with its dashes and total, whatever the total of the last one.
    QTest::newRow("last store totalling zero")
        << Rows{Row(true, "1", "Tea", "2.00", "2.00", "Deli", "1"),
                Row(true, "0", "Milk", "1.00", "0.00", "Market", "1")}
        << QStringList{"Store: Deli", "Total 2.00", "Store: Market", "Total 0.00"};
    QTest::newRow("last store with a negative total")
        << Rows{Row(true, "1", "Tea", "2.00", "2.00", "Deli", "1"),
                Row(true, "-2", "Refund", "3.00", "(6.00)", "Market", "1")}
        << QStringList{"Store: Deli", "Total 2.00", "Store: Market", "Total (6.00)"};
    // No store text is special: not even one that looks like a marker.
    QTest::newRow("__INIT__ is a store like any other")
        << Rows{Row(true, "1", "Tea", "2.00", "2.00", "__INIT__", "1"),
                Row(true, "1", "Milk", "1.00", "1.00", "Deli", "1")}
        << QStringList{"Store: __INIT__", "Total 2.00", "Store: Deli", "Total 1.00"};
    QTest::newRow("empty store text") << Rows{Row(true, "1", "Tea", "2.00", "2.00", "", "1"),
                                              Row(true, "1", "Milk", "1.00", "1.00", "", "1")}
                                      << QStringList{"Store: ", "Total 3.00"};
    QTest::newRow("thousands in the total") << Rows{Row(true, "1", "Bike", "999.99", "999.99", "Cycles", "1"),
                                                    Row(true, "1", "Lock", "234.51", "234.51", "Cycles", "1")}
                                            << QStringList{"Store: Cycles", "Total 1,234.50"};
}

void TestReportText::grouping()
{
    QFETCH(Rows, rows);
    QFETCH(QStringList, skeleton);
    const ReportText r = Build(rows);
    QCOMPARE(Skeleton(r), skeleton);
    // Each group: "Store:", empty, heading, dashes, 3 lines per item, dashes, total, 2 empty.
    int checked = 0;
    for (const ItemRow& row : rows)
        checked += row.checked() ? 1 : 0;
    QCOMPARE(Lines(r).size(), static_cast<int>(skeleton.size()) / 2 * 8 + 3 * checked);
}

void TestReportText::itemLine_data()
{
    QTest::addColumn<ItemRow>("row");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("itemLine");
    QTest::addColumn<QString>("notesLine");

    QTest::newRow("plain") << Row(true, "2", "Milk", "1.25", "2.50", "Market", "3", "low fat")
                           << "      Qty Item    Price Amount Store    Aisle"
                           << " ____   2 Milk     1.25   2.50 Market   3  "
                           << "          low fat ";
    // An unreadable quantity prints as 1, but its characters still set the width.
    QTest::newRow("non-numeric qty") << Row(true, "abc", "Tea", "2.00", "0.00", "Deli", "1")
                                     << "        Qty Item   Price Amount Store  Aisle"
                                     << " ____     1 Tea     2.00   0.00 Deli   1  "
                                     << "           ";
    QTest::newRow("hexadecimal qty") << Row(true, "0x10", "Eggs", "0.25", "4.00", "Farm", "12")
                                     << "         Qty Item    Price Amount Store  Aisle"
                                     << " ____     16 Eggs     0.25   4.00 Farm   12  "
                                     << "           ";
    // The money text's eight characters set the width; the line shows a plain number.
    QTest::newRow("price with thousands separator")
        << Row(true, "1", "Bike", "1,234.50", "1,234.50", "Cycles", "A")
        << "      Qty Item        Price     Amount Store    Aisle"
        << " ____   1 Bike      1234.50    1234.50 Cycles   A  "
        << "           ";
    QTest::newRow("negative amount") << Row(true, "-2", "Refund", "3.00", "(6.00)", "Deli", "1")
                                     << "       Qty Item      Price   Amount Store  Aisle"
                                     << " ____   -2 Refund     3.00    -6.00 Deli   1  "
                                     << "           ";
    // Notes widen nothing; headings wider than their column are written whole.
    QTest::newRow("long notes, short cells")
        << Row(true, "1", "X", "0.00", "0.00", "S", "", "a note longer than every column")
        << "      Qty Item  Price Amount Store Aisle"
        << " ____   1 X     0.00   0.00 S     "
        << "          a note longer than every column ";
    // Widths count characters, not the bytes of their UTF-8 text.
    QTest::newRow("accented texts") << Row(true, "1", "Café", "3.00", "3.00", "Bäckerei", "Süß", "für Anna")
                                    << "      Qty Item    Price Amount Store      Aisle"
                                    << " ____   1 Café     3.00   3.00 Bäckerei   Süß  "
                                    << "          für Anna ";
}

void TestReportText::itemLine()
{
    QFETCH(ItemRow, row);
    QFETCH(QString, heading);
    QFETCH(QString, itemLine);
    QFETCH(QString, notesLine);
    const QStringList lines = Lines(Build(Rows{row}));
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[2], heading);
    QCOMPARE(lines[5], itemLine);
    QCOMPARE(lines[6], notesLine);
}

void TestReportText::emptyReports_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::newRow("no rows") << Rows{};
    QTest::newRow("no checked rows") << Rows{Row(false, "1", "Tea", "2.00", "2.00", "Deli", "1")};
}

void TestReportText::emptyReports()
{
    QFETCH(Rows, rows);
    const ReportText r = Build(rows);
    QCOMPARE(Q(r.text), QString());
    QVERIFY(r.spans.empty());
}

void TestReportText::otherSeparators()
{
    // A decimal comma and a point for thousands: money text is read and written with
    // them, the item lines keep plain numbers with a point.
    const Rows rows{Row(true, "1", "Rad", "1.234,50", "1.234,50", "Zweirad", "1"),
                    Row(true, "2", "Schloss", "10,25", "20,50", "Zweirad", "1")};
    const QStringList lines = Lines(BuildReportText(rows, MoneySeparators{".", ","}));
    QCOMPARE(lines[5], QStringLiteral(" ____   1 Rad          1234.50    1234.50 Zweirad   1  "));
    QCOMPARE(lines[8], QStringLiteral(" ____   2 Schloss        10.25      20.50 Zweirad   1  "));
    QCOMPARE(lines[11], QStringLiteral("           Total spent in this store:          1.255,00"));
}

void TestReportText::longCellWidensNoFurtherThanTheCap()
{
    // One huge description among many ordinary rows: it is written whole, but the other
    // lines are padded only as far as a cell at the cap would pad them, so the report
    // stays about as large as the list.
    const std::string huge(100000, 'x');
    const std::string atCap(kReportColumnCap, 'y');
    Rows rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(Row(true, "1", "Tea", "2.00", "2.00", "Deli", "1"));
    Rows capped = rows;
    rows.push_back(Row(true, "1", huge.c_str(), "2.00", "2.00", "Deli", "1"));
    capped.push_back(Row(true, "1", atCap.c_str(), "2.00", "2.00", "Deli", "1"));

    const ReportText r = Build(rows);
    const QStringList lines = Lines(r);
    const QStringList cappedLines = Lines(Build(capped));
    QCOMPARE(lines.size(), cappedLines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QLatin1Char('x')) || cappedLines[i].contains(QLatin1Char('y')))
            continue;
        QCOMPARE(lines[i], cappedLines[i]);
    }
    QVERIFY(r.text.size() < huge.size() + 200 * 3 * (kReportColumnCap + 64));
    // The huge cell's own line: the whole text, then one blank, then the price field.
    QVERIFY(r.text.find(" ____   1 " + huge + "    2.00   2.00 Deli   1  \n") != std::string::npos);
}

void TestReportText::piecesMakeTheWholeReport_data()
{
    QTest::addColumn<int>("pieceBytes");
    QTest::newRow("a line at a time") << 1;
    QTest::newRow("a few lines") << 100;
    QTest::newRow("many groups") << 5000;
    QTest::newRow("one piece") << 10000000;
}

// A report made a piece at a time is the same report: pieces end at line ends, and each
// piece's styled stretches, counted from its own start, land on the whole text's.
void TestReportText::piecesMakeTheWholeReport()
{
    QFETCH(int, pieceBytes);
    Rows rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back(Row(i % 3 != 0, i % 7 ? "2" : "abc", i % 11 ? "Tea" : "Caf\xC3\xA9 cr\xC3\xA8me", "1.25",
                           "2.50", i % 4 ? "Deli" : "Market", "1", i % 5 ? "" : "low fat"));
    const ReportText whole = Build(rows);
    ReportBuilder builder(rows, MoneySeparators{",", "."});
    std::string text;
    std::vector<ReportSpan> spans;
    ReportText piece;
    int pieces = 0;
    while (!builder.done()) {
        builder.next(static_cast<std::size_t>(pieceBytes), piece);
        ++pieces;
        QVERIFY(piece.text.empty() || piece.text.back() == '\n');
        for (ReportSpan s : piece.spans) {
            s.begin += text.size();
            s.end += text.size();
            spans.push_back(s);
        }
        text += piece.text;
    }
    QVERIFY(pieces > (pieceBytes < 1000 ? 100 : 0));
    QCOMPARE(Q(text), Q(whole.text));
    QVERIFY(spans == whole.spans);
}

void TestReportText::wordsOfAnotherLanguage()
{
    // The words stand where the English ones stand, measured in characters (an accented
    // letter is two bytes); a word longer than the English heading of its column widens
    // the column to its own length (Montant: the amounts move one place right).
    ReportWords french;
    french.heading(Cell::Qty) = "Qt\u00e9";
    french.heading(Cell::Item) = "Article";
    french.heading(Cell::Price) = "Prix";
    french.heading(Cell::Amount) = "Montant";
    french.heading(Cell::Store) = "Magasin";
    french.heading(Cell::Aisle) = "Rayon";
    french.storeHeading = "Magasin\u00a0: ";
    french.storeTotal = "Total d\u00e9pens\u00e9 dans ce magasin\u00a0: ";
    const ReportText r = BuildReportText(kWorkedExample, MoneySeparators{",", "."}, french);
    const QStringList lines = Lines(r);
    QCOMPARE(lines[0], QString::fromUtf8("Magasin\u00a0: Deli"));
    QCOMPARE(lines[2], QString::fromUtf8("      Qt\u00e9 Article    Prix Montant Magasin  Rayon"));
    QCOMPARE(lines[3], QStringLiteral("      --- -------- ------ ------- -------- ---"));
    QCOMPARE(lines[5], QStringLiteral(" ____   3 Olives     0.99    2.97 Deli     1  "));
    QCOMPARE(lines[8], QString::fromUtf8("           Total d\u00e9pens\u00e9 dans ce magasin\u00a0:              2.97"));
    // The styled stretches cover the words, whole characters included.
    QCOMPARE(Q(r.text.substr(r.spans[0].begin, r.spans[0].end - r.spans[0].begin)),
             QString::fromUtf8("Magasin\u00a0: Deli"));
    QCOMPARE(Q(r.text.substr(r.spans[2].begin, r.spans[2].end - r.spans[2].begin)), lines[8]);
    // A longer quantity heading widens the quantity column: the numbers stay under it.
    ReportWords german;
    german.heading(Cell::Qty) = "Menge";
    const QStringList germanLines = Lines(BuildReportText(kWorkedExample, MoneySeparators{",", "."}, german));
    QCOMPARE(germanLines[2], QStringLiteral("      Menge Item      Price Amount Store    Aisle"));
    QCOMPARE(germanLines[5], QStringLiteral(" ____     3 Olives     0.99   2.97 Deli     1  "));
    // The words left as they are give the English report.
    QCOMPARE(Q(BuildReportText(kWorkedExample, MoneySeparators{",", "."}, ReportWords()).text),
             QString::fromUtf8(kTripReportText));
}

QTEST_APPLESS_MAIN(TestReportText)
#include "tst_reporttext.moc"
