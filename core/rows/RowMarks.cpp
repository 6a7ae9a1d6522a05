/*
 * Builds the set in two passes over the rows: the first counts members and runs to choose the
 * form, the second fills it.
 */
#include "core/rows/RowMarks.h"

RowMarks RowMarks::differing(const std::vector<ItemRow>& rows, bool mark)
{
    RowMarks set;
    // First the runs are counted, so that only the smaller form is ever built.
    std::size_t runs = 0;
    bool inRun = false;
    for (const ItemRow& r : rows) {
        const bool in = r.checked() != mark;
        if (in) {
            ++set.count_;
            if (!inRun)
                ++runs;
        }
        inRun = in;
    }
    if (set.count_ == 0)
        return set;
    const std::size_t words = (rows.size() + 63) / 64;
    // A run takes 8 bytes. For 1,000 rows the bits take 16 words, or 128 bytes, so 16 runs are
    // still kept as runs and 17 become bits.
    const bool asBits = words * sizeof(std::uint64_t) < runs * 2 * sizeof(std::uint32_t);
    if (asBits)
        set.bits_.assign(words, 0);
    else
        set.runs_.reserve(runs * 2);
    inRun = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool in = rows[i].checked() != mark;
        if (in) {
            if (set.first_ < 0)
                set.first_ = static_cast<int>(i);
            set.last_ = static_cast<int>(i);
            if (asBits)
                set.bits_[i / 64] |= std::uint64_t{1} << (i % 64);
            else if (!inRun)
                set.runs_.push_back(static_cast<std::uint32_t>(i));
        } else if (inRun && !asBits) {
            set.runs_.push_back(static_cast<std::uint32_t>(i));
        }
        inRun = in;
    }
    // A run reaching the last row meets no later row to close it, so its end is added here.
    if (inRun && !asBits)
        set.runs_.push_back(static_cast<std::uint32_t>(rows.size()));
    return set;
}
