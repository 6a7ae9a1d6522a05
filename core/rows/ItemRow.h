#pragma once
// One shopping item: a check mark (wanted on the next trip), a label that holds no data,
// and the text cells of core/rows/Columns.h in their order (Qty, Item: the description,
// Price, Amount, Store, Aisle, Notes). Texts are UTF-8, held one after the other in one
// string of the row's own with where each ends: a copy of the row copies them, so it never
// sees a later write. (Seven strings of their own would take 232 bytes a row instead of
// 64: a list of tiny purchases would take 25 times its file, and sorting a million rows
// would move 3.6 times the bytes.)

#include "core/rows/Columns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ItemRow {
public:
    // The texts in cell order, indexed by cellIndex.
    using Cells = std::array<std::string_view, kCellCount>;

    ItemRow() = default;
    ItemRow(bool checked, bool blankLabel, const Cells& cells);

    bool checked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }

    // The label: a single blank for rows read from a file, empty for rows made by the
    // item commands; never written to a file.
    std::string_view label() const { return blankLabel_ ? std::string_view(" ") : std::string_view(); }
    bool blankLabel() const { return blankLabel_; }
    void setBlankLabel(bool blank) { blankLabel_ = blank; }

    // The text of cell `c`. It stays valid until this cell is written or the row is destroyed.
    std::string_view cell(Cell c) const
    {
        const std::size_t i = cellIndex(c);
        const std::uint32_t begin = i > 0 ? ends_[i - 1] : 0;
        return std::string_view(texts_).substr(begin, ends_[i] - begin);
    }
    // The texts may be views of this row's own cells.
    void setCell(Cell c, std::string_view text);
    void setCells(const Cells& cells);
    Cells cells() const;

    // Same check mark, label and texts.
    bool operator==(const ItemRow& other) const = default;

    // Heap bytes the texts take (short texts live inside the row and take none).
    std::size_t heapBytes() const;

private:
    std::string texts_;
    std::array<std::uint32_t, kCellCount> ends_{};
    bool checked_ = false;
    bool blankLabel_ = false;
};
