#pragma once
// A set of row numbers, kept for undoing a change of many check marks: as runs of
// consecutive rows or as one bit a row, whichever takes fewer bytes. A list whose marks
// change in a few blocks costs a few runs; one whose marks are scattered costs an eighth
// of a byte a row, never a copy of the rows.

#include "core/rows/ItemRow.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RowMarks {
public:
    RowMarks() = default;
    // The rows of `rows` whose check mark is not `mark`.
    static RowMarks differing(const std::vector<ItemRow>& rows, bool mark);

    bool empty() const { return count_ == 0; }
    // How many rows the set holds.
    std::size_t count() const { return count_; }
    // The first and last row of the set (-1 when empty).
    int first() const { return first_; }
    int last() const { return last_; }
    // Heap bytes the set keeps.
    std::size_t bytes() const { return runs_.capacity() * sizeof(std::uint32_t) + bits_.capacity() * sizeof(std::uint64_t); }
    bool keptAsBits() const { return !bits_.empty(); }

    // Calls f(begin, end) for each run of consecutive rows [begin, end), in order.
    template <class F> void forEachRun(F&& f) const
    {
        if (bits_.empty()) {
            for (std::size_t i = 0; i + 1 < runs_.size(); i += 2)
                f(static_cast<int>(runs_[i]), static_cast<int>(runs_[i + 1]));
            return;
        }
        int begin = -1;
        for (std::size_t w = 0; w < bits_.size(); ++w) {
            const std::uint64_t word = bits_[w];
            // Whole words in or out of the set are passed over a word at a time.
            if ((word == 0 && begin < 0) || (word == ~std::uint64_t{0} && begin >= 0))
                continue;
            for (int b = 0; b < 64; ++b) {
                const bool in = (word >> b) & 1U;
                const int row = static_cast<int>(w * 64 + static_cast<std::size_t>(b));
                if (in && begin < 0)
                    begin = row;
                else if (!in && begin >= 0) {
                    f(begin, row);
                    begin = -1;
                }
            }
        }
        if (begin >= 0)
            f(begin, last_ + 1);
    }

private:
    std::vector<std::uint32_t> runs_; // begin, end, begin, end, ...
    std::vector<std::uint64_t> bits_; // bit r % 64 of word r / 64: row r is in the set
    std::size_t count_ = 0;
    int first_ = -1;
    int last_ = -1;
};
