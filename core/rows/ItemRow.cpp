#include "core/rows/ItemRow.h"

#include <new>
#include <stdexcept>

ItemRow::ItemRow(bool checked, bool blankLabel, const Cells& cells)
    : block_(makeBlock(cells)), checked_(checked), blankLabel_(blankLabel)
{
}

void ItemRow::destroy(Block* block) noexcept
{
    block->~Block();
    ::operator delete(block);
}

ItemRow::Block* ItemRow::makeBlock(const Cells& cells)
{
    std::size_t total = 0;
    for (const std::string_view text : cells)
        total += text.size();
    if (total == 0)
        return nullptr;
    if (total > UINT32_MAX)
        throw std::length_error("item row texts too long");
    const auto size = static_cast<std::uint32_t>(total);
    const std::size_t offset = textOffset(size);
    void* memory = ::operator new(offset + total);
    auto* block = new (memory) Block{{1}, size};
    char* base = static_cast<char*>(memory);
    std::uint32_t end = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (!cells[c].empty())
            std::memcpy(base + offset + end, cells[c].data(), cells[c].size());
        end += static_cast<std::uint32_t>(cells[c].size());
        if (size <= kNarrowLimit) {
            const auto narrow = static_cast<std::uint16_t>(end);
            std::memcpy(base + sizeof(Block) + c * sizeof narrow, &narrow, sizeof narrow);
        } else {
            std::memcpy(base + sizeof(Block) + c * sizeof end, &end, sizeof end);
        }
    }
    return block;
}

void ItemRow::setCells(const Cells& cells)
{
    // The new block is made before the old one goes: the texts may live in it.
    Block* made = makeBlock(cells);
    release(block_);
    block_ = made;
}

void ItemRow::setCell(int c, std::string_view text)
{
    Cells all = cells();
    all[static_cast<std::size_t>(c)] = text;
    setCells(all);
}

ItemRow::Cells ItemRow::cells() const
{
    Cells all;
    for (int c = 0; c < CellCount; ++c)
        all[static_cast<std::size_t>(c)] = cell(c);
    return all;
}

bool ItemRow::operator==(const ItemRow& other) const
{
    if (checked_ != other.checked_ || blankLabel_ != other.blankLabel_)
        return false;
    if (block_ == other.block_)
        return true;
    for (int c = 0; c < CellCount; ++c)
        if (cell(c) != other.cell(c))
            return false;
    return true;
}

std::size_t ItemRow::heapBytes() const { return block_ ? textOffset(block_->size) + block_->size : 0; }
