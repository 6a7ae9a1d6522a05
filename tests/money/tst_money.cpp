// Money text in two locales (comma/point and point/comma) and one with a multi-byte
// thousands separator, whole numbers, and one row's price and amount.
#include "core/money/Money.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The locales as their separators: "en" 1,234.50, "de" 1.234,50, "fr" 1 234,50 with a
// narrow no-break space (three bytes in UTF-8).
MoneySeparators seps(const QByteArray& locale)
{
    // Both separators are given in the order thousands, decimal. A name other than "de" or "fr"
    // falls through to the "en" pair at the end, so a misspelt locale name would silently test
    // "en" again.
    if (locale == "de")
        return {".", ","};
    // The thousands separator here is longer than one byte, so these rows catch code that steps
    // over a separator as if it were a single character.
    if (locale == "fr")
        return {"\xE2\x80\xAF", ","};
    return {",", "."};
}

// Writes an expected text in the "en" spelling with the separators of `locale`.
std::string localized(const std::string& en, const QByteArray& locale)
{
    // Builds a new string in one pass over the "en" text instead of replacing in place. With "de",
    // "1,234.50" becomes "1.234,50"; replacing all commas first and then all points would turn the
    // new points into commas as well. Characters other than ',' and '.' are copied, so signs,
    // blanks, letters and parentheses stay as the case wrote them.
    const MoneySeparators s = seps(locale);
    std::string out;
    for (char c : en) {
        if (c == ',')
            out.append(s.thousands);
        else if (c == '.')
            out.append(s.decimal);
        else
            out += c;
    }
    return out;
}

// Both conversions go through UTF-8, so the three-byte separator of "fr" survives the way from a
// test column to the money functions and back.
std::string str(const QString& s)
{
    return s.toStdString();
}
// Compared as QString so that a failure prints both texts.
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The data functions that loop over this list make one row per case and locale, with the locale in
// the row name, so a failure tells which spelling broke.
const QList<QByteArray> kLocales = {"en", "de", "fr"};

// The money format's rounding spelled out with the C library: the value's decimal expansion
// to 18 significant digits, then half away from zero at the hundredths ("en" separators).
std::string referenceMoney(double value)
{
    // The value must be finite: the loop below ends at the 'e' of the exponent, which the text of
    // an infinity or a NaN doesn't have. The sign is dropped here and put back as parentheses at
    // the end. The longest text, with a three-digit exponent, is far below 64 bytes.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    // Collects the digits without the point, 18 of them: one before the point and 17 after it.
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // With exponent e the value has e + 1 digits before the point, and two more reach the
    // hundredths. 1234.5 has e = 3, so keep is 6 and the cents are "123450". A negative keep means
    // a value below 0.001, which leaves cents empty and ends as zero.
    const int keep = std::atoi(p + 1) + 3; // digits down to the hundredths
    std::string cents;
    // The value lies from 0.001 up to 0.01, so its first digit is the thousandths and alone
    // decides between no cent and one cent: 0.005 gives "1", 0.004 gives "0".
    if (keep == 0) {
        cents = digits[0] >= '5' ? "1" : "0";
    } else if (keep > 0) {
        cents = digits.substr(0, static_cast<std::size_t>(keep));
        // Past 18 digits there is nothing left to copy, so zeros fill the rest. 1e20 has keep =
        // 23: 18 digits from the expansion and five zeros.
        cents.resize(static_cast<std::size_t>(keep), '0');
        // Looking at one digit is enough for half away from zero, as the sign is already gone and
        // a 5 rounds up whatever follows it. When keep reaches past the digits there is nothing to
        // round.
        if (static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5') {
            // Adds one cent by hand on the text, so that no floating-point step can disturb the
            // reference. Trailing nines turn to zeros and the digit before them goes up.
            std::size_t i = cents.size();
            while (i > 0 && cents[i - 1] == '9')
                cents[--i] = '0';
            // All digits were nines, so the number grows by one digit: 9.999 gives "999", then
            // "000", then "1000", which prints as 10.00.
            if (i == 0)
                cents.insert(cents.begin(), '1');
            else
                ++cents[i - 1];
        }
    }
    // For text of zeros only, find_first_not_of gives npos; the min turns that into the full
    // length, so everything is erased and cents ends up empty. The test for zero below relies on
    // that.
    cents.erase(0, std::min(cents.find_first_not_of('0'), cents.size()));
    const bool zero = cents.empty();
    // Two digits for the cents and at least one before the point: "5" becomes "005" and prints as
    // 0.05, and the empty text of a zero becomes "000" and prints as 0.00.
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');
    const std::string intPart = cents.substr(0, cents.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three, but not before
        // the first digit. For "1234" that is at i = 1, with three digits left.
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            out += ',';
        out += intPart[i];
    }
    out += '.';
    out += cents.substr(cents.size() - 2);
    // The parentheses depend on the rounded result and not only on the sign, so -0.004 prints as
    // "0.00" and not as "(0.00)".
    return value < 0 && !zero ? "(" + out + ")" : out;
}

