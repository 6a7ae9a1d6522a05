#include "core/rows/ItemRow.h"

#include <utility>

ItemRow::ItemRow(bool checked, bool blankLabel, const Cells& cells) : checked_(checked), blankLabel_(blankLabel)
{
    for (std::size_t c = 0; c < texts_.size(); ++c)
        texts_[c] = cells[c];
}

void ItemRow::setCells(const Cells& cells)
{
    // The new texts are copied before the old ones go: the views may point into them.
    std::array<std::string, CellCount> made;
    for (std::size_t c = 0; c < made.size(); ++c)
        made[c] = cells[c];
    texts_ = std::move(made);
}

void ItemRow::setCell(int c, std::string_view text)
{
    // assign() copies correctly from a view of the same string.
    texts_[static_cast<std::size_t>(c)].assign(text);
}

ItemRow::Cells ItemRow::cells() const
{
    Cells all;
    for (std::size_t c = 0; c < all.size(); ++c)
        all[c] = texts_[c];
    return all;
}

std::size_t ItemRow::heapBytes() const
{
    // A string's own room is what an empty one has; beyond it the text is on the heap.
    const std::size_t inside = std::string().capacity();
    std::size_t bytes = 0;
    for (const std::string& text : texts_)
        if (text.capacity() > inside)
            bytes += text.capacity() + 1;
    return bytes;
}
