#pragma once
// One shopping item: a check mark (wanted on the next trip), a label that holds no data,
// and seven text cells in this order: Qty, Item (the description), Price, Amount, Store,
// Aisle, Notes. Texts are UTF-8.
//
// A row is small (16 bytes): the seven texts live in one block on the heap, with their
// end offsets in front, and the block is shared by copies of the row. It is never changed
// in place: every write makes a new block, so a copy never sees a later write.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

enum Cell : int { CellQty = 0, CellItem, CellPrice, CellAmount, CellStore, CellAisle, CellNotes, CellCount };

class ItemRow {
public:
    // The seven texts in cell order.
    using Cells = std::array<std::string_view, CellCount>;

    ItemRow() noexcept = default;
    ItemRow(bool checked, bool blankLabel, const Cells& cells);
    ItemRow(const ItemRow& other) noexcept
        : block_(other.block_), checked_(other.checked_), blankLabel_(other.blankLabel_)
    {
        if (block_)
            block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    ItemRow(ItemRow&& other) noexcept
        : block_(other.block_), checked_(other.checked_), blankLabel_(other.blankLabel_)
    {
        other.block_ = nullptr;
    }
    ItemRow& operator=(const ItemRow& other) noexcept
    {
        if (other.block_)
            other.block_->refs.fetch_add(1, std::memory_order_relaxed);
        release(block_);
        block_ = other.block_;
        checked_ = other.checked_;
        blankLabel_ = other.blankLabel_;
        return *this;
    }
    ItemRow& operator=(ItemRow&& other) noexcept
    {
        if (this != &other) {
            release(block_);
            block_ = other.block_;
            other.block_ = nullptr;
            checked_ = other.checked_;
            blankLabel_ = other.blankLabel_;
        }
        return *this;
    }
    ~ItemRow() { release(block_); }

    bool checked() const { return checked_; }
    void setChecked(bool checked) { checked_ = checked; }

    // The label: a single blank for rows read from a file, empty for rows made by the
    // item commands; never written to a file.
    std::string_view label() const { return blankLabel_ ? std::string_view(" ") : std::string_view(); }
    bool blankLabel() const { return blankLabel_; }
    void setBlankLabel(bool blank) { blankLabel_ = blank; }

    // The text of cell `c` (CellQty to CellNotes). It stays valid until this row is
    // written or destroyed; a copy of the row keeps it alive as well.
    std::string_view cell(int c) const
    {
        if (!block_)
            return {};
        const char* base = reinterpret_cast<const char*>(block_);
        const std::uint32_t begin = c > 0 ? endOf(base, block_->size, c - 1) : 0;
        return {base + textOffset(block_->size) + begin, endOf(base, block_->size, c) - begin};
    }
    // The texts may be views of this row's own cells.
    void setCell(int c, std::string_view text);
    void setCells(const Cells& cells);
    Cells cells() const;

    // Same check mark, label and texts.
    bool operator==(const ItemRow& other) const;

    // Heap bytes the texts take (the whole block, also when copies share it).
    std::size_t heapBytes() const;

private:
    // The block: this head, the seven end offsets (16-bit while the texts take at most
    // 65,535 bytes, else 32-bit), then the texts one after the other.
    struct Block {
        std::atomic<std::uint32_t> refs;
        std::uint32_t size; // bytes of text
    };
    static constexpr std::uint32_t kNarrowLimit = 0xFFFF;
    static constexpr std::size_t textOffset(std::uint32_t size)
    {
        return sizeof(Block) + CellCount * (size <= kNarrowLimit ? sizeof(std::uint16_t) : sizeof(std::uint32_t));
    }
    static std::uint32_t endOf(const char* base, std::uint32_t size, int c)
    {
        if (size <= kNarrowLimit) {
            std::uint16_t end = 0;
            std::memcpy(&end, base + sizeof(Block) + static_cast<std::size_t>(c) * sizeof end, sizeof end);
            return end;
        }
        std::uint32_t end = 0;
        std::memcpy(&end, base + sizeof(Block) + static_cast<std::size_t>(c) * sizeof end, sizeof end);
        return end;
    }
    static Block* makeBlock(const Cells& cells);
    static void release(Block* block) noexcept
    {
        if (block && block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy(block);
    }
    static void destroy(Block* block) noexcept;

    Block* block_ = nullptr; // null while every cell is empty
    bool checked_ = false;
    bool blankLabel_ = false;
};
