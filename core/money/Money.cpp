#include "core/money/Money.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// Money text is read and written for every row of a list as it is opened, so the common
// cases below take no locale and no allocation: short numbers are read as whole numbers of
// their last digit, and amounts within the money range are rounded to cents with one exact
// product. Whatever falls outside those cases takes the long, exact way.

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The space and every control character count as blanks around a number.
bool isBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::size_t pos, std::string_view what)
{
    return !what.empty() && s.substr(pos, what.size()) == what;
}

std::size_t countDigits(std::string_view s, std::size_t pos)
{
    std::size_t n = 0;
    while (pos + n < s.size() && isDigit(s[pos + n]))
        ++n;
    return n;
}

enum class Read { Ok, NotANumber, TooLarge };

// Converts a number spelled with '.' (and no blanks) to a double. from_chars does not depend
// on the C locale, which Qt sets. A value past the range of a double is TooLarge; one too
// small for it counts as no number, as before.
Read toDouble(std::string_view spelled, double& out)
{
    double v = 0;
    const char* end = spelled.data() + spelled.size();
    const auto [ptr, ec] = std::from_chars(spelled.data(), end, v);
    if (ec == std::errc::result_out_of_range && ptr == end) {
        // Where the first significant digit stands decides between too large and too small.
        const std::size_t ePos = spelled.find('e');
        const std::string_view mantissa = spelled.substr(0, ePos);
        long long exponent = 0;
        if (ePos != std::string::npos) {
            std::string_view e = spelled.substr(ePos + 1);
            if (!e.empty() && e.front() == '+')
                e.remove_prefix(1);
            // An exponent too long for the type is past any double either way.
            if (std::from_chars(e.data(), e.data() + e.size(), exponent).ec != std::errc())
                exponent =
                    e.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        }
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        const long long lead = first < point ? static_cast<long long>(point - first)
                                             : -static_cast<long long>(first - point) + 1;
        return lead + exponent > 0 ? Read::TooLarge : Read::NotANumber;
    }
    if (ec != std::errc() || ptr != end)
        return Read::NotANumber;
    if (!std::isfinite(v))
        return Read::TooLarge;
    out = v;
    return Read::Ok;
}

// The exact powers of ten a double holds.
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A number read digit by digit: its significant digits as a whole number, and the power
// of ten to scale it by. While the digits fit 53 bits and the power is within 10^22,
// one multiplication or division gives the correctly rounded double, as from_chars would.
class Digits {
public:
    void add(char digit)
    {
        if (digits_ == 0 && digit == '0')
            return; // leading zeros count for nothing
        if (++digits_ <= 15)
            value_ = value_ * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    void addAll(std::string_view digits)
    {
        for (char c : digits)
            add(c);
    }
    // Digits that went past the decimal separator lower the power.
    void scale(long long by) { power_ += by; }

    bool fast(bool negative, double& out) const
    {
        if (digits_ > 15 || power_ < -22 || power_ > 22)
            return false;
        const double v = static_cast<double>(value_);
        const double p = kPowersOfTen[static_cast<std::size_t>(power_ < 0 ? -power_ : power_)];
        const double r = power_ < 0 ? v / p : v * p;
        out = negative ? -r : r;
        return true;
    }

private:
    std::uint64_t value_ = 0;
    std::size_t digits_ = 0;
    long long power_ = 0;
};

// Optional sign; digits with an optional decimal separator and fraction digits, at least one
// digit in all; optional exponent.
Read readPlain(std::string_view s, std::string_view decimal, double& out)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    const std::size_t intBegin = pos;
    const std::size_t intDigits = countDigits(s, pos);
    pos += intDigits;
    std::size_t fracBegin = pos;
    std::size_t fracDigits = 0;
    if (startsWith(s, pos, decimal)) {
        pos += decimal.size();
        fracBegin = pos;
        fracDigits = countDigits(s, pos);
        pos += fracDigits;
    }
    if (intDigits + fracDigits == 0)
        return Read::NotANumber;
    std::size_t expBegin = pos;
    std::size_t expDigits = 0;
    bool expNegative = false;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            expNegative = s[pos] == '-';
            ++pos;
        }
        expBegin = pos;
        expDigits = countDigits(s, pos);
        if (expDigits == 0)
            return Read::NotANumber;
        pos += expDigits;
    }
    if (pos != s.size())
        return Read::NotANumber;

    const std::string_view intPart = s.substr(intBegin, intDigits);
    const std::string_view fracPart = s.substr(fracBegin, fracDigits);
    const std::string_view expPart = s.substr(expBegin, expDigits);
    if (expDigits <= 4) {
        Digits d;
        d.addAll(intPart);
        d.addAll(fracPart);
        long long exponent = 0;
        for (char c : expPart)
            exponent = exponent * 10 + (c - '0');
        d.scale((expNegative ? -exponent : exponent) - static_cast<long long>(fracDigits));
        if (d.fast(negative, out))
            return Read::Ok;
    }
    std::string spelled;
    spelled.reserve(s.size() + 4);
    if (negative)
        spelled += '-';
    spelled.append(intPart);
    if (intDigits == 0)
        spelled += '0';
    if (fracDigits > 0) {
        spelled += '.';
        spelled.append(fracPart);
    }
    if (expDigits > 0) {
        spelled += 'e';
        if (expNegative)
            spelled += '-';
        spelled.append(expPart);
    }
    return toDouble(spelled, out);
}

