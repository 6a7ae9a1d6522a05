// libFuzzer target for the list reader, the way the program opens and saves a list: the
// input bytes are decoded, read as a list, the rows' amounts computed, the rows written as
// a list file and that file read again. Checked:
//  - the decoded text is valid UTF-8, and decoding it again changes nothing;
//  - reading in small pieces gives the same as reading in one;
//  - every cell of the first reading is valid UTF-8;
//  - the written file reads back whole and undamaged, with the same rows: the same check
//    marks and the same Qty, Item, Price, Store, Aisle and Notes (Amount is computed, not read),
//    as far as a file keeps them (see CleanCellText);
//  - what is written is well-formed XML: every character is one XML 1.0 allows, every '&'
//    starts an entity, and an XML parser of its own (pugixml) reads the document whole, with
//    one Purchase per row and each cell's text as the list keeps it. Checked on the rows read
//    and on rows made straight from the input, whose cells hold anything at all.
#include "core/rows/CellText.h"
#include "core/listformat/ListFile.h"
#include "core/listformat/TextEncoding.h"
#include "core/money/Money.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "invariant broken: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// UTF-8 as the standard defines it, written out independently of the decoder.
bool ValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size())
            return false;
        std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// The characters XML 1.0 allows (its Char production), in UTF-8 already known to be valid.
bool OnlyXmlCharacters(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                             (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!allowed)
            return false;
        i += len;
    }
    return true;
}

// The written list is well-formed XML that says what the rows say.
void CheckWellFormed(const std::string& file, const std::vector<ItemRow>& rows)
{
    if (!ValidUtf8(file))
        Fail("written file is not UTF-8");
    if (!OnlyXmlCharacters(file))
        Fail("written file holds a character XML does not allow");
    for (std::size_t at = file.find('&'); at != std::string::npos; at = file.find('&', at + 1)) {
        const std::string_view rest = std::string_view(file).substr(at);
        if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;"))
            Fail("bare '&' in the written file");
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(file.data(), file.size(), pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata,
                        pugi::encoding_utf8);
    if (!parsed)
        Fail("pugixml refuses the written file:", parsed.description());
    const pugi::xml_node list = doc.document_element();
    if (std::string_view(list.name()) != "ShoppingList")
        Fail("the written file's root is not ShoppingList");
    static const char* const kNames[kCellCount] = {"Qty", "Item", "Price", "Amount", "Store", "Aisle", "Notes"};
    std::size_t i = 0;
    for (const pugi::xml_node p : list.children()) {
        // The line breaks and blanks between the elements.
        if (p.type() == pugi::node_pcdata &&
            std::string_view(p.value()).find_first_not_of("\n ") == std::string_view::npos)
            continue;
        if (i == rows.size() || p.type() != pugi::node_element || std::string_view(p.name()) != "Purchase")
            Fail("more elements in the written list than rows");
        const ItemRow& row = rows[i++];
        if (std::string_view(p.child("Selected").child_value()) != (row.checked() ? "YES" : "NO"))
            Fail("check mark written wrongly");
        for (const Cell c : kCells)
            if (p.child(kNames[cellIndex(c)]).child_value() != CleanCellText(row.cell(c)))
                Fail("pugixml reads another cell text:", p.child(kNames[cellIndex(c)]).child_value());
    }
    if (i != rows.size())
        Fail("fewer Purchase elements than rows");
}

// Rows whose cells are pieces of `text` as they come, control characters and all, cut at
// character borders.
std::vector<ItemRow> RawRows(std::string_view text)
{
    std::vector<ItemRow> rows;
    ItemRow::Cells cells{};
    std::size_t from = 0;
    for (const Cell c : kCells) {
        std::size_t to = std::min(text.size(), from + text.size() / kCellCount + 1);
        while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
            ++to;
        cells[cellIndex(c)] = text.substr(from, to - from);
        from = to;
    }
    rows.emplace_back(!text.empty() && (text[0] & 1) != 0, true, cells);
    rows.emplace_back(false, false, ItemRow::Cells{});
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const MoneySeparators seps{",", "."};
    const std::string text = decodeFileText(std::string(reinterpret_cast<const char*>(data), size));
    if (!ValidUtf8(text))
        Fail("decoded text is not UTF-8");
    if (decodeFileText(text) != text)
        Fail("decoding a decoded text changed it");

    listfile::ReadResult first = listfile::readList(text, seps);
    // Reading in small pieces (the reader takes finished purchases between pieces) gives
    // the same result.
    const std::size_t pieceSize = 1 + (size == 0 ? 0 : data[0] % 64);
    const listfile::ReadResult pieces = listfile::detail::readListInPieces(text, seps, pieceSize);
    if (pieces.valid != first.valid || pieces.damaged != first.damaged || pieces.rows != first.rows ||
        pieces.unreadablePrices != first.unreadablePrices ||
        pieces.firstUnreadablePrice != first.firstUnreadablePrice)
        Fail("reading in pieces differs", std::to_string(pieceSize));
    if (!first.valid && !first.rows.empty())
        Fail("rows from a text that is no list");
    for (ItemRow& row : first.rows) {
        for (const std::string_view cell : row.cells())
            if (!ValidUtf8(cell))
                Fail("cell is not UTF-8", std::string(cell));
        const RowAmount amount = ComputeRowAmount(row.cell(Cell::Qty), row.cell(Cell::Price), seps);
        ItemRow::Cells cells = row.cells();
        cells[cellIndex(Cell::Price)] = amount.price;
        cells[cellIndex(Cell::Amount)] = amount.amount;
        row.setCells(cells);
    }
    // The writer keeps the file well-formed whatever the cells hold.
    const std::vector<ItemRow> raw = RawRows(text);
    CheckWellFormed(listfile::listFileText(raw), raw);
    if (!first.valid)
        return 0;

    const std::string file = listfile::listFileText(first.rows);
    CheckWellFormed(file, first.rows);
    const listfile::ReadResult second = listfile::readList(decodeFileText(file), seps);
    if (!second.valid || second.damaged)
        Fail("the written list does not read back whole");
    if (second.rows.size() != first.rows.size())
        Fail("rows lost or gained in the round trip");
    for (std::size_t i = 0; i < first.rows.size(); ++i) {
        const ItemRow& a = first.rows[i];
        const ItemRow& b = second.rows[i];
        if (a.checked() != b.checked())
            Fail("check mark changed");
        for (const Cell c : {Cell::Qty, Cell::Item, Cell::Price, Cell::Store, Cell::Aisle, Cell::Notes})
            if (CleanCellText(a.cell(c)) != b.cell(c))
                Fail("cell changed in the round trip", std::string(a.cell(c)) + " -> " + std::string(b.cell(c)));
    }
    return 0;
}
