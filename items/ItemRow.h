#pragma once
// One shopping item: a check mark (wanted on the next trip), a label that holds no data,
// and seven text cells. Texts are UTF-8.

#include <array>
#include <string>

enum Cell : int { CellQty = 0, CellItem, CellPrice, CellAmount, CellStore, CellAisle, CellNotes, CellCount };

struct ItemRow {
    bool Checked = false;
    // A single blank for rows read from a file, empty for rows made by the item commands;
    // never written to a file.
    std::string Label;
    std::array<std::string, CellCount> Cells;

    const std::string& cell(int c) const { return Cells[static_cast<std::size_t>(c)]; }
    std::string& cell(int c) { return Cells[static_cast<std::size_t>(c)]; }

    bool operator==(const ItemRow&) const = default;
};