// Values money text meets, many of them on or a hair beside a half cent, where a shortcut
// in the rounding would show.
std::vector<double> moneyValues(const QByteArray& family)
{
    // The fixed seed makes each run of a build test the same values. The engine's sequence is set
    // by the C++ standard but the distributions' results are not, so another standard library may
    // test other values.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::int64_t> cents(0, 999'999'999'999'999);
    std::uniform_int_distribution<std::int64_t> bigCents(100'000'000'000'000, 999'999'999'999'999);
    std::uniform_int_distribution<int> qty(1, 10000);
    std::uniform_real_distribution<double> exponent(-8, 22);
    std::vector<double> out;
    for (int i = 0; i < 20000; ++i) {
        if (family == "prices") {
            // Prices of whole cents up to 999,999.99. Each is the double nearest to its two
            // decimals, so these must come out as the cents they were made from.
            out.push_back(static_cast<double>(cents(random) % 100'000'000) / 100);
        } else if (family == "half cents") {
            // Each half cent comes with the next double below and the next above it. The three can
            // differ in the last bit only, and yet may have to round to different cents.
            const double half = (static_cast<double>(cents(random) % 100'000'000) + 0.5) / 100;
            out.insert(out.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)});
        } else if (family == "large half cents") {
            // These lie between 1e12 and 1e13. The cents plus a half are still held exactly before
            // the division, but near 1e13 neighbouring doubles are about 0.002 apart, so a
            // neighbour already differs in the third decimal.
            const double half = (static_cast<double>(bigCents(random)) + 0.5) / 100;
            out.insert(out.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)});
        } else if (family == "amounts") {
            // A quantity times a price, as a row makes it. The product may miss the exact cents by
            // a rounding error, which is what the formatter has to cope with.
            out.push_back(qty(random) * (static_cast<double>(cents(random) % 10'000'000) / 100));
        } else {
            // Any other family name ends up here: magnitudes from 1e-8 to 1e22, spread evenly over
            // the exponents. The range covers values that print as zero and values with more
            // digits than the 18 that are written.
            out.push_back(std::pow(10.0, exponent(random)));
        }
    }
    return out;
}
} // namespace

// Qt Test runs each slot that has a partner ending in _data once per row that the partner adds,
// and QFETCH takes the columns by name and type. The strict tests write their texts in the "en"
// spelling and have localized() respell them, so one table serves several locales. The lenient
// tests use literal texts, because there the spelling itself is under test.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void formatMoney_data();
    void formatMoney();
    void nonFiniteValues();
    void formatRoundsLikeTheDecimalExpansion_data();
    void formatRoundsLikeTheDecimalExpansion();
    void readGivesTheNearestDouble();
    void readMoney_data();
    void readMoney();
    void normalizeMoney_data();
    void normalizeMoney();
    void writtenMoneyReadsBackAsItself();
    void readWholeNumber_data();
    void readWholeNumber();
    void rowAmount_data();
    void rowAmount();
    void readPriceLeniently_data();
    void readPriceLeniently();
    void normalizeMoneyLeniently_data();
    void normalizeMoneyLeniently();
    void rowAmountLeniently_data();
    void rowAmountLeniently();
};

// Each case becomes three rows, one per locale, with the same "en" expectation. The type streamed
// into a row must match the column's declared type, which is why the C strings are converted to
// QString here.
void TestMoney::formatMoney_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected"); // "en" spelling

    struct Case {
        const char* name;
        double value;
        const char* expected;
    };
    // The rows "held below the half" round down because the nearest double lies below the written
    // decimal: 2.675 is stored as 2.67499999999999982. 1.115 is closer still, 1.11499999999999999
    // at 18 digits; at 17 digits it would read 1.1150000000000000 and show 1.12. A formatter that
    // works with fewer digits fails on that row.
    const Case cases[] = {
        {"zero", 0.0, "0.00"},
        {"negative zero has no sign", -0.0, "0.00"},
        {"integer part at least one digit", 0.5, "0.50"},
        {"two decimals always", 2.5, "2.50"},
        {"one group", 1234.5, "1,234.50"},
        {"two groups", 1234567, "1,234,567.00"},
        {"exactly three digits stay ungrouped", 999.99, "999.99"},
        {"negative in parentheses", -6, "(6.00)"},
        {"negative grouped", -1234.5, "(1,234.50)"},
        {"half rounds away from zero", 0.125, "0.13"},
        {"negative half rounds away from zero", -0.125, "(0.13)"},
        {"2.675 is held below the half", 2.675, "2.67"},
        {"1.005 is held below the half", 1.005, "1.00"},
        {"1.115 is below the half at 18 digits", 1.115, "1.11"},
        {"small negative rounds to plain zero", -0.004, "0.00"},
        {"third decimal 5 on the smallest scale", 0.005, "0.01"},
        {"below a tenth of a cent", 0.0004, "0.00"},
        {"rounding carries into a new group", 9999.995, "10,000.00"},
        {"carry through nines", 9.999, "10.00"},
        {"large value grouped", 1e15, "1,000,000,000,000,000.00"},
        {"beyond 18 digits padded with zeros", 1e20, "100,000,000,000,000,000,000.00"},
        {"tiny positive", 1e-300, "0.00"},
    };
    for (const QByteArray& loc : kLocales)
        for (const Case& c : cases)
            QTest::addRow("%s: %s", loc.constData(), c.name)
                << loc << c.value << QString::fromUtf8(c.expected);
}

