#pragma once
// Money text: every price and amount is held and shown as text in the money format
// "#,###,##0.00;(#,###,##0.00)" written with the user's thousands and decimal separators.
// These functions are the only way to write and read it. Pure: the separators are passed
// in (UTF-8, the GUI takes them from platform::Locale::current()).

#include <string>
#include <string_view>

struct MoneySeparators {
    std::string_view thousands = ",";
    std::string_view decimal = ".";
};

// The money text of `value`: rounded to two decimals (half away from zero on its decimal
// expansion to 18 significant digits), digits grouped by threes, negatives in parentheses,
// "0.00" (with the decimal separator) for anything that rounds to zero. Infinite and NaN
// values give "INF", "(INF)" and "NAN", which ReadMoney does not accept.
std::string FormatMoney(double value, MoneySeparators seps);

// Reads a plain number (optional sign, digits with an optional decimal separator, optional
// exponent) or money text as FormatMoney writes it, ignoring blanks at both ends. False for
// anything else, for empty text and for values too large for a double.
bool ReadMoney(std::string_view text, MoneySeparators seps, double& out);

// Prices are held to the cent: below 10,000,000,000,000 in magnitude a double still tells
// every cent apart (and any whole quantity times such a price stays finite), so larger
// values are no price.
inline constexpr double kMoneyLimit = 1e13;
bool WithinMoneyRange(double value);

// A price as typed or as stored turned into money text: "" gives zero ("0.00"); text that does not
// start with a digit or '-' (after trimming blanks) gives "" (not a price); text that starts
// like a number but is none gives "0.00". A number past the money range (or past what a
// double holds, like "1e400") comes back trimmed but otherwise as it is: no money text, so
// that ComputeRowAmount rejects it and the message names it.
std::string NormalizeMoney(std::string_view text, MoneySeparators seps);

// Reads a whole number: leading spaces, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x" or "0x" (x in either case), nothing after them, within
// the 32-bit signed range. False (and `out` untouched) for anything else.
bool ReadWholeNumber(std::string_view text, int& out);

// One row's price and amount as money text, from its quantity text (read as a whole number,
// 0 when it is none) and the price text to use. A price that is not a number, is
// negative or lies past the money range is rejected and counts as 0; the caller tells the user about it.
struct RowAmount {
    std::string price;
    std::string amount;
    bool priceRejected = false;
};
RowAmount ComputeRowAmount(std::string_view qtyText, std::string_view priceText, MoneySeparators seps);
