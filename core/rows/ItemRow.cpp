#include "core/rows/ItemRow.h"

#include <utility>

ItemRow::ItemRow(bool checked, bool blankLabel, const Cells& cells) : checked_(checked), blankLabel_(blankLabel)
{
    setCells(cells);
}

void ItemRow::setCells(const Cells& cells)
{
    // The new texts are put together before the old ones go: the views may point into them.
    std::size_t size = 0;
    for (const std::string_view text : cells)
        size += text.size();
    std::string made;
    made.reserve(size);
    std::array<std::uint32_t, kCellCount> ends{};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        made.append(cells[c]);
        ends[c] = static_cast<std::uint32_t>(made.size());
    }
    texts_ = std::move(made);
    ends_ = ends;
}

void ItemRow::setCell(Cell c, std::string_view text)
{
    Cells all = cells();
    all[cellIndex(c)] = text;
    setCells(all);
}

ItemRow::Cells ItemRow::cells() const
{
    Cells all;
    for (const Cell c : kCells)
        all[cellIndex(c)] = cell(c);
    return all;
}

std::size_t ItemRow::heapBytes() const
{
    // A string's own room is what an empty one has; beyond it the texts are on the heap.
    return texts_.capacity() > std::string().capacity() ? texts_.capacity() + 1 : 0;
}