void TestMoney::formatMoney()
{
    QFETCH(QByteArray, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    // The "en" expectation is respelled with the same separators that the formatter gets, so the
    // test checks the place of each separator as well as the digits.
    QCOMPARE(q(FormatMoney(value, seps(locale))), q(localized(str(expected), locale)));
}

void TestMoney::nonFiniteValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    // Empty separators are enough here, since these words contain neither groups nor decimals. The
    // negative infinity still gets the parentheses of a negative amount.
    QCOMPARE(q(FormatMoney(inf, {})), QString("INF"));
    QCOMPARE(q(FormatMoney(-inf, {})), QString("(INF)"));
    QCOMPARE(q(FormatMoney(std::nan(""), {})), QString("NAN"));
    double v = 0;
    // The words that FormatMoney writes for such values must not come back in as numbers, and
    // neither may a number too large for a double turn into an infinity.
    QVERIFY(!ReadMoney("INF", {}, v));
    QVERIFY(!ReadMoney("1e400", {}, v));
}

void TestMoney::formatRoundsLikeTheDecimalExpansion_data()
{
    QTest::addColumn<QByteArray>("family");
    // The names are wrapped in QByteArray because a bare C string would be streamed as a QString
    // and wouldn't match the column. Each must be spelled as moneyValues() compares it; "any
    // magnitude" is the one that goes to its last branch.
    for (const char* family : {"prices", "half cents", "large half cents", "amounts", "any magnitude"})
        QTest::newRow(family) << QByteArray(family);
}

void TestMoney::formatRoundsLikeTheDecimalExpansion()
{
    QFETCH(QByteArray, family);
    for (const double v : moneyValues(family)) {
        // Both signs are tried, so that half away from zero is checked on either side.
        for (const double value : {v, -v}) {
            // The separators are those of referenceMoney(), so the two texts can be compared
            // directly. QFAIL leaves the test at the first difference and prints the value with 17
            // significant digits, enough to get the same double back.
            const std::string got = FormatMoney(value, {",", "."});
            if (got != referenceMoney(value))
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(q(got), q(referenceMoney(value)))));
        }
    }
}

// Read as from_chars reads the same number spelled with a point, whatever its length.
void TestMoney::readGivesTheNearestDouble()
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digitCount(1, 19);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 50000; ++i) {
        std::string digits;
        for (int n = digitCount(random); n > 0; --n)
            digits += static_cast<char>('0' + digit(random));
        // The point may fall before the first digit, between two digits or behind the last one, so
        // forms such as ".5" and "5." are read too. At most nine digits stand before it, which
        // with exponents up to 30 keeps the values far from overflow.
        const auto point = static_cast<std::size_t>(digit(random)) % (digits.size() + 1);
        std::string text = digits.substr(0, point) + "." + digits.substr(point);
        // Every third text gets an exponent, negative ones included.
        if (i % 3 == 0)
            text += "e" + std::to_string(exponent(random));
        if (text.front() == '.' && text.size() == 1)
            continue;
        double expected = 0;
        // A nought in front of a leading point doesn't change the number. from_chars takes the
        // point as decimal mark whatever the locale, so it can serve as the reference for all
        // three spellings.
        const std::string spelled = (text.front() == '.' ? "0" : "") + text;
        std::from_chars(spelled.data(), spelled.data() + spelled.size(), expected);
        for (const QByteArray& loc : kLocales) {
            std::string localText = text;
            // The text holds exactly one point, as the exponent is a whole number, so replacing
            // the first one respells it all.
            localText.replace(localText.find('.'), 1, std::string(seps(loc).decimal));
            double read = -1;
            // The comparison is exact, with no tolerance: a reader that is off by the last bit
            // fails. The start value of -1 can't come from these unsigned texts, so a result left
            // unwritten shows up as well.
            if (!ReadMoney(localText, seps(loc), read) || read != expected)
                QFAIL(qPrintable(QStringLiteral("%1 (%2) read as %3, not %4")
                                     .arg(q(localText), QString::fromLatin1(loc))
                                     .arg(read, 0, 'g', 17)
                                     .arg(expected, 0, 'g', 17)));
        }
    }
}

