#pragma once
// Merging two versions of the list's rows: the window's (ours) and the file's (theirs),
// either with the version both started from (base: the list as last read or saved), or,
// for a sync tool's conflict copy, without one. Rows are matched by content and position.
// The merge never drops a row that one side has and the other did not decide about: where
// the two sides disagree on a row the result keeps both versions until someone answers.
// Each merged row is the row of the side it came from, label included (ours for rows both
// sides kept). Two versions that differ in thousands of places (one side sorted a long
// list) are merged coarser, by position, but still lose nothing.

#include "core/rows/ItemRow.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace rowmerge {

// The same item: the same check mark and texts. The label holds no data (a blank for rows
// read from a file, empty for rows the commands make), so it is not compared.
bool sameItem(const ItemRow& a, const ItemRow& b);

// A row the two sides changed differently, or one changed and the other deleted; in a
// merge without a base, two rows that differ at the same place.
struct Conflict {
    std::optional<ItemRow> base;   // as both sides had it; none in a merge without a base
    std::optional<ItemRow> ours;   // none: the window deleted it
    std::optional<ItemRow> theirs; // none: the file deleted it
    // Where the conflict stands in MergeResult::rows: from `at` on, our version and then
    // their version (those that are there).
    std::size_t at = 0;
    std::size_t keptRows() const { return (ours ? 1u : 0u) + (theirs ? 1u : 0u); }
};

// What the merge brought in from their side that the window did not have, conflicts aside
// (a change both sides made is not counted).
struct TheirChanges {
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
    bool any() const { return added + removed + changed > 0; }
    bool operator==(const TheirChanges&) const = default;
};

struct MergeResult {
    // The merged rows in order, each conflict with both its versions kept (ours first).
    std::vector<ItemRow> rows;
    // In the order of their places in `rows`.
    std::vector<Conflict> conflicts;
    TheirChanges fromTheirs;
    bool clean() const { return conflicts.empty(); }
};

// The answer to one conflict. Taking a side that deleted the row removes it.
enum class Resolution { KeepBoth, TakeOurs, TakeTheirs };

// Three-way merge. A row changed on one side only takes that change; rows added on either
// side are kept in their place (both sides' additions at one place: ours first, a row both
// added once); a row deleted on one side and unchanged on the other goes; the same change
// on both sides is taken once. Where a side replaced some rows by others, a replaced row
// pairs with the new row that shares most of its texts (a change), in order; a row that
// shares none with any was deleted, and the new rows left over were added.
MergeResult mergeRows(const std::vector<ItemRow>& base, const std::vector<ItemRow>& ours,
                      const std::vector<ItemRow>& theirs);

// Two-way merge of a conflict copy into the window's rows: rows only in the copy are added
// in their place among the rows both have, rows only in ours stay, and where both have
// different rows at one place they are paired in order as conflicts.
MergeResult mergeCopy(const std::vector<ItemRow>& ours, const std::vector<ItemRow>& copy);

// The rows with each conflict answered: `answers` holds one answer per conflict, in order;
// conflicts beyond its end keep both versions, answers beyond the conflicts are ignored.
std::vector<ItemRow> resolve(const MergeResult& merged, const std::vector<Resolution>& answers);

} // namespace rowmerge
