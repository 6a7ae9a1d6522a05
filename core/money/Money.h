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

// ---- Prices written under another locale ----
// Prices are written with the locale's separators, but a list may come from a machine
// with other ones, and a user may type a price as at home. Such a price is read under the
// other common conventions when the locale's own do not read it, as long as that gives
// exactly one number.

enum class PriceReading {
    Locale,          // as ReadMoney reads it with the locale's separators
    OtherConvention, // under the common conventions, which agree on one number
    Ambiguous,       // the common conventions give two numbers ("1,234": 1234 or 1.234)
    NotANumber,      // no common convention gives a number; blank text too
};

// Reads a price as ReadMoney does with `seps`; when that fails, under the common
// conventions: '.' or ',' as the decimal separator (with any number of decimals, or none),
// and groups of three digits parted by the other one of the two, by a space, a no-break
// space (U+00A0, U+202F) or an apostrophe (' or U+2019), one kind in a number. A leading
// '-' or enclosing parentheses make it negative; blanks at both ends are ignored. `out` is
// set when the result is Locale or OtherConvention.
PriceReading ReadPriceLeniently(std::string_view text, MoneySeparators seps, double& out);

// NormalizeMoney, except that a text that starts like a number but does not read with
// `seps` is read as ReadPriceLeniently reads it: one number gives its money text, none or
// two give "" (no price) where NormalizeMoney gives "0.00".
std::string NormalizeMoneyLeniently(std::string_view text, MoneySeparators seps);

// True for a price text that holds something yet reads as no number or as two: the
// prices that reading leniently cannot save.
bool IsUnreadablePrice(std::string_view text, MoneySeparators seps);

// ComputeRowAmount with the price read leniently: a price that gives no number (or two)
// is rejected like any other invalid price, never taken as 0 in silence; so is a negative
// one that rounds to zero ("-0.004").
RowAmount ComputeRowAmountLeniently(std::string_view qtyText, std::string_view priceText, MoneySeparators seps);