void TestMoney::readMoney_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text"); // "en" spelling
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    struct Case {
        const char* name;
        const char* text;
        bool ok;
        double value;
    };
    // Plain numbers may have any count of decimals, and a separator at either end. Once a text has
    // groups or parentheses it must be complete money text: groups of three and exactly two
    // decimals. So "1,234.50" is read while "1,234.5", "1,234" and "(5)" are refused.
    const Case cases[] = {
        {"integer", "12", true, 12},
        {"fraction", "2.5", true, 2.5},
        {"blanks at both ends", " \t 7 \r\n", true, 7},
        {"plus sign", "+3", true, 3},
        {"minus sign", "-5", true, -5},
        {"leading separator", ".5", true, 0.5},
        {"trailing separator", "5.", true, 5},
        {"exponent", "1.5e3", true, 1500},
        {"exponent with sign", "25E-1", true, 2.5},
        {"money text", "1,234.50", true, 1234.5},
        {"money text two groups", "1,234,567.00", true, 1234567},
        {"money text negative", "(1,234.50)", true, -1234.5},
        {"money text small negative", "(6.00)", true, -6},
        {"empty", "", false, 0},
        {"only blanks", "   ", false, 0},
        {"sign alone", "-", false, 0},
        {"separator alone", ".", false, 0},
        {"exponent without digits", "1e", false, 0},
        {"letters after the number", "12abc", false, 0},
        {"currency sign", "$5", false, 0},
        {"group of two digits", "1,23.00", false, 0},
        {"four leading digits", "1234,567.00", false, 0},
        {"grouped with one decimal", "1,234.5", false, 0},
        {"grouped without decimals", "1,234", false, 0},
        {"parentheses around a plain number", "(5)", false, 0},
        {"unbalanced parenthesis", "(5.00", false, 0},
        {"minus inside parentheses", "(-5.00)", false, 0},
        {"blank inside", "1 2", false, 0},
        {"too large for a double", "1e400", false, 0},
    };
    for (const QByteArray& loc : kLocales)
        for (const Case& c : cases)
            QTest::addRow("%s: %s", loc.constData(), c.name)
                << loc << QString::fromUtf8(c.text) << c.ok << c.value;
    // Text in the other locale's spelling is not read as the same number.
    QTest::newRow("en: 12,50 is no number") << QByteArray("en") << "12;50" << false << 0.0;
    // An ordinary point would be turned into the decimal comma of "de" by localized() and then be
    // read as 12.5. The '|' passes through unchanged and becomes a point afterwards.
    QTest::newRow("de: 12.50 is no number") << QByteArray("de") << "12|50" << false << 0.0;
}

void TestMoney::readMoney()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // ';' and '|' stand for the literal characters ',' and '.' whatever the locale.
    std::string spelled = localized(str(text), locale);
    // This has to come after localized(), which would respell the literal characters along with
    // the others.
    for (char& c : spelled)
        c = c == ';' ? ',' : c == '|' ? '.' : c;
    // The value is compared on success only; what a refused text leaves in it is not checked here.
    // QCOMPARE allows doubles a tiny relative difference, so the exact bits are the concern of
    // readGivesTheNearestDouble().
    double read = -999;
    QCOMPARE(ReadMoney(spelled, seps(locale), read), ok);
    if (ok)
        QCOMPARE(read, value);
}

void TestMoney::normalizeMoney_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text"); // "en" spelling
    QTest::addColumn<QString>("expected");

    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Three outcomes besides a price. Text that starts like a number, with a digit or a minus, but
    // can't be read gives "0.00". Text with any other first character gives an empty string, even
    // ".5" and "+5", which ReadMoney accepts. Numbers of 1e13 or more in size come back trimmed
    // but otherwise as typed. Empty text is zero, while text of blanks only is no price.
    const Case cases[] = {
        {"empty gives zero", "", "0.00"},
        {"blanks trimmed", " 2.5 ", "2.50"},
        {"control characters trimmed", "\t7\n", "7.00"},
        {"plain number grouped", "1234.5", "1,234.50"},
        {"money text kept", "1,234.50", "1,234.50"},
        {"money text below a thousand kept", "0.50", "0.50"},
        {"grouped with one decimal is no number", "1,234.5", "0.00"},
        {"grouped with three decimals is no number", "1,234,567.891", "0.00"},
        {"leading zero", "01.50", "1.50"},
        {"grouped by two", "12,34.50", "0.00"},
        {"ungrouped thousands", "12345.00", "12,345.00"},
        {"negative", "-5", "(5.00)"},
        {"rounded", "2.555", "2.56"},
        {"exponent", "1e3", "1,000.00"},
        {"number then letters", "12abc", "0.00"},
        {"minus alone", "-", "0.00"},
        {"only blanks", "   ", ""},
        {"letters", "abc", ""},
        {"currency sign", "$5", ""},
        {"leading separator", ".5", ""},
        {"plus sign", "+5", ""},
        {"money text negative", "(5.00)", ""},
        {"non-ASCII first character", "\xC2\xBD", ""},
        // Past the money range: no money text, the trimmed text as it came.
        {"exponent past the money range", " 1e308 ", "1e308"},
        {"past what a double holds", "1e400", "1e400"},
        {"negative past a double", "-1e400", "-1e400"},
        {"money text at the limit", "10,000,000,000,000.00", "10,000,000,000,000.00"},
        {"just below the limit", "9999999999999.99", "9,999,999,999,999.99"},
        {"too small for a double is zero", "1e-400", "0.00"},
    };
    for (const QByteArray& loc : kLocales)
        for (const Case& c : cases)
            QTest::addRow("%s: %s", loc.constData(), c.name)
                << loc << QString::fromUtf8(c.text) << QString::fromUtf8(c.expected);
}

