#include "core/rows/Compare.h"

#include "core/rows/ItemModel.h"
#include "platform/Locale.h"
#include "platform/Text.h"

#include "platform/SortKeys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>
#include <string_view>
#include <utility>

namespace {

QString trimmedUpper(std::string_view s)
{
    const QString q = toQString(s);
    qsizetype b = 0;
    qsizetype e = q.size();
    while (b < e && q.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && q.at(e - 1).unicode() <= 0x20)
        --e;
    return platform::Locale::current().toUpper(q.mid(b, e - b));
}

std::vector<int> identity(std::size_t n)
{
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Reports progress now and then: `done` of `total` steps mapped onto [from, to) thousandths.
class Progress {
public:
    Progress(const SortProgress& report, int from, int to, std::size_t total)
        : report_(report), from_(from), to_(to), total_(std::max<std::size_t>(total, 1))
    {
    }
    void step(std::size_t steps = 1)
    {
        const std::size_t before = done_;
        done_ += steps;
        if (before / 8192 != done_ / 8192 && report_)
            report_(from_ + static_cast<int>(static_cast<double>(to_ - from_) *
                                             std::min(1.0, static_cast<double>(done_) / static_cast<double>(total_))));
    }

private:
    const SortProgress& report_;
    int from_;
    int to_;
    std::size_t total_;
    std::size_t done_ = 0;
};

// The values of n items numbered in the order they first appear: ids[i] is the number of
// item i's value, first[v] the first item with value v. A list whose values are (nearly)
// all different, as descriptions are, is not looked through: every item counts as a
// value of its own then, and equal ones still get equal ranks from the collation.
struct Distinct {
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> first;
};

template <class Hash, class Equal>
Distinct numberDistinct(std::size_t n, Hash hash, Equal equal, std::size_t limit)
{
    Distinct d;
    const std::size_t look = std::min(n, limit);
    std::size_t capacity = 16;
    while (capacity < look * 2)
        capacity <<= 1;
    const std::size_t mask = capacity - 1;
    constexpr std::uint32_t kEmpty = UINT32_MAX;
    std::vector<std::uint32_t> table(capacity, kEmpty); // the first item of each value
    d.ids.resize(look);
    for (std::size_t i = 0; i < look; ++i) {
        std::size_t at = hash(i) & mask;
        for (;;) {
            const std::uint32_t held = table[at];
            if (held == kEmpty) {
                table[at] = static_cast<std::uint32_t>(i);
                d.ids[i] = static_cast<std::uint32_t>(d.first.size());
                d.first.push_back(static_cast<std::uint32_t>(i));
                break;
            }
            if (equal(held, i)) {
                d.ids[i] = d.ids[held];
                break;
            }
            at = (at + 1) & mask;
        }
    }
    return d;
}

template <class Hash, class Equal>
Distinct distinctValues(std::size_t n, Hash hash, Equal equal)
{
    // A sample tells whether looking for repeats can pay.
    constexpr std::size_t kSample = 4096;
    if (n > 4 * kSample) {
        const Distinct sample = numberDistinct(n, hash, equal, kSample);
        if (sample.first.size() * 10 > kSample * 9) {
            Distinct all;
            all.ids.resize(n);
            std::iota(all.ids.begin(), all.ids.end(), 0u);
            all.first = all.ids;
            return all;
        }
    }
    return numberDistinct(n, hash, equal, n);
}

// One value's sort key within the keys' buffer, with the next eight of its bytes at hand.
struct Keyed {
    std::uint64_t chunk = 0; // bytes [depth, depth + 8) of the key, most significant first
    std::size_t at = 0;
    std::uint32_t length = 0;
    std::uint32_t value = 0;
};

std::uint64_t chunkAt(const platform::SortKeyBytes& keys, const Keyed& k, std::size_t depth)
{
    if (depth + 8 <= k.length) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, keys.data() + k.at + depth, 8);
        if constexpr (std::endian::native == std::endian::little)
            chunk = __builtin_bswap64(chunk);
        return chunk;
    }
    std::uint64_t chunk = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        chunk <<= 8;
        if (depth + i < k.length)
            chunk |= static_cast<unsigned char>(keys[k.at + depth + i]);
    }
    return chunk;
}

