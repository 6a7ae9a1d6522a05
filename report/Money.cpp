#include "report/Money.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Unlike std::isdigit this ignores the C locale and takes negative char values without undefined
// behaviour.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The space and every control character count as blanks around a number.
bool isBlank(char c)
{
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
    // blanks without this cast.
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
    // An empty `what` counts as absent. If it matched, readFormatted would look for another group
    // after ungrouped digits and refuse the number. `pos` must not lie past the end, or substr
    // throws.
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
Read toDouble(const std::string& spelled, double& out)
{
    double v = 0;
    const char* end = spelled.data() + spelled.size();
    const auto [ptr, ec] = std::from_chars(spelled.data(), end, v);
    // from_chars moves past the whole number even when it is out of range, so `ptr == end` tells a
    // well-formed number from one with something after it.
    if (ec == std::errc::result_out_of_range && ptr == end) {
        // Where the first significant digit stands decides between too large and too small.
        const std::size_t ePos = spelled.find('e');
        const std::string_view mantissa = std::string_view(spelled).substr(0, ePos);
        long long exponent = 0;
        if (ePos != std::string::npos) {
            std::string_view e = std::string_view(spelled).substr(ePos + 1);
            if (!e.empty() && e.front() == '+')
                e.remove_prefix(1);
            // An exponent too long for the type is past any double either way.
            if (std::from_chars(e.data(), e.data() + e.size(), exponent).ec != std::errc())
                exponent =
                    e.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        }
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t first = mantissa.find_first_of("123456789");
        // `lead` places the first nonzero digit relative to the point: "123" gives 3, "0.005"
        // gives -(4 - 1) + 1 = -2. With the exponent added, "1e400" gives 401 and is too large,
        // while "1e-400" gives -399 and is too small.
        const long long lead = first < point ? static_cast<long long>(point - first)
                                             : -static_cast<long long>(first - point) + 1;
        return lead + exponent > 0 ? Read::TooLarge : Read::NotANumber;
    }
    if (ec != std::errc() || ptr != end)
        return Read::NotANumber;
    if (!std::isfinite(v))
        return Read::TooLarge;
    // `out` is written on success alone, so callers keep their earlier value after a failure.
    out = v;
    return Read::Ok;
}

// Optional sign; digits with an optional decimal separator and fraction digits, at least one
// digit in all; optional exponent.
Read readPlain(std::string_view s, std::string_view decimal, double& out)
{
    std::size_t pos = 0;
    // The number is respelled because from_chars takes neither a leading '+' nor a decimal
    // separator other than '.'.
    std::string spelled;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        if (s[pos] == '-')
            spelled += '-';
        ++pos;
    }
    const std::size_t intDigits = countDigits(s, pos);
    spelled.append(s.substr(pos, intDigits));
    pos += intDigits;
    std::size_t fracDigits = 0;
    if (startsWith(s, pos, decimal)) {
        pos += decimal.size();
        fracDigits = countDigits(s, pos);
        // ".5" is spelled "0.5", and "5." becomes plain "5" because the point is added only with
        // digits after it.
        if (intDigits == 0)
            spelled += '0';
        if (fracDigits > 0) {
            spelled += '.';
            spelled.append(s.substr(pos, fracDigits));
        }
        pos += fracDigits;
    }
    if (intDigits + fracDigits == 0)
        return Read::NotANumber;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        spelled += 'e';
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            spelled += s[pos];
            ++pos;
        }
        const std::size_t expDigits = countDigits(s, pos);
        if (expDigits == 0)
            return Read::NotANumber;
        spelled.append(s.substr(pos, expDigits));
        pos += expDigits;
    }
    // The thousands separator in "1,234.50" stops the reading here, which leaves the text to
    // readFormatted.
    if (pos != s.size())
        return Read::NotANumber;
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
    std::string spelled = negative ? "-" : "";
    const std::size_t lead = countDigits(s, pos);
    // Without a thousands separator the integer part is not grouped at all.
    if (lead == 0 || (!seps.thousands.empty() && lead > 3))
        return Read::NotANumber;
    spelled.append(s.substr(pos, lead));
    pos += lead;
    while (startsWith(s, pos, seps.thousands)) {
        pos += seps.thousands.size();
        // A fourth digit is not caught here but after the loop: in "1,2345.00" the 5 stands where
        // the decimal separator must be, and the text is refused.
        if (countDigits(s, pos) < 3)
            return Read::NotANumber;
        spelled.append(s.substr(pos, 3));
        pos += 3;
    }
    if (!startsWith(s, pos, seps.decimal))
        return Read::NotANumber;
    pos += seps.decimal.size();
    if (countDigits(s, pos) != 2 || pos + 2 != s.size())
        return Read::NotANumber;
    spelled += '.';
    spelled.append(s.substr(pos, 2));
    return toDouble(spelled, out);
}