void TestMoney::normalizeMoney()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Respelling leaves an empty expectation and a text such as "1e308" unchanged, so the same
    // column serves all three outcomes.
    QCOMPARE(q(NormalizeMoney(localized(str(text), locale), seps(locale))),
             q(localized(str(expected), locale)));
}

// Money text as FormatMoney writes it is taken as it is (not written again): it must read
// back as the price it shows and give the amount that price gives, in every locale.
void TestMoney::writtenMoneyReadsBackAsItself()
{
    // A xorshift generator made of integer operations. The state must not be zero, or it would
    // stay zero. It runs on from one locale to the next, so each locale gets other prices.
    std::uint64_t state = 88172645463325252ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (const QByteArray& loc : kLocales) {
        const MoneySeparators sp = seps(loc);
        for (int i = 0; i < 20000; ++i) {
            // Cents below the money limit, of every length.
            const std::uint64_t cents = next() % (std::uint64_t{1} << (next() % 50));
            // The count of cents is below 2^49, which a double holds exactly, so the division is
            // the one step that rounds. Picking the power of two at random first makes small
            // prices as common as large ones.
            const double value = static_cast<double>(cents) / 100;
            if (!WithinMoneyRange(value))
                continue;
            const std::string written = FormatMoney(value, sp);
            // Normalizing must be stable: text that has been written once doesn't change when it
            // passes through again.
            QCOMPARE(NormalizeMoney(written, sp), written);
            double read = 0;
            QVERIFY(ReadMoney(written, sp, read));
            QCOMPARE(FormatMoney(read, sp), written);
            // The row must hand back the price text unchanged and multiply the double that
            // ReadMoney gets from it. Comparing with 3 * read through the same formatter shows
            // whether both paths read the same value.
            const RowAmount r = ComputeRowAmount("3", written, sp);
            QVERIFY(!r.priceRejected);
            QCOMPARE(r.price, written);
            QCOMPARE(r.amount, FormatMoney(3 * read, sp));
        }
    }
}

// The rows fix the accepted form: leading spaces, an optional sign, then decimal digits or hex
// digits behind "$", "x" or "0x". Nothing may follow the digits, not even a space, and no blank
// other than a space may lead.
void TestMoney::readWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "42" << true << 42;
    QTest::newRow("leading spaces") << "   7" << true << 7;
    QTest::newRow("plus") << "+3" << true << 3;
    QTest::newRow("minus") << "-2" << true << -2;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("x hex") << "x10" << true << 16;
    QTest::newRow("X hex") << "Xff" << true << 255;
    QTest::newRow("0x hex") << "0x1a" << true << 26;
    QTest::newRow("0X hex") << "0XA" << true << 10;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written through numeric_limits because the literal 2147483648 doesn't fit an int: with a
    // minus in front the expression would have a wider type and wouldn't match the int column.
    QTest::newRow("smallest") << "-2147483648" << true << std::numeric_limits<int>::min();
    QTest::newRow("largest hex") << "$7FFFFFFF" << true << 2147483647;
    QTest::newRow("past the largest") << "2147483648" << false << 0;
    QTest::newRow("past the smallest") << "-2147483649" << false << 0;
    // As a 32-bit pattern this would be the smallest int. Hex digits are read as a plain
    // magnitude, so it is out of range and doesn't wrap to a negative number.
    QTest::newRow("hex past the largest") << "$80000000" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "  " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("hex prefix only") << "0x" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("trailing space") << "5 " << false << 0;
    QTest::newRow("leading tab") << "\t5" << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("hex digit in decimal") << "12a" << false << 0;
    QTest::newRow("space after sign") << "- 5" << false << 0;
}

void TestMoney::readWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // A refused text must leave the caller's variable untouched. No row expects 12345 as its
    // value, so finding it again afterwards proves that nothing was written.
    int read = 12345;
    QCOMPARE(ReadWholeNumber(str(text), read), ok);
    QCOMPARE(read, ok ? value : 12345);
}

