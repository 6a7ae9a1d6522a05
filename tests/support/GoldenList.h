#pragma once
// The golden list file (tests/data/golden.xml): a list exactly as the program writes it,
// and the purchases it holds, for the tests of the list format and of the XML parser.

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace golden {

// One purchase as the file holds it, unescaped: the check mark, then the seven fields in
// file order (Qty, Item, Price, Amount, Store, Aisle, Notes).
struct Purchase {
    bool checked;
    std::array<std::string_view, 7> fields;
};

inline constexpr std::array<Purchase, 4> kPurchases = {{
    {true, {"2", "Milk & eggs", "1.25", "2.50", "Corner", "3", ""}},
    {false, {"1", "Cr\u00e8me fra\u00eeche", "0.99", "0.99", "March\u00e9", "Dairy",
             "tub <small> & \"fresh\", it's fine"}},
    // No description; a price with a thousands separator; long notes in several scripts.
    {true, {"1", "", "1,234.50", "1,234.50", "B\u00e4ckerei M\u00fcller", "",
            "Ask at the counter for the Roggenmischbrot (the dark one, not the light one) and two Brezeln; "
            "on Saturdays it sells out before ten, so go early. If it is gone, take the Dinkelvollkornbrot "
            "instead \u2013 never the sliced one in plastic. Pay in cash: the card reader is often down. "
            "Gr\u00fc\u00dfe an Frau M\u00fcller! Ni\u00f1o, \u0153uvre, \u00c5ngstr\u00f6m, \u65e5\u672c, "
            "\u20ac 5 for the tip jar."}},
    {false, {"3", "\"Special\" <b>offer</b>", "0.00", "0.00", "", "\u00d8 7", "a > b & c < d"}},
}};

// The file's bytes; empty when it cannot be read (a test then fails on its contents).
inline std::string fileBytes()
{
    std::ifstream in(SLM_TEST_DATA "/golden.xml", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The head every list file starts with, up to and including the list's opening tag.
inline std::string listHead()
{
    const std::string bytes = fileBytes();
    const std::string_view open = "<ShoppingList>";
    const std::size_t at = bytes.find(open);
    return at == std::string::npos ? std::string() : bytes.substr(0, at + open.size());
}

} // namespace golden
