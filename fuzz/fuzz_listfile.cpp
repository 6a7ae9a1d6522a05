// libFuzzer target for the list reader, the way the program opens and saves a list: the
// input bytes are decoded, read as a list, the rows' amounts computed, the rows written as
// a list file and that file read again. Checked:
//  - the decoded text is valid UTF-8, and decoding it again changes nothing;
//  - reading in small pieces gives the same as reading in one;
//  - every cell of the first reading is valid UTF-8;
//  - the written file reads back whole and undamaged, with the same rows: the same check
//    marks and the same Qty, Item, Price, Store, Aisle and Notes (Amount is computed, not read).
#include "listfile/ListFile.h"
#include "listfile/TextEncoding.h"
#include "report/Money.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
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
    if (pieces.valid != first.valid || pieces.damaged != first.damaged || pieces.rows != first.rows)
        Fail("reading in pieces differs", std::to_string(pieceSize));
    if (!first.valid && !first.rows.empty())
        Fail("rows from a text that is no list");
    for (ItemRow& row : first.rows) {
        for (const std::string_view cell : row.cells())
            if (!ValidUtf8(cell))
                Fail("cell is not UTF-8", std::string(cell));
        const RowAmount amount = ComputeRowAmount(row.cell(CellQty), row.cell(CellPrice), seps);
        ItemRow::Cells cells = row.cells();
        cells[CellPrice] = amount.price;
        cells[CellAmount] = amount.amount;
        row.setCells(cells);
    }
    if (!first.valid)
        return 0;

    const std::string file = listfile::listFileText(first.rows);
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
        for (int c : {CellQty, CellItem, CellPrice, CellStore, CellAisle, CellNotes})
            if (a.cell(c) != b.cell(c))
                Fail("cell changed in the round trip", std::string(a.cell(c)) + " -> " + std::string(b.cell(c)));
    }
    return 0;
}