void TestMoney::rowAmount_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price"); // "en" spelling
    QTest::addColumn<QString>("expectedPrice");
    QTest::addColumn<QString>("expectedAmount");
    QTest::addColumn<bool>("rejected");

    struct Case {
        const char* name;
        const char* qty;
        const char* price;
        const char* expPrice;
        const char* expAmount;
        bool rejected;
    };
    // The amount is made from the rounded price: 2.555 becomes 2.56, and three of them are 7.68,
    // where the unrounded price would give about 7.665. The range is judged after rounding too:
    // 9999999999999.999 is below the limit but shows as 10,000,000,000,000.00 and is rejected. A
    // rejected price counts as 0.00. "12abc" also gives 0.00 but isn't flagged, which is where
    // rowAmountLeniently_data() differs.
    const Case cases[] = {
        {"plain", "2", "1234.5", "1,234.50", "2,469.00", false},
        {"amount from the price as shown", "3", "2.555", "2.56", "7.68", false},
        {"empty price", "2", "", "0.00", "0.00", false},
        {"price with blanks", "1", " 7 ", "7.00", "7.00", false},
        {"quantity not a number counts as 0", "abc", "2.00", "2.00", "0.00", false},
        {"negative quantity", "-2", "3.00", "3.00", "(6.00)", false},
        {"hex quantity", "$A", "1.00", "1.00", "10.00", false},
        {"number then letters", "2", "12abc", "0.00", "0.00", false},
        {"letters rejected", "2", "abc", "0.00", "0.00", true},
        {"blanks only rejected", "2", "   ", "0.00", "0.00", true},
        {"leading separator rejected", "2", ".5", "0.00", "0.00", true},
        {"negative rejected", "2", "-5", "0.00", "0.00", true},
        {"negative money text rejected", "2", "(5.00)", "0.00", "0.00", true},
        // An amount must never overflow to "INF": prices past the money range are none.
        {"exponent past the money range rejected", "2", "1e308", "0.00", "0.00", true},
        {"past a double rejected", "1", "1e400", "0.00", "0.00", true},
        {"negative past a double rejected", "1", "-1e400", "0.00", "0.00", true},
        {"at the money limit rejected", "1", "10000000000000", "0.00", "0.00", true},
        {"money text at the limit rejected", "1", "10,000,000,000,000.00", "0.00", "0.00", true},
        {"just below the limit kept", "1", "9999999999999.99", "9,999,999,999,999.99", "9,999,999,999,999.99",
         false},
        {"rounds up to the limit rejected", "1", "9999999999999.999", "0.00", "0.00", true},
        {"largest quantity stays finite", "$7FFFFFFF", "9999999999999.99", "9,999,999,999,999.99",
         "21,474,836,469,999,978,200,000.00", false},
    };
    for (const QByteArray& loc : {QByteArray("en"), QByteArray("de")})
        for (const Case& c : cases)
            QTest::addRow("%s: %s", loc.constData(), c.name)
                << loc << QString::fromUtf8(c.qty) << QString::fromUtf8(c.price)
                << QString::fromUtf8(c.expPrice) << QString::fromUtf8(c.expAmount) << c.rejected;
}

void TestMoney::rowAmount()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, expectedPrice);
    QFETCH(QString, expectedAmount);
    QFETCH(bool, rejected);
    // Only the price is respelled. The quantity is a whole number without separators and reads the
    // same in every locale.
    const RowAmount r = ComputeRowAmount(str(qty), localized(str(price), locale), seps(locale));
    QCOMPARE(q(r.price), q(localized(str(expectedPrice), locale)));
    QCOMPARE(q(r.amount), q(localized(str(expectedAmount), locale)));
    QCOMPARE(r.priceRejected, rejected);
}

// Prices written under another locale. The texts here are literal (not respelled for the
// locale): what differs between the rows of one text is the locale reading it.
void TestMoney::readPriceLeniently_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reading"); // locale, other, ambiguous, none
    QTest::addColumn<double>("value");

    struct Case {
        const char* locale;
        const char* name;
        const char* text;
        const char* reading;
        double value;
    };
    // Some literals are split after an escape, as in "1\xE2\x80\xAF" "234,50", because a hex
    // escape takes in every hex digit that follows and would swallow the 234. A text is ambiguous
    // when its single separator could be a decimal mark or a group mark: "1,234" in "en". A
    // leading nought settles it, since "0.500" can't be a group, and so does a space or an
    // apostrophe, which is no decimal mark.
    const Case cases[] = {
        // The locale's own spelling comes first.
        {"en", "own plain number", "1.25", "locale", 1.25},
        {"en", "own money text", "1,234.50", "locale", 1234.5},
        {"en", "own: 2.500 is two and a half", "2.500", "locale", 2.5},
        {"de", "own plain number", "1,25", "locale", 1.25},
        {"de", "own money text", "1.234,50", "locale", 1234.5},
        {"de", "own: 1,234 has three decimals", "1,234", "locale", 1.234},
        {"fr", "own narrow no-break space", "1\xE2\x80\xAF" "234,50", "locale", 1234.5},
        // The other convention, when it gives one number.
        {"en", "decimal comma", "2,50", "other", 2.5},
        {"en", "decimal comma, point groups", "1.234,50", "other", 1234.5},
        {"en", "decimal comma, two groups", "12.345.678,9", "other", 12345678.9},
        {"en", "decimal comma, space groups", "1 234,50", "other", 1234.5},
        {"en", "decimal comma, no-break space groups", "1\xC2\xA0" "234,50", "other", 1234.5},
        {"en", "decimal comma, narrow no-break space groups", "1\xE2\x80\xAF" "234,50", "other", 1234.5},
        {"en", "apostrophe groups", "1'234.50", "other", 1234.5},
        {"en", "typographic apostrophe groups", "1\xE2\x80\x99" "234.50", "other", 1234.5},
        {"en", "grouped with one decimal", "1,234.5", "other", 1234.5},
        {"en", "grouped with three decimals", "1,234.567", "other", 1234.567},
        {"en", "points group without decimals", "1.234.567", "other", 1234567},
        {"en", "spaces group without decimals", "1 234", "other", 1234},
        {"en", "apostrophes group without decimals", "1'234'567", "other", 1234567},
        {"en", "many decimals", "0,125", "other", 0.125},
        {"de", "a nought starts no group", "0.500", "other", 0.5},
        {"en", "minus", "-2,50", "other", -2.5},
        {"en", "parentheses", "(1.234,50)", "other", -1234.5},
        {"en", "blanks at both ends", " \t2,50 ", "other", 2.5},
        {"de", "decimal point", "1.25", "other", 1.25},
        {"de", "decimal point, comma groups", "1,234.50", "other", 1234.5},
        {"de", "commas group without decimals", "1,234,567", "other", 1234567},
        {"de", "apostrophe groups", "1'234.50", "other", 1234.5},
        {"fr", "decimal comma, point groups", "1.234,50", "other", 1234.5},
        {"fr", "ordinary space groups", "1 234,50", "other", 1234.5},
        // Two numbers: nobody can tell which was meant.
        {"en", "1,234 is 1234 or 1.234", "1,234", "ambiguous", 0},
        {"en", "12,500 is 12500 or 12.5", "12,500", "ambiguous", 0},
        {"de", "2.500 is 2500 or 2.5", "2.500", "ambiguous", 0},
        {"de", "minus too", "-2.500", "ambiguous", 0},
        // No number at all.
        {"en", "empty", "", "none", 0},
        {"en", "blanks", "   ", "none", 0},
        {"en", "letters after digits", "12abc", "none", 0},
        {"en", "currency sign", "$5", "none", 0},
        {"en", "two decimal commas", "1,2,3", "none", 0},
        {"en", "groups of two", "1.23.456,7", "none", 0},
        {"en", "four leading digits", "1234.567,8", "none", 0},
        {"en", "two kinds of groups", "1 234.567,8", "none", 0},
        {"en", "decimal before the groups", "1,234.567.890", "none", 0},
        {"en", "separators side by side", "1,,5", "none", 0},
        {"en", "separator at the end", "12,", "none", 0},
        {"en", "separator at the start", ",5", "none", 0},
        {"en", "space between digits and comma", "12 ,50", "none", 0},
        {"en", "minus inside parentheses", "(-2,50)", "none", 0},
        {"en", "minus alone", "-", "none", 0},
        {"de", "separator at the start", ".5", "none", 0},
    };
    for (const Case& c : cases)
        QTest::addRow("%s: %s", c.locale, c.name)
            << QByteArray(c.locale) << QByteArray(c.text) << QString::fromLatin1(c.reading) << c.value;
}

