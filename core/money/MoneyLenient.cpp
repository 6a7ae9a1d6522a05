// Reading prices written under another locale's separators.

#include "core/money/Money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// As NormalizeMoney trims: the space and every control character.
std::string_view trimBlanks(std::string_view s)
{
    auto blank = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The separators a number may hold, by kind: the spaces count as one kind, the
// apostrophes as another.
enum class Sep { Point, Comma, Space, Apostrophe };

// The separator at the start of `s` and its length in bytes, or 0.
std::size_t separatorAt(std::string_view s, Sep& kind)
{
    struct Spelling {
        std::string_view text;
        Sep kind;
    };
    static constexpr Spelling kSpellings[] = {
        {".", Sep::Point},
        {",", Sep::Comma},
        {" ", Sep::Space},
        {"\xC2\xA0", Sep::Space},     // no-break space
        {"\xE2\x80\xAF", Sep::Space}, // narrow no-break space
        {"'", Sep::Apostrophe},
        {"\xE2\x80\x99", Sep::Apostrophe}, // right single quotation mark
    };
    for (const Spelling& sp : kSpellings) {
        if (s.starts_with(sp.text)) {
            kind = sp.kind;
            return sp.text.size();
        }
    }
    return 0;
}

// A number as runs of digits with one separator between each two.
struct Spelled {
    std::vector<std::string_view> runs;
    std::vector<Sep> seps; // seps[i] lies between runs[i] and runs[i + 1]
};

bool split(std::string_view s, Spelled& out)
{
    while (true) {
        std::size_t n = 0;
        while (n < s.size() && isDigit(s[n]))
            ++n;
        if (n == 0)
            return false;
        out.runs.push_back(s.substr(0, n));
        s.remove_prefix(n);
        if (s.empty())
            return true;
        Sep kind{};
        const std::size_t len = separatorAt(s, kind);
        if (len == 0)
            return false;
        out.seps.push_back(kind);
        s.remove_prefix(len);
    }
}

// The number's digits with a '.' before the decimals, read with `decimal` as the decimal
// separator; empty when the spelling is not a number that way.
std::string readWith(const Spelled& n, Sep decimal)
{
    std::size_t intRuns = n.runs.size();
    int decimals = 0;
    for (const Sep s : n.seps)
        decimals += s == decimal ? 1 : 0;
    if (decimals > 1 || (decimals == 1 && n.seps.back() != decimal))
        return {};
    if (decimals == 1)
        --intRuns;
    // The other separators group the integer digits by threes, all of one kind, which is
    // not the decimal separator's.
    if (intRuns > 1) {
        const Sep group = n.seps.front();
        if (group == decimal)
            return {};
        for (std::size_t i = 0; i + 1 < intRuns; ++i)
            if (n.seps[i] != group)
                return {};
        // Grouped digits start with a group of one to three, never with a nought ("0,125"
        // is no 125).
        if (n.runs.front().size() > 3 || n.runs.front().front() == '0')
            return {};
        for (std::size_t i = 1; i < intRuns; ++i)
            if (n.runs[i].size() != 3)
                return {};
    }
    std::string digits;
    for (std::size_t i = 0; i < intRuns; ++i)
        digits.append(n.runs[i]);
    if (decimals == 1) {
        digits += '.';
        digits.append(n.runs.back());
    }
    return digits;
}

double toValue(const std::string& digits, bool negative)
{
    double v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Only digits and one point: the one failure left is a value past any double.
    if (ec == std::errc::result_out_of_range)
        v = std::numeric_limits<double>::infinity();
    return negative ? -v : v;
}

} // namespace

PriceReading ReadPriceLeniently(std::string_view text, MoneySeparators seps, double& out)
{
    std::string_view s = trimBlanks(text);
    if (ReadMoney(s, seps, out))
        return PriceReading::Locale;
    bool negative = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = s.substr(1, s.size() - 2);
    } else if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    Spelled spelled;
    if (!split(s, spelled))
        return PriceReading::NotANumber;
    const std::string withPoint = readWith(spelled, Sep::Point);
    const std::string withComma = readWith(spelled, Sep::Comma);
    if (withPoint.empty() && withComma.empty())
        return PriceReading::NotANumber;
    const double a = withPoint.empty() ? 0 : toValue(withPoint, negative);
    const double b = withComma.empty() ? 0 : toValue(withComma, negative);
    if (!withPoint.empty() && !withComma.empty() && a != b)
        return PriceReading::Ambiguous;
    out = withPoint.empty() ? b : a;
    return PriceReading::OtherConvention;
}

std::string NormalizeMoneyLeniently(std::string_view text, MoneySeparators seps)
{
    std::string strict = NormalizeMoney(text, seps);
    // What NormalizeMoney reads, or refuses as no price at all, stays as it says: only a
    // text that starts like a number and still does not read is read leniently.
    const std::string_view s = trimBlanks(text);
    double value = 0;
    if (text.empty() || s.empty() || !(isDigit(s.front()) || s.front() == '-') || ReadMoney(s, seps, value))
        return strict;
    if (ReadPriceLeniently(s, seps, value) == PriceReading::OtherConvention)
        return WithinMoneyRange(value) ? FormatMoney(value, seps) : std::string(s);
    // NormalizeMoney keeps a number past a double's range ("1e400") as it is, so that the
    // message names it; anything else it took as 0.00 is no price.
    return strict == s ? strict : std::string();
}

bool IsUnreadablePrice(std::string_view text, MoneySeparators seps)
{
    if (trimBlanks(text).empty())
        return false;
    double value = 0;
    const PriceReading r = ReadPriceLeniently(text, seps, value);
    return r == PriceReading::NotANumber || r == PriceReading::Ambiguous;
}

RowAmount ComputeRowAmountLeniently(std::string_view qtyText, std::string_view priceText, MoneySeparators seps)
{
    const std::string normalized = NormalizeMoneyLeniently(priceText, seps);
    // Money text goes on as any price; no price, a negative one, or one past the money
    // range (kept as typed, in whatever spelling) is rejected. A negative price below half
    // a cent rounds to "0.00", so its sign is read from the text as typed ("-0" is zero).
    double price = 0;
    double typed = 0;
    const PriceReading reading = ReadPriceLeniently(priceText, seps, typed);
    const bool negative = (reading == PriceReading::Locale || reading == PriceReading::OtherConvention) && typed < 0;
    if (!negative && ReadMoney(normalized, seps, price) && normalized.front() != '(' && WithinMoneyRange(price))
        return ComputeRowAmount(qtyText, normalized, seps);
    RowAmount r = ComputeRowAmount(qtyText, "0", seps);
    r.priceRejected = true;
    return r;
}