using KeyedValues = std::vector<Keyed>;

// Orders keys by their chunks: a radix sort a byte at a time from the last (bytes that
// every key shares are passed over) where there are many, a comparison sort otherwise.
void sortByChunk(KeyedValues::iterator begin, KeyedValues::iterator end)
{
    const auto n = static_cast<std::size_t>(end - begin);
    if (n < 1024) {
        std::sort(begin, end, [](const Keyed& a, const Keyed& b) { return a.chunk < b.chunk; });
        return;
    }
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (auto it = begin; it != end; ++it)
        for (std::size_t b = 0; b < 8; ++b)
            ++counts[b][(it->chunk >> (8 * b)) & 0xFF];
    KeyedValues other(n);
    Keyed* from = &*begin;
    Keyed* to = other.data();
    for (std::size_t b = 0; b < 8; ++b) {
        std::array<std::uint32_t, 256>& c = counts[b];
        if (c[(from->chunk >> (8 * b)) & 0xFF] == n)
            continue; // every key has the same byte here
        std::uint32_t at = 0;
        for (std::uint32_t& k : c)
            at += std::exchange(k, at);
        for (std::size_t i = 0; i < n; ++i)
            to[c[(from[i].chunk >> (8 * b)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != &*begin)
        std::copy(from, from + n, begin);
}

// Sorts keys eight bytes at a time: by the bytes from `depth` on, then each run that
// agrees on them by the next eight. Within a run, keys that end there come first,
// shorter before longer (they agree on all they have).
void sortKeys(KeyedValues::iterator begin, KeyedValues::iterator end, const platform::SortKeyBytes& keys,
              std::size_t depth, Progress& progress)
{
    // Keys that agree on this much are few: compared whole, without going deeper.
    if (depth >= 512) {
        std::sort(begin, end, [&](const Keyed& a, const Keyed& b) {
            return keys.compare(a.at + depth, a.length - depth, keys, b.at + depth, b.length - depth) < 0;
        });
        return;
    }
    for (auto it = begin; it != end; ++it)
        it->chunk = chunkAt(keys, *it, depth);
    sortByChunk(begin, end);
    for (auto run = begin; run != end;) {
        auto runEnd = run + 1;
        while (runEnd != end && runEnd->chunk == run->chunk)
            ++runEnd;
        progress.step(static_cast<std::size_t>(runEnd - run));
        if (runEnd - run > 1) {
            const auto ended = std::partition(run, runEnd, [&](const Keyed& k) { return k.length <= depth + 8; });
            std::sort(run, ended, [](const Keyed& a, const Keyed& b) { return a.length < b.length; });
            if (runEnd - ended > 1)
                sortKeys(ended, runEnd, keys, depth + 8, progress);
        }
        run = runEnd;
    }
}

// `text` as UTF-16 in `buffer`, whose room is used again from text to text.
void toUtf16(std::string_view text, QString& buffer)
{
    const auto size = static_cast<qsizetype>(text.size());
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        buffer.resize(size);
        QChar* out = buffer.data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = QLatin1Char(text[static_cast<std::size_t>(i)]);
    } else {
        buffer = toQString(text);
    }
}

// Ranks of `count` values in the locale's case-sensitive order, from 1 up; equal values
// share a rank, and the empty text (which the comparison puts before every other text,
// even one the collation ignores altogether) has rank 0. `textOf` puts value v's text
// into its second argument.
std::vector<std::uint32_t> collate(std::size_t count, const std::function<void(std::size_t, QString&)>& textOf,
                                   const SortProgress& report)
{
    std::vector<std::uint32_t> rank(count, 0);
    KeyedValues keyed;
    keyed.reserve(count);
    platform::SortKeyBytes keys;
    keys.reserve(count * 40);
    {
        platform::SortKeyMaker maker(platform::Locale::current());
        Progress making(report, 0, 600, count);
        QString text;
        for (std::size_t v = 0; v < count; ++v) {
            textOf(v, text);
            making.step();
            if (text.isEmpty())
                continue;
            Keyed k;
            k.at = keys.size();
            maker.append(text, keys);
            k.length = static_cast<std::uint32_t>(keys.size() - k.at);
            k.value = static_cast<std::uint32_t>(v);
            keyed.push_back(k);
        }
    }
    Progress sorting(report, 600, 1000, keyed.size() * 3);
    sortKeys(keyed.begin(), keyed.end(), keys, 0, sorting);
    std::uint32_t r = 0;
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        const Keyed& a = keyed[k];
        if (k == 0 || a.length != keyed[k - 1].length ||
            keys.compare(a.at, a.length, keys, keyed[k - 1].at, a.length) != 0)
            ++r;
        rank[a.value] = r;
    }
    return rank;
}

std::size_t hashText(std::string_view s)
{
    return std::hash<std::string_view>()(s);
}

Ranks columnRanks(const std::vector<ItemRow>& rows, int cell, const SortProgress& report)
{
    const Distinct d = distinctValues(
        rows.size(), [&](std::size_t i) { return hashText(rows[i].cell(cell)); },
        [&](std::size_t a, std::size_t b) { return rows[a].cell(cell) == rows[b].cell(cell); });
    const std::vector<std::uint32_t> rank = collate(
        d.first.size(), [&](std::size_t v, QString& text) { toUtf16(rows[d.first[v]].cell(cell), text); }, report);
    Ranks out(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[i] = rank[d.ids[i]];
    return out;
}

Ranks shopOrderRanks(const std::vector<ItemRow>& rows, const SortProgress& report)
{
    // The key depends on the store and the aisle alone, and a list has few of each.
    const Distinct d = distinctValues(
        rows.size(),
        [&](std::size_t i) {
            return hashText(rows[i].cell(CellStore)) * 31 + hashText(rows[i].cell(CellAisle));
        },
        [&](std::size_t a, std::size_t b) {
            return rows[a].cell(CellStore) == rows[b].cell(CellStore) &&
                   rows[a].cell(CellAisle) == rows[b].cell(CellAisle);
        });
    const std::vector<std::uint32_t> rank = collate(
        d.first.size(), [&](std::size_t v, QString& text) { text = ShopOrderKey(rows[d.first[v]]); }, report);
    Ranks out(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[i] = rank[d.ids[i]];
    return out;
}

} // namespace

int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending)
{
    if (column == 0) {
        if (a.checked() == b.checked())
            return 0;
        return a.checked() ? -1 : 1;
    }
    const QString s = toQString(a.cell(column - 1));
    const QString t = toQString(b.cell(column - 1));
    const platform::Locale& loc = platform::Locale::current();
    return ascending ? loc.compare(s, t) : loc.compare(t, s);
}

QString ShopOrderKey(const ItemRow& row) { return trimmedUpper(row.cell(CellStore)) + trimmedUpper(row.cell(CellAisle)); }

int ShopOrderCompareRows(const ItemRow& a, const ItemRow& b, bool ascending)
{
    const QString ka = ShopOrderKey(a);
    const QString kb = ShopOrderKey(b);
    const platform::Locale& loc = platform::Locale::current();
    return ascending ? loc.compare(ka, kb) : loc.compare(kb, ka);
}

Ranks SortKeyRanks(const std::vector<ItemRow>& rows, int key, const SortProgress& progress)
{
    if (key == kShopOrder)
        return shopOrderRanks(rows, progress);
    if (key < 1 || key > CellCount)
        return Ranks(rows.size(), 0);
    return columnRanks(rows, key - 1, progress);
}

std::vector<int> OrderByRanks(const Ranks& ranks, bool ascending)
{
    // Counting sort: every rank's rows in their order, the ranks one after the other.
    std::uint32_t top = 0;
    for (const std::uint32_t r : ranks)
        top = std::max(top, r);
    std::vector<std::uint32_t> start(static_cast<std::size_t>(top) + 2, 0);
    auto slot = [&](std::uint32_t r) { return ascending ? r : top - r; };
    for (const std::uint32_t r : ranks)
        ++start[slot(r) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> order(ranks.size());
    for (std::size_t i = 0; i < ranks.size(); ++i)
        order[start[slot(ranks[i])]++] = static_cast<int>(i);
    return order;
}

std::vector<int> CheckedFirstOrder(const std::vector<ItemRow>& rows)
{
    std::vector<int> order = identity(rows.size());
    std::stable_partition(order.begin(), order.end(),
                          [&](int i) { return rows[static_cast<std::size_t>(i)].checked(); });
    return order;
}

std::vector<int> ColumnSortOrder(const std::vector<ItemRow>& rows, int column, bool ascending)
{
    if (column == 0)
        return CheckedFirstOrder(rows);
    if (column < 0 || column > CellCount)
        return identity(rows.size());
    return OrderByRanks(SortKeyRanks(rows, column), ascending);
}

std::vector<int> ShopOrderSortOrder(const std::vector<ItemRow>& rows, bool ascending)
{
    return OrderByRanks(SortKeyRanks(rows, kShopOrder), ascending);
}

// ---- SortRanks ----

SortRanks::SortRanks(const ItemModel* model, QObject* parent) : QObject(parent), model_(model)
{
    connect(model, &ItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
                    return; // check marks only
                for (int column = std::max(from.column(), 1); column <= to.column(); ++column) {
                    forget(column);
                    if (column == ItemModel::ColStore || column == ItemModel::ColAisle)
                        forget(kShopOrder);
                }
            });
    connect(model, &ItemModel::rowsReordered, this, [this](const std::vector<int>& order) {
        for (std::size_t k = 0; k < ranks_.size(); ++k) {
            if (!valid_[k])
                continue;
            const Ranks& old = ranks_[k];
            Ranks moved(old.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                moved[i] = old[static_cast<std::size_t>(order[i])];
            ranks_[k] = std::move(moved);
        }
    });
    // Ranks stay true when rows go; new rows would need ranks of their own.
    connect(model, &ItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        for (std::size_t k = 0; k < ranks_.size(); ++k)
            if (valid_[k])
                ranks_[k].erase(ranks_[k].begin() + first, ranks_[k].begin() + last + 1);
    });
    connect(model, &ItemModel::rowsInserted, this, &SortRanks::forgetAll);
    connect(model, &ItemModel::modelReset, this, &SortRanks::forgetAll);
}

Ranks* SortRanks::slot(int key)
{
    if (key == kShopOrder)
        return &ranks_[0];
    if (key < 1 || key > CellCount)
        return nullptr;
    return &ranks_[static_cast<std::size_t>(key)];
}

const Ranks* SortRanks::find(int key) const
{
    const std::size_t k = key == kShopOrder ? 0 : static_cast<std::size_t>(key);
    if (key != kShopOrder && (key < 1 || key > CellCount))
        return nullptr;
    return valid_[k] && ranks_[k].size() == static_cast<std::size_t>(model_->size()) ? &ranks_[k] : nullptr;
}

const Ranks& SortRanks::keep(int key, Ranks ranks)
{
    Ranks* s = slot(key);
    if (!s) {
        static const Ranks none;
        return none;
    }
    *s = std::move(ranks);
    valid_[static_cast<std::size_t>(s - ranks_.data())] = true;
    return *s;
}

void SortRanks::forget(int key)
{
    if (Ranks* s = slot(key)) {
        const auto k = static_cast<std::size_t>(s - ranks_.data());
        valid_[k] = false;
        Ranks().swap(*s);
    }
}

void SortRanks::forgetAll()
{
    for (int key : {kShopOrder, 1, 2, 3, 4, 5, 6, 7})
        forget(key);
}