void TestMoney::readPriceLeniently()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, text);
    QFETCH(QString, reading);
    QFETCH(double, value);
    double read = -999;
    // The result says how the text was understood, and the number arrives through the last
    // argument. It is compared just for the two readings that yield one number.
    const PriceReading r = ReadPriceLeniently(text.toStdString(), seps(locale), read);
    const QString got = r == PriceReading::Locale            ? "locale"
                        : r == PriceReading::OtherConvention ? "other"
                        : r == PriceReading::Ambiguous       ? "ambiguous"
                                                             : "none";
    QCOMPARE(got, reading);
    if (reading == "locale" || reading == "other")
        QCOMPARE(read, value);
    // A blank text has the reading "none" but isn't unreadable: nothing was typed, so there is
    // nothing to complain about. The trimming keeps such rows apart from texts like "12abc".
    QCOMPARE(IsUnreadablePrice(text.toStdString(), seps(locale)),
             (reading == "ambiguous" || reading == "none") && !text.trimmed().isEmpty());
}

void TestMoney::normalizeMoneyLeniently_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected"); // in the locale's own spelling

    // Unlike the strict version, "12abc" and "-" give an empty text here and not "0.00", so a
    // mistyped price isn't taken for a free one. "(2,50)" stays no price although
    // ReadPriceLeniently reads parentheses, while a minus is accepted and written as parentheses.
    QTest::newRow("en: own text as NormalizeMoney") << QByteArray("en") << QByteArray(" 1234.5 ") << "1,234.50";
    QTest::newRow("en: empty is zero") << QByteArray("en") << QByteArray("") << "0.00";
    QTest::newRow("en: decimal comma") << QByteArray("en") << QByteArray("2,50") << "2.50";
    QTest::newRow("en: German money text") << QByteArray("en") << QByteArray("1.234,50") << "1,234.50";
    QTest::newRow("en: negative German money text") << QByteArray("en") << QByteArray("-1.234,50") << "(1,234.50)";
    QTest::newRow("en: ambiguous is no price") << QByteArray("en") << QByteArray("1,234") << "";
    QTest::newRow("en: letters after digits are no price") << QByteArray("en") << QByteArray("12abc") << "";
    QTest::newRow("en: minus alone is no price") << QByteArray("en") << QByteArray("-") << "";
    QTest::newRow("en: letters stay no price") << QByteArray("en") << QByteArray("abc") << "";
    QTest::newRow("en: blanks stay no price") << QByteArray("en") << QByteArray("   ") << "";
    QTest::newRow("en: parentheses stay no price") << QByteArray("en") << QByteArray("(2,50)") << "";
    QTest::newRow("en: past a double kept as typed") << QByteArray("en") << QByteArray(" 1e400 ") << "1e400";
    // Past the range the text keeps the spelling it was typed in; it isn't converted to the
    // separators of "en".
    QTest::newRow("en: past the money range kept as typed")
        << QByteArray("en") << QByteArray("10.000.000.000.000,00") << "10.000.000.000.000,00";
    QTest::newRow("de: decimal point") << QByteArray("de") << QByteArray("1.25") << "1,25";
    QTest::newRow("de: English money text") << QByteArray("de") << QByteArray("1,234.50") << "1.234,50";
    QTest::newRow("de: ambiguous is no price") << QByteArray("de") << QByteArray("2.500") << "";
    // The expected space is U+202F, whose UTF-8 form is the three bytes that seps() gives for
    // "fr".
    QTest::newRow("fr: German money text") << QByteArray("fr") << QByteArray("1.234,50")
                                           << QString::fromUtf8("1\u202F234,50");
}

