#include "core/document/RowMerge.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>

namespace rowmerge {

bool sameItem(const ItemRow& a, const ItemRow& b)
{
    return a.checked() == b.checked() && a.cells() == b.cells();
}

namespace {

// Each row as the number of its item among the distinct items of the lists being merged:
// the diff compares numbers, not texts.
using Ids = std::vector<std::uint32_t>;

struct ItemHash {
    std::size_t operator()(const ItemRow* row) const
    {
        std::size_t h = row->checked() ? 1 : 0;
        for (const std::string_view text : row->cells())
            h ^= std::hash<std::string_view>{}(text) + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
        return h;
    }
};

struct ItemEqual {
    bool operator()(const ItemRow* a, const ItemRow* b) const { return sameItem(*a, *b); }
};

class ItemNumbers {
public:
    Ids of(const std::vector<ItemRow>& rows)
    {
        Ids ids;
        ids.reserve(rows.size());
        for (const ItemRow& row : rows)
            ids.push_back(numbers_.try_emplace(&row, static_cast<std::uint32_t>(numbers_.size())).first->second);
        return ids;
    }

private:
    std::unordered_map<const ItemRow*, std::uint32_t, ItemHash, ItemEqual> numbers_;
};

struct Match {
    std::size_t a;
    std::size_t b;
};

// Beyond this many edits between the two middles (what is left once the common start and
// end are set aside), the middles count as replaced as a whole: the search would take time
// and memory that grow with the square of the edits. The merge stays whole, only coarser:
// rows are then paired by position, which still finds rows that stayed where they were.
constexpr std::int64_t kMaxEdits = 2000;

// Myers' greedy search for the shortest edit script between two middles, which share no
// first and no last row; appends the rows it keeps.
void keptInMiddle(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, std::size_t offsetA,
                  std::size_t offsetB, std::vector<Match>& out)
{
    const auto n = static_cast<std::int64_t>(a.size());
    const auto m = static_cast<std::int64_t>(b.size());
    if (n == 0 || m == 0)
        return;
    const std::int64_t limit = std::min(n + m, kMaxEdits);
    const std::int64_t zero = limit + 1;
    // v[zero + k]: how far along `a` the furthest path on diagonal k (x - y) has come.
    std::vector<std::int64_t> v(static_cast<std::size_t>(2 * limit + 3), 0);
    // Before each round d, the part of v that the way back reads: diagonals -d-1 to d+1.
    std::vector<std::vector<std::int32_t>> trace;
    const auto at = [&](std::int64_t k) -> std::int64_t& { return v[static_cast<std::size_t>(zero + k)]; };
    for (std::int64_t d = 0; d <= limit; ++d) {
        trace.emplace_back(v.begin() + (zero - d - 1), v.begin() + (zero + d + 2));
        for (std::int64_t k = -d; k <= d; k += 2) {
            std::int64_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            std::int64_t y = x - k;
            while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(k) = x;
            if (x < n || y < m)
                continue;
            // The way back, round by round, collects the diagonal runs: the kept rows.
            std::vector<Match> kept;
            x = n;
            y = m;
            for (std::int64_t r = d; r >= 0; --r) {
                const std::vector<std::int32_t>& s = trace[static_cast<std::size_t>(r)];
                const auto before = [&](std::int64_t kk) -> std::int64_t {
                    return s[static_cast<std::size_t>(kk + r + 1)];
                };
                const std::int64_t here = x - y;
                const bool down = here == -r || (here != r && before(here - 1) < before(here + 1));
                const std::int64_t from = down ? here + 1 : here - 1;
                const std::int64_t fromX = before(from);
                const std::int64_t fromY = fromX - from;
                for (; x > fromX && y > fromY; --x, --y)
                    kept.push_back({offsetA + static_cast<std::size_t>(x - 1),
                                    offsetB + static_cast<std::size_t>(y - 1)});
                x = fromX;
                y = fromY;
            }
            out.insert(out.end(), kept.rbegin(), kept.rend());
            return;
        }
    }
}

// The rows that a shortest edit script from `a` to `b` keeps, in order. The common start and
// end are taken first: two versions of one list usually differ in a few places.
std::vector<Match> keptRows(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b)
{
    std::vector<Match> kept;
    std::size_t start = 0;
    for (; start < a.size() && start < b.size() && a[start] == b[start]; ++start)
        kept.push_back({start, start});
    std::size_t endA = a.size();
    std::size_t endB = b.size();
    for (; endA > start && endB > start && a[endA - 1] == b[endB - 1]; --endA, --endB) {
    }
    keptInMiddle(a.subspan(start, endA - start), b.subspan(start, endB - start), start, start, kept);
    for (std::size_t i = 0; endA + i < a.size(); ++i)
        kept.push_back({endA + i, endB + i});
    return kept;
}

// Goes along two lists with their kept rows: `hunk(a0, a1, b0, b1)` for each stretch that
// differs (either part may be empty), `same(a, b)` for each kept row, in order.
void walk(const std::vector<Match>& kept, std::size_t sizeA, std::size_t sizeB,
          const std::function<void(std::size_t, std::size_t, std::size_t, std::size_t)>& hunk,
          const std::function<void(std::size_t, std::size_t)>& same)
{
    std::size_t a = 0;
    std::size_t b = 0;
    for (const Match& match : kept) {
        if (match.a > a || match.b > b)
            hunk(a, match.a, b, match.b);
        same(match.a, match.b);
        a = match.a + 1;
        b = match.b + 1;
    }
    if (sizeA > a || sizeB > b)
        hunk(a, sizeA, b, sizeB);
}

// What one side made of the base: each base row kept, changed or deleted, and the rows the
// side added before each base row.
struct Side {
    enum Fate : std::uint8_t { Deleted, Kept, Changed };
    struct Row {
        Fate fate = Deleted;
        std::size_t to = 0; // the side's row, when kept or changed
    };
    struct Added {
        std::size_t before; // the base row they come before; the base's size: at the end
        std::size_t begin;  // the side's rows [begin, end)
        std::size_t end;
    };
    std::vector<Row> rows;
    std::vector<Added> added; // by place, at most one run per place
};

// How alike two rows are: how many texts they share, empty ones aside.
int likeness(const ItemRow& a, const ItemRow& b)
{
    const ItemRow::Cells x = a.cells();
    const ItemRow::Cells y = b.cells();
    int shared = 0;
    for (std::size_t c = 0; c < x.size(); ++c)
        shared += !x[c].empty() && x[c] == y[c] ? 1 : 0;
    return shared;
}

// Beyond this many base rows times side rows in one stretch, its rows pair by position.
constexpr std::size_t kMaxPairing = std::size_t(1) << 18;

// Pairs the base rows [a0, a1) of a stretch that differs with the side's rows [b0, b1), in
// order, so that the pairs share as many texts as they can: a row that was changed keeps
// most of its texts, so a row deleted beside a changed one is not taken for it. Rows that
// share no text stay unpaired (deleted, added).
std::vector<Match> pairsIn(const std::vector<ItemRow>& base, std::size_t a0, std::size_t a1,
                           const std::vector<ItemRow>& side, std::size_t b0, std::size_t b1)
{
    const std::size_t k = a1 - a0;
    const std::size_t m = b1 - b0;
    std::vector<Match> pairs;
    if (k == 0 || m == 0)
        return pairs;
    if (k * m > kMaxPairing) {
        for (std::size_t t = 0; t < std::min(k, m); ++t)
            pairs.push_back({a0 + t, b0 + t});
        return pairs;
    }
    // best(i, j): the most texts shared by pairing the first i base rows with the first j.
    std::vector<int> table((k + 1) * (m + 1), 0);
    const auto best = [&](std::size_t i, std::size_t j) -> int& { return table[i * (m + 1) + j]; };
    const auto alike = [&](std::size_t i, std::size_t j) { return likeness(base[a0 + i - 1], side[b0 + j - 1]); };
    for (std::size_t i = 1; i <= k; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const int shared = alike(i, j);
            best(i, j) = std::max({best(i - 1, j), best(i, j - 1), shared > 0 ? best(i - 1, j - 1) + shared : 0});
        }
    for (std::size_t i = k, j = m; i > 0 && j > 0;) {
        const int shared = alike(i, j);
        if (shared > 0 && best(i, j) == best(i - 1, j - 1) + shared) {
            pairs.push_back({a0 + i - 1, b0 + j - 1});
            --i;
            --j;
        } else if (best(i, j) == best(i - 1, j)) {
            --i;
        } else {
            --j;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

Side sideOf(const std::vector<ItemRow>& base, const Ids& baseIds, const std::vector<ItemRow>& side, const Ids& sideIds)
{
    Side s;
    s.rows.resize(base.size());
    const auto hunk = [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        // Paired rows count as changed, base rows left over as deleted, and the side's rows
        // left over as added before the next paired base row (or the stretch's end).
        std::size_t b = b0;
        for (const Match& pair : pairsIn(base, a0, a1, side, b0, b1)) {
            if (pair.b > b)
                s.added.push_back({pair.a, b, pair.b});
            s.rows[pair.a] = {baseIds[pair.a] == sideIds[pair.b] ? Side::Kept : Side::Changed, pair.b};
            b = pair.b + 1;
        }
        if (b1 > b)
            s.added.push_back({a1, b, b1});
    };
    walk(keptRows(baseIds, sideIds), base.size(), side.size(), hunk,
         [&](std::size_t a, std::size_t b) { s.rows[a] = {Side::Kept, b}; });
    return s;
}

// Both sides' additions at one place: a row both added is taken once, and where they added
// different rows ours come first. None of them is a conflict: keeping both loses nothing.
void mergeAdditions(MergeResult& result, const std::vector<ItemRow>& ours, const Ids& oursIds, std::size_t o0,
                    std::size_t o1, const std::vector<ItemRow>& theirs, const Ids& theirIds, std::size_t t0,
                    std::size_t t1)
{
    const auto takeOurs = [&](std::size_t begin, std::size_t end) {
        result.rows.insert(result.rows.end(), ours.begin() + static_cast<std::ptrdiff_t>(begin),
                           ours.begin() + static_cast<std::ptrdiff_t>(end));
    };
    const auto takeTheirs = [&](std::size_t begin, std::size_t end) {
        result.rows.insert(result.rows.end(), theirs.begin() + static_cast<std::ptrdiff_t>(begin),
                           theirs.begin() + static_cast<std::ptrdiff_t>(end));
        result.fromTheirs.added += end - begin;
    };
    if (o0 == o1 || t0 == t1) {
        takeOurs(o0, o1);
        takeTheirs(t0, t1);
        return;
    }
    const std::span<const std::uint32_t> mine(oursIds.data() + o0, o1 - o0);
    const std::span<const std::uint32_t> other(theirIds.data() + t0, t1 - t0);
    walk(
        keptRows(mine, other), mine.size(), other.size(),
        [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
            takeOurs(o0 + a0, o0 + a1);
            takeTheirs(t0 + b0, t0 + b1);
        },
        [&](std::size_t a, std::size_t) { result.rows.push_back(ours[o0 + a]); });
}

void addConflict(MergeResult& result, Conflict conflict)
{
    conflict.at = result.rows.size();
    if (conflict.ours)
        result.rows.push_back(*conflict.ours);
    if (conflict.theirs)
        result.rows.push_back(*conflict.theirs);
    result.conflicts.push_back(std::move(conflict));
}

} // namespace

MergeResult mergeRows(const std::vector<ItemRow>& base, const std::vector<ItemRow>& ours,
                      const std::vector<ItemRow>& theirs)
{
    ItemNumbers numbers;
    const Ids baseIds = numbers.of(base);
    const Ids oursIds = numbers.of(ours);
    const Ids theirIds = numbers.of(theirs);
    const Side mine = sideOf(base, baseIds, ours, oursIds);
    const Side other = sideOf(base, baseIds, theirs, theirIds);

    MergeResult result;
    result.rows.reserve(std::max(ours.size(), theirs.size()));
    auto mineAdded = mine.added.begin();
    auto otherAdded = other.added.begin();
    for (std::size_t i = 0; i <= base.size(); ++i) {
        const Side::Added none{i, 0, 0};
        const Side::Added& o = mineAdded != mine.added.end() && mineAdded->before == i ? *mineAdded++ : none;
        const Side::Added& t = otherAdded != other.added.end() && otherAdded->before == i ? *otherAdded++ : none;
        mergeAdditions(result, ours, oursIds, o.begin, o.end, theirs, theirIds, t.begin, t.end);
        if (i == base.size())
            break;

        const Side::Row& m = mine.rows[i];
        const Side::Row& r = other.rows[i];
        if (r.fate == Side::Kept) {
            if (m.fate != Side::Deleted)
                result.rows.push_back(ours[m.to]);
        } else if (m.fate == Side::Kept) {
            if (r.fate == Side::Changed) {
                result.rows.push_back(theirs[r.to]);
                ++result.fromTheirs.changed;
            } else {
                ++result.fromTheirs.removed;
            }
        } else if (m.fate == Side::Deleted && r.fate == Side::Deleted) {
            // Both deleted it.
        } else if (m.fate == Side::Changed && r.fate == Side::Changed && oursIds[m.to] == theirIds[r.to]) {
            result.rows.push_back(ours[m.to]);
        } else {
            Conflict conflict;
            conflict.base = base[i];
            if (m.fate == Side::Changed)
                conflict.ours = ours[m.to];
            if (r.fate == Side::Changed)
                conflict.theirs = theirs[r.to];
            addConflict(result, std::move(conflict));
        }
    }
    return result;
}

MergeResult mergeCopy(const std::vector<ItemRow>& ours, const std::vector<ItemRow>& copy)
{
    ItemNumbers numbers;
    const Ids oursIds = numbers.of(ours);
    const Ids copyIds = numbers.of(copy);
    MergeResult result;
    result.rows.reserve(std::max(ours.size(), copy.size()));
    const auto hunk = [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        const std::size_t paired = std::min(a1 - a0, b1 - b0);
        for (std::size_t t = 0; t < paired; ++t) {
            Conflict conflict;
            conflict.ours = ours[a0 + t];
            conflict.theirs = copy[b0 + t];
            addConflict(result, std::move(conflict));
        }
        mergeAdditions(result, ours, oursIds, a0 + paired, a1, copy, copyIds, b0 + paired, b1);
    };
    walk(keptRows(oursIds, copyIds), ours.size(), copy.size(), hunk,
         [&](std::size_t a, std::size_t) { result.rows.push_back(ours[a]); });
    return result;
}

std::vector<ItemRow> resolve(const MergeResult& merged, const std::vector<Resolution>& answers)
{
    std::vector<ItemRow> rows;
    rows.reserve(merged.rows.size());
    std::size_t next = 0;
    for (std::size_t c = 0; c < merged.conflicts.size(); ++c) {
        const Conflict& conflict = merged.conflicts[c];
        rows.insert(rows.end(), merged.rows.begin() + static_cast<std::ptrdiff_t>(next),
                    merged.rows.begin() + static_cast<std::ptrdiff_t>(conflict.at));
        const Resolution answer = c < answers.size() ? answers[c] : Resolution::KeepBoth;
        if (conflict.ours && answer != Resolution::TakeTheirs)
            rows.push_back(*conflict.ours);
        if (conflict.theirs && answer != Resolution::TakeOurs)
            rows.push_back(*conflict.theirs);
        next = conflict.at + conflict.keptRows();
    }
    rows.insert(rows.end(), merged.rows.begin() + static_cast<std::ptrdiff_t>(next), merged.rows.end());
    return rows;
}

} // namespace rowmerge