// Adds one to a string of decimal digits.
void increment(std::string& digits)
{
    // Carries from the right: "129" becomes "130", and "999" turns to zeros and gains a digit,
    // "1000".
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string FormatMoney(double value, MoneySeparators seps)
{
    // NaN and infinity have no digits or exponent, so they must leave before the code that
    // searches for 'e'.
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "(INF)" : "INF";

    // The decimal expansion to 18 significant digits: d.ddddddddddddddddde±x.
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                   std::chars_format::scientific, 17);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const std::size_t ePos = sci.find('e');
    std::string digits;
    digits.reserve(18);
    for (char c : sci.substr(0, ePos))
        if (isDigit(c))
            digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    // Keep the digits down to hundredths, as whole cents, rounding half away from zero.
    const int keep = exponent + 3;
    std::string cents;
    // The first digit stands for 10^exponent and the last one kept for 10^-2, which makes exponent
    // + 3 digits. 1234.5 has exponent 3, so six digits are kept: "123450" cents. At zero the first
    // digit is the thousandths and only decides the rounding: 0.007 gives one cent, 0.004 none.
    if (keep == 0) {
        cents = digits[0] >= '5' ? "1" : "0";
    } else if (keep > 0) {
        const auto k = static_cast<std::size_t>(keep);
        // From 1e15 up the 18 digits end at or before the hundredths, so zeros fill the rest and
        // nothing is rounded.
        if (k >= digits.size()) {
            cents = digits;
            cents.append(k - digits.size(), '0');
        } else {
            cents = digits.substr(0, k);
            if (digits[k] >= '5')
                increment(cents);
        }
    } else {
        // Below 0.001 even the first digit lies past the thousandths, so the value cannot round up
        // to a cent.
        cents = "0";
    }
    const std::size_t firstNonZero = cents.find_first_not_of('0');
    // Zero returns before the sign is looked at, so -0.004 gives "0.00" without parentheses.
    if (firstNonZero == std::string::npos) {
        std::string zero = "0";
        zero.append(seps.decimal);
        return zero + "00";
    }
    cents.erase(0, firstNonZero);
    // Three digits leave at least one before the separator: "5" becomes "005" and is written 0.05.
    if (cents.size() < 3)
        cents.insert(0, 3 - cents.size(), '0');

    const std::string_view intPart(cents.data(), cents.size() - 2);
    std::string out;
    out.reserve(cents.size() + cents.size() / 3 * seps.thousands.size() + seps.decimal.size() + 2);
    if (value < 0)
        out += '(';
    for (std::size_t i = 0; i < intPart.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three: in 1234567
        // before the 2 (six left) and before the 5 (three left).
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            out.append(seps.thousands);
        out += intPart[i];
    }
    out.append(seps.decimal);
    out.append(cents, cents.size() - 2, 2);
    if (value < 0)
        out += ')';
    return out;
}

namespace {

Read readMoney(std::string_view s, MoneySeparators seps, double& out)
{
    if (s.empty())
        return Read::NotANumber;
    // TooLarge is final here; the formatted reading gets its turn only when the text is no plain
    // number.
    const Read plain = readPlain(s, seps.decimal, out);
    if (plain != Read::NotANumber)
        return plain;
    return readFormatted(s, seps, out);
}

} // namespace

bool ReadMoney(std::string_view text, MoneySeparators seps, double& out)
{
    return readMoney(trimBlanks(text), seps, out) == Read::Ok;
}

std::string NormalizeMoney(std::string_view text, MoneySeparators seps)
{
    // This holds for text with no characters at all; text of blanks alone fails the next check and
    // gives "".
    if (text.empty())
        return FormatMoney(0, seps);
    const std::string_view s = trimBlanks(text);
    // A leading '(', '+' or decimal separator is refused here, although ReadMoney itself reads
    // "(5.00)", "+5" and ".5".
    if (s.empty() || !(isDigit(s.front()) || s.front() == '-'))
        return {};
    double value = 0;
    switch (readMoney(s, seps, value)) {
    case Read::NotANumber:
        value = 0;
        break;
    case Read::TooLarge:
        return std::string(s);
    case Read::Ok:
        if (!WithinMoneyRange(value))
            return std::string(s);
        break;
    }
    // A negative number comes out in parentheses, "-5" as "(5.00)", and ComputeRowAmount knows it
    // by that.
    return FormatMoney(value, seps);
}

bool WithinMoneyRange(double value)
{
    // The limit itself is outside, and so is NaN, since any comparison with it is false.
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
    // No digits follow the spaces, sign or prefix, as in "", "-" or "$".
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
        // Checking the limit after each digit keeps `value` at 2^31 or less before the next one,
        // so the 64-bit product cannot overflow however long the text is.
        value = value * base + d;
        if (value > limit)
            return false;
    }
    // The sign is applied in 64 bits, where 2147483648 exists, before the result is narrowed.
    out = static_cast<int>(negative ? -value : value);
    return true;
}

RowAmount ComputeRowAmount(std::string_view qtyText, std::string_view priceText, MoneySeparators seps)
{
    int qty = 0;
    if (!ReadWholeNumber(qtyText, qty))
        qty = 0;
    RowAmount r;
    const std::string normalized = NormalizeMoney(priceText, seps);
    double price = 0;
    // The sign is judged after rounding: "-5" becomes "(5.00)" and is rejected, but "-0.001"
    // becomes "0.00" and passes as zero.
    if (normalized.empty() || normalized.front() == '(')
        r.priceRejected = true;
    else if (!ReadMoney(normalized, seps, price) || !WithinMoneyRange(price)) {
        // A number past the money range comes back from NormalizeMoney as it was typed.
        r.priceRejected = true;
        // For "2e13" ReadMoney succeeds and has already stored the number, so `price` must go back
        // to zero.
        price = 0;
    }
    r.price = FormatMoney(price, seps);
    // `price` is already rounded to cents: "1.006" with quantity 1000 gives 1.01 and an amount of
    // 1010, not 1006.
    r.amount = FormatMoney(static_cast<double>(qty) * price, seps);
    return r;
}