void TestMoney::normalizeMoneyLeniently()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    // The expectation is already in the locale's own spelling, so it doesn't go through
    // localized().
    QCOMPARE(q(NormalizeMoneyLeniently(text.toStdString(), seps(locale))), expected);
}

void TestMoney::rowAmountLeniently_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("qty");
    QTest::addColumn<QByteArray>("price");
    QTest::addColumn<QString>("expectedPrice"); // in the locale's own spelling
    QTest::addColumn<QString>("expectedAmount");
    QTest::addColumn<bool>("rejected");

    QTest::newRow("en: decimal comma read") << QByteArray("en") << QByteArray("2") << QByteArray("2,50") << "2.50"
                                            << "5.00" << false;
    QTest::newRow("en: empty price is zero") << QByteArray("en") << QByteArray("2") << QByteArray("") << "0.00"
                                             << "0.00" << false;
    // The strict row function lets the same text through as 0.00 without the flag; here it must be
    // rejected.
    QTest::newRow("en: letters after digits rejected")
        << QByteArray("en") << QByteArray("2") << QByteArray("12abc") << "0.00" << "0.00" << true;
    QTest::newRow("en: ambiguous rejected") << QByteArray("en") << QByteArray("1") << QByteArray("1,234") << "0.00"
                                            << "0.00" << true;
    QTest::newRow("en: negative other spelling rejected")
        << QByteArray("en") << QByteArray("1") << QByteArray("-2,50") << "0.00" << "0.00" << true;
    QTest::newRow("en: past the money range rejected")
        << QByteArray("en") << QByteArray("1") << QByteArray("10.000.000.000.000,00") << "0.00" << "0.00" << true;
    QTest::newRow("en: letters rejected as before") << QByteArray("en") << QByteArray("1") << QByteArray("abc")
                                                    << "0.00" << "0.00" << true;
    // The sign is judged before rounding. -0.004 would show as 0.00 and could pass for a price of
    // zero, but it must be rejected like any other negative price.
    QTest::newRow("en: negative below half a cent rejected")
        << QByteArray("en") << QByteArray("2") << QByteArray("-0.004") << "0.00" << "0.00" << true;
    QTest::newRow("en: negative below a cent, other spelling, rejected")
        << QByteArray("en") << QByteArray("2") << QByteArray("-0,001") << "0.00" << "0.00" << true;
    QTest::newRow("en: tiny negative exponent rejected")
        << QByteArray("en") << QByteArray("1") << QByteArray("-1e-9") << "0.00" << "0.00" << true;
    // The counterpart to the rows above: a minus before a true zero doesn't make the price
    // negative, so it is accepted.
    QTest::newRow("en: minus zero is zero") << QByteArray("en") << QByteArray("2") << QByteArray("-0.00") << "0.00"
                                            << "0.00" << false;
    QTest::newRow("de: negative below half a cent rejected")
        << QByteArray("de") << QByteArray("2") << QByteArray("-0,004") << "0,00" << "0,00" << true;
    QTest::newRow("de: decimal point read, amount in German")
        << QByteArray("de") << QByteArray("3") << QByteArray("1.25") << "1,25" << "3,75" << false;
    // The price is read by the other convention, but both results are written in the locale's own:
    // 1,234.50 typed becomes 1.234,50, and two of them are 2.469,00.
    QTest::newRow("de: English thousands") << QByteArray("de") << QByteArray("2") << QByteArray("1,234.50")
                                           << "1.234,50" << "2.469,00" << false;
}

void TestMoney::rowAmountLeniently()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, qty);
    QFETCH(QByteArray, price);
    QFETCH(QString, expectedPrice);
    QFETCH(QString, expectedAmount);
    QFETCH(bool, rejected);
    // Quantity and price go in exactly as typed, so the function has to work out the convention by
    // itself from the text and the separators.
    const RowAmount r = ComputeRowAmountLeniently(qty.toStdString(), price.toStdString(), seps(locale));
    QCOMPARE(q(r.price), expectedPrice);
    QCOMPARE(q(r.amount), expectedAmount);
    QCOMPARE(r.priceRejected, rejected);
}

// Runs the tests without creating an application object; they call plain functions and need no
// event loop.
QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