// Money text as FormatMoney writes it: 1 to 3 digits, groups of thousands separator and
// three digits, decimal separator and two digits, optionally in parentheses.
Read readFormatted(std::string_view s, MoneySeparators seps, double& out)
{
    bool negative = false;
    if (!s.empty() && s.front() == '(') {
        if (s.size() < 2 || s.back() != ')')
            return Read::NotANumber;
        negative = true;
        s = s.substr(1, s.size() - 2);
    }
    std::size_t pos = 0;
    const std::size_t lead = countDigits(s, pos);
    // Without a thousands separator the integer part is not grouped at all.
    if (lead == 0 || (!seps.thousands.empty() && lead > 3))
        return Read::NotANumber;
    Digits d;
    d.addAll(s.substr(pos, lead));
    pos += lead;
    std::size_t groups = 0;
    while (startsWith(s, pos, seps.thousands)) {
        pos += seps.thousands.size();
        if (countDigits(s, pos) < 3)
            return Read::NotANumber;
        d.addAll(s.substr(pos, 3));
        pos += 3;
        ++groups;
    }
    if (!startsWith(s, pos, seps.decimal))
        return Read::NotANumber;
    pos += seps.decimal.size();
    if (countDigits(s, pos) != 2 || pos + 2 != s.size())
        return Read::NotANumber;
    d.addAll(s.substr(pos, 2));
    d.scale(-2);
    if (d.fast(negative, out))
        return Read::Ok;
    std::string spelled = negative ? "-" : "";
    spelled.reserve(lead + 3 * groups + 4);
    for (char c : s.substr(0, pos - seps.decimal.size()))
        if (isDigit(c))
            spelled += c;
    spelled += '.';
    spelled.append(s.substr(pos, 2));
    return toDouble(spelled, out);
}

Read readMoney(std::string_view s, MoneySeparators seps, double& out)
{
    if (s.empty())
        return Read::NotANumber;
    const Read plain = readPlain(s, seps.decimal, out);
    if (plain != Read::NotANumber)
        return plain;
    return readFormatted(s, seps, out);
}

// The longest money text: the digits of the largest double in cents, their separators
// and the parentheses.
constexpr std::size_t kMaxCentDigits = 320;

// The magnitude in whole cents, as decimal digits (most significant first, no leading
// zeros; "0" for zero), rounded half away from zero on the value's decimal expansion to 18
// significant digits. Returns the number of digits written into `cents`.
std::size_t centsOf(double magnitude, std::array<char, kMaxCentDigits>& cents)
{
    // Within the money range the product with 100 is exact as a pair of doubles, and the
    // 18 digits change the rounding only when the rest lies within a thousandth of a cent
    // of the half; elsewhere the whole cents come straight from the pair.
    if (magnitude < kMoneyLimit) {
        const double hi = magnitude * 100;
        const double lo = std::fma(magnitude, 100, -hi); // magnitude * 100 == hi + lo
        double whole = std::floor(hi);
        double rest = (hi - whole) + lo;
        if (rest < 0) {
            whole -= 1;
            rest += 1;
        }
        if (std::fabs(rest - 0.5) > 1e-3) {
            auto n = static_cast<std::uint64_t>(whole) + (rest > 0.5 ? 1 : 0);
            std::array<char, 24> reversed{};
            std::size_t len = 0;
            do {
                reversed[len++] = static_cast<char>('0' + n % 10);
                n /= 10;
            } while (n > 0);
            for (std::size_t i = 0; i < len; ++i)
                cents[i] = reversed[len - 1 - i];
            return len;
        }
    }

    // The decimal expansion to 18 significant digits: d.ddddddddddddddddde±x.
    std::array<char, 64> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific, 17);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t ePos = sci.find('e');
    std::array<char, 18> digits{};
    std::size_t count = 0;
    for (char c : sci.substr(0, ePos))
        if (isDigit(c))
            digits[count++] = c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // Keep the digits down to hundredths, as whole cents, rounding half away from zero.
    const int keep = exponent + 3;
    std::size_t len = 0;
    if (keep == 0) {
        cents[len++] = digits[0] >= '5' ? '1' : '0';
    } else if (keep > 0) {
        const auto k = static_cast<std::size_t>(keep);
        for (std::size_t i = 0; i < k; ++i)
            cents[len++] = i < count ? digits[i] : '0';
        if (k < count && digits[k] >= '5') {
            // Adds one, carrying through nines.
            std::size_t i = len;
            while (i > 0 && cents[i - 1] == '9')
                cents[--i] = '0';
            if (i > 0) {
                ++cents[i - 1];
            } else {
                std::copy_backward(cents.begin(), cents.begin() + static_cast<std::ptrdiff_t>(len),
                                   cents.begin() + static_cast<std::ptrdiff_t>(len) + 1);
                cents[0] = '1';
                ++len;
            }
        }
    } else {
        cents[len++] = '0';
    }
    // No leading zeros.
    std::size_t first = 0;
    while (first + 1 < len && cents[first] == '0')
        ++first;
    std::copy(cents.begin() + static_cast<std::ptrdiff_t>(first), cents.begin() + static_cast<std::ptrdiff_t>(len),
              cents.begin());
    return len - first;
}

} // namespace

std::string FormatMoney(double value, MoneySeparators seps)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "(INF)" : "INF";

    // Both buffers are written before they are read: left unfilled, since clearing their
    // thousand bytes cost more than the formatting (twice a row when a list is opened).
    std::array<char, kMaxCentDigits> cents;
    std::size_t len = centsOf(std::fabs(value), cents);
    const bool zero = len == 1 && cents[0] == '0';
    // At least one digit before the decimals: "0.50".
    if (len < 3) {
        std::copy_backward(cents.begin(), cents.begin() + static_cast<std::ptrdiff_t>(len), cents.begin() + 3);
        std::fill(cents.begin(), cents.begin() + static_cast<std::ptrdiff_t>(3 - len), '0');
        len = 3;
    }
    const bool negative = value < 0 && !zero;
    const std::size_t intLen = len - 2;

    // Written into a buffer of its own first, so that the text is allocated once (and not
    // at all when it is short).
    std::array<char, kMaxCentDigits * 2 + 64> out;
    std::size_t n = 0;
    auto put = [&](std::string_view piece) {
        std::copy(piece.begin(), piece.end(), out.begin() + static_cast<std::ptrdiff_t>(n));
        n += piece.size();
    };
    const bool fits = seps.thousands.size() <= 8 && seps.decimal.size() <= 8;
    if (!fits) {
        // Separators this long are no locale's; written the plain way.
        std::string text = negative ? "(" : "";
        for (std::size_t i = 0; i < intLen; ++i) {
            if (i > 0 && (intLen - i) % 3 == 0)
                text.append(seps.thousands);
            text += cents[i];
        }
        text.append(seps.decimal);
        text.append(cents.data() + intLen, 2);
        if (negative)
            text += ')';
        return text;
    }
    if (negative)
        out[n++] = '(';
    for (std::size_t i = 0; i < intLen; ++i) {
        if (i > 0 && (intLen - i) % 3 == 0)
            put(seps.thousands);
        out[n++] = cents[i];
    }
    put(seps.decimal);
    out[n++] = cents[intLen];
    out[n++] = cents[intLen + 1];
    if (negative)
        out[n++] = ')';
    return std::string(out.data(), n);
}

bool ReadMoney(std::string_view text, MoneySeparators seps, double& out)
{
    return readMoney(trimBlanks(text), seps, out) == Read::Ok;
}

namespace {

// Whether `s` is money text exactly as FormatMoney writes a price in the money range: "0"
// or digits without a leading zero, grouped by threes from the right with the thousands
// separator, the decimal separator and two digits; at most 13 digits before it. Such a
// text reads back as the price it shows and writes as the same text, so it need not be
// written again (opening a list reads a price of every row).
bool isWrittenMoney(std::string_view s, MoneySeparators seps)
{
    std::size_t pos = 0;
    std::size_t digits = 0;
    std::size_t group = 0;
    bool grouped = false;
    while (pos < s.size()) {
        if (isDigit(s[pos])) {
            if (digits == 0 && s[pos] == '0' && pos + 1 < s.size() && isDigit(s[pos + 1]))
                return false; // a leading zero
            ++digits;
            ++group;
            ++pos;
        } else if (digits > 0 && s.substr(pos).starts_with(seps.thousands)) {
            if (grouped ? group != 3 : group > 3)
                return false;
            grouped = true;
            group = 0;
            pos += seps.thousands.size();
        } else {
            break;
        }
    }
    if (digits == 0 || digits > 13 || (grouped && group != 3) || (!grouped && group > 3))
        return false;
    const std::string_view rest = s.substr(pos);
    return rest.size() == seps.decimal.size() + 2 && rest.starts_with(seps.decimal) &&
           isDigit(rest[rest.size() - 2]) && isDigit(rest.back());
}

// NormalizeMoney, telling as well whether the result is money text, and the price it
// shows (0 when it is none).
std::string normalize(std::string_view text, MoneySeparators seps, bool& isMoney, double& value)
{
    isMoney = false;
    value = 0;
    if (text.empty()) {
        isMoney = true;
        return FormatMoney(0, seps);
    }
    const std::string_view s = trimBlanks(text);
    if (s.empty() || !(isDigit(s.front()) || s.front() == '-'))
        return {};
    switch (readMoney(s, seps, value)) {
    case Read::NotANumber:
        value = 0;
        break;
    case Read::TooLarge:
        return std::string(s);
    case Read::Ok:
        if (!WithinMoneyRange(value))
            return std::string(s);
        if (isWrittenMoney(s, seps))
            break;
        {
            // Written as the price it shows: read that back, for the cents it rounded to.
            std::string written = FormatMoney(value, seps);
            readMoney(written, seps, value);
            isMoney = true;
            return written;
        }
    }
    isMoney = true;
    return value == 0 ? FormatMoney(0, seps) : std::string(s);
}

std::string normalize(std::string_view text, MoneySeparators seps, bool& isMoney)
{
    double value = 0;
    return normalize(text, seps, isMoney, value);
}

} // namespace

std::string NormalizeMoney(std::string_view text, MoneySeparators seps)
{
    bool isMoney = false;
    return normalize(text, seps, isMoney);
}

bool WithinMoneyRange(double value)
{
    return std::fabs(value) < kMoneyLimit;
}

bool ReadWholeNumber(std::string_view text, int& out)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    } else if (pos < text.size() && (text[pos] == 'x' || text[pos] == 'X')) {
        base = 16;
        ++pos;
    }
    if (pos == text.size())
        return false;
    // One past the largest magnitude allowed, so that -2147483648 fits.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        int d = 0;
        if (isDigit(c))
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        value = value * base + d;
        if (value > limit)
            return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

RowAmount ComputeRowAmount(std::string_view qtyText, std::string_view priceText, MoneySeparators seps)
{
    int qty = 0;
    if (!ReadWholeNumber(qtyText, qty))
        qty = 0;
    RowAmount r;
    bool isMoney = false;
    double price = 0;
    std::string normalized = normalize(priceText, seps, isMoney, price);
    // Not a price, a negative one, or one past the money range (which comes back as it was
    // typed, or rounds up to the limit): rejected.
    if (!isMoney || normalized.front() == '(' || price < 0 || !WithinMoneyRange(price)) {
        r.priceRejected = true;
        price = 0;
        r.price = FormatMoney(0, seps);
    } else {
        // Money text reads back as the price it shows, and writes as the same text.
        r.price = std::move(normalized);
    }
    r.amount = FormatMoney(static_cast<double>(qty) * price, seps);
    return r;
}
