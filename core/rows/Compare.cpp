#include "core/rows/Compare.h"

#include "platform/Locale.h"
#include "platform/Text.h"

#include <QCollatorSortKey>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <numeric>
#include <string_view>
#include <unordered_map>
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

// The text a row is sorted by.
QString sortText(const ItemRow& row, int key)
{
    return key == kShopOrder ? ShopOrderKey(row) : toQString(row.cell(*cellOf(columnAt(key))));
}

// Reports `done` of `total` steps as [from, to] thousandths, every few thousand steps, and
// `to` when finished.
class Progress {
public:
    Progress(const SortProgress& report, int from, int to, double total)
        : report_(report), from_(from), to_(to), total_(std::max(total, 1.0))
    {
    }
    void step()
    {
        if (++done_ % 4096 == 0 && report_)
            report_(from_ + static_cast<int>((to_ - from_) * std::min(1.0, static_cast<double>(done_) / total_)));
    }
    void finish() const
    {
        if (report_)
            report_(to_);
    }

private:
    const SortProgress& report_;
    int from_;
    int to_;
    double total_;
    std::uint64_t done_ = 0;
};

// A stable sort of the row indices by `less`, which is given the indices; it reports its
// comparisons (a merge sort makes about n log2 n of them).
//
// The rows are sorted in blocks of kBlockRows first, then the blocks are merged two by two:
// the keys of a block's rows lie near one another, so most comparisons find both in the
// cache, and only the last few merges reach across all of memory. At 1,000,000 rows of
// distinct descriptions this takes a third less time than one std::stable_sort of them all
// (bench_items BM_SortOrder), with the same order.
template <class Less>
std::vector<int> stableOrder(std::size_t n, Less less, const SortProgress& report, int from)
{
    constexpr std::size_t kBlockRows = 8192;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    Progress comparing(report, from, 1000, static_cast<double>(n) * std::bit_width(n));
    const auto counted = [&](int a, int b) {
        comparing.step();
        return less(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
    };
    for (std::size_t begin = 0; begin < n; begin += kBlockRows)
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(begin),
                         order.begin() + static_cast<std::ptrdiff_t>(std::min(n, begin + kBlockRows)), counted);
    // std::merge takes the first range's element when two compare equal: stable.
    std::vector<int> merged(n > kBlockRows ? n : 0);
    for (std::size_t width = kBlockRows; width < n; width *= 2) {
        for (std::size_t begin = 0; begin < n; begin += 2 * width) {
            const std::size_t middle = std::min(n, begin + width);
            const std::size_t end = std::min(n, begin + 2 * width);
            const auto at = [](std::vector<int>& v, std::size_t i) { return v.begin() + static_cast<std::ptrdiff_t>(i); };
            std::merge(at(order, begin), at(order, middle), at(order, middle), at(order, end), at(merged, begin), counted);
        }
        order.swap(merged);
    }
    comparing.finish();
    return order;
}

// The distinct values among the rows: id[i] is the number of row i's value, first[v] the
// first row with value v. `valueOf` gives a row's value, which `Hash` hashes. This earns
// its place: at 1,000,000 rows the Store column sorts in 0.10 s instead of 0.93 s with a
// key per row, the shopping order in 0.16 s instead of 1.29 s (bench_items BM_SortOrder).
// A column whose first eighth is mostly different texts (descriptions) is not looked
// through, which would cost it a third more: every row counts as a value of its own, and
// its texts are compared directly (orderByCollation).
struct Distinct {
    std::vector<std::uint32_t> id;
    std::vector<std::size_t> first;
    bool everyRow = false; // every row a value of its own: id[i] == i
};

template <class Value, class Hash, class ValueOf>
Distinct distinctValues(const std::vector<ItemRow>& rows, ValueOf valueOf, const SortProgress& report)
{
    const std::size_t n = rows.size();
    Progress looking(report, 0, 200, static_cast<double>(n));
    Distinct d;
    d.id.resize(n);
    std::unordered_map<Value, std::uint32_t, Hash> seen;
    for (std::size_t i = 0; i < n; ++i) {
        if (i == n / 8 && i >= 4096 && d.first.size() > i / 2) {
            std::iota(d.id.begin(), d.id.end(), 0u);
            d.everyRow = true;
            d.first.resize(n);
            std::iota(d.first.begin(), d.first.end(), std::size_t(0));
            looking.finish();
            return d;
        }
        const auto [at, added] = seen.try_emplace(valueOf(rows[i]), static_cast<std::uint32_t>(d.first.size()));
        if (added)
            d.first.push_back(i);
        d.id[i] = at->second;
        looking.step();
    }
    looking.finish();
    return d;
}

struct CellPairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const
    {
        const std::hash<std::string_view> h;
        return h(p.first) * 31 + h(p.second);
    }
};

// Sorts by a column of (nearly) all different texts, as ColumnCompareRows orders them: the
// texts are decoded side by side into one buffer and compared by the collator directly. A
// key per text would cost a million small blocks of memory made, scattered through a heap
// that the report has left full of holes, and freed again: after F5, a million different
// descriptions sort in 1.1 s this way against 1.5-1.7 s with keys (a bare stable sort of
// them with the collator: 1.4-2.1 s), and the other way in 0.4 s against 0.9 s.
std::vector<int> orderByCollation(const std::vector<ItemRow>& rows, Cell cell, bool ascending,
                                  const SortProgress& report)
{
    std::size_t bytes = 0;
    for (const ItemRow& r : rows)
        bytes += r.cell(cell).size();
    // UTF-16 takes no more code units than UTF-8 takes bytes.
    QString texts(static_cast<qsizetype>(bytes), Qt::Uninitialized);
    std::vector<std::size_t> begin(rows.size() + 1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QChar* at = texts.data();
    Progress decoding(report, 0, 200, static_cast<double>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        begin[i] = static_cast<std::size_t>(at - texts.constData());
        const std::string_view t = rows[i].cell(cell);
        at = utf8.appendToBuffer(at, QByteArrayView(t.data(), static_cast<qsizetype>(t.size())));
        decoding.step();
    }
    begin[rows.size()] = static_cast<std::size_t>(at - texts.constData());
    decoding.finish();
    const platform::Locale& loc = platform::Locale::current();
    const auto text = [&](std::size_t i) {
        return QStringView(texts.constData() + begin[i], static_cast<qsizetype>(begin[i + 1] - begin[i]));
    };
    if (ascending)
        return stableOrder(
            rows.size(), [&](std::size_t a, std::size_t b) { return loc.compare(text(a), text(b)) < 0; }, report, 200);
    return stableOrder(
        rows.size(), [&](std::size_t a, std::size_t b) { return loc.compare(text(b), text(a)) < 0; }, report, 200);
}

// Sorts by keys made once for each distinct text (a column of a few stores or aisles
// collates a handful of texts, not a million): `keyOf` makes one from a non-empty text,
// `compare` orders two of them. An empty text comes before every other, also before one
// the collation ignores altogether (whose key equals the empty text's), as in
// Locale::compare.
template <class Key, class KeyOf, class Compare>
std::vector<int> orderByKeys(const std::vector<ItemRow>& rows, int key, bool ascending, const SortProgress& report,
                             KeyOf keyOf, Compare compare)
{
    // The shopping order's text depends on the store and the aisle alone.
    const Distinct d =
        key == kShopOrder
            ? distinctValues<std::pair<std::string_view, std::string_view>, CellPairHash>(
                  rows, [](const ItemRow& r) { return std::pair(r.cell(Cell::Store), r.cell(Cell::Aisle)); }, report)
            : distinctValues<std::string_view, std::hash<std::string_view>>(
                  rows, [cell = *cellOf(columnAt(key))](const ItemRow& r) { return r.cell(cell); }, report);
    if (d.everyRow && key != kShopOrder)
        return orderByCollation(rows, *cellOf(columnAt(key)), ascending, report);
    std::vector<Key> keys;
    std::vector<char> empty(d.first.size());
    keys.reserve(d.first.size());
    {
        Progress making(report, 200, 400, static_cast<double>(d.first.size()));
        for (std::size_t v = 0; v < d.first.size(); ++v) {
            const QString text = sortText(rows[d.first[v]], key);
            empty[v] = text.isEmpty();
            keys.push_back(keyOf(text));
            making.step();
        }
        making.finish();
    }
    auto less = [&](std::size_t a, std::size_t b) {
        const std::size_t va = d.everyRow ? a : d.id[a];
        const std::size_t vb = d.everyRow ? b : d.id[b];
        if (va == vb)
            return false;
        if (empty[va] || empty[vb])
            return empty[va] && !empty[vb];
        return compare(keys[va], keys[vb]) < 0;
    };
    if (ascending)
        return stableOrder(rows.size(), less, report, 400);
    return stableOrder(rows.size(), [&](std::size_t a, std::size_t b) { return less(b, a); }, report, 400);
}

} // namespace

int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending)
{
    const std::optional<Cell> cell = isColumnIndex(column) ? cellOf(columnAt(column)) : std::nullopt;
    if (!cell) {
        if (a.checked() == b.checked())
            return 0;
        return a.checked() ? -1 : 1;
    }
    const QString s = toQString(a.cell(*cell));
    const QString t = toQString(b.cell(*cell));
    const platform::Locale& loc = platform::Locale::current();
    return ascending ? loc.compare(s, t) : loc.compare(t, s);
}

QString ShopOrderKey(const ItemRow& row)
{
    return trimmedUpper(row.cell(Cell::Store)) + trimmedUpper(row.cell(Cell::Aisle));
}

int ShopOrderCompareRows(const ItemRow& a, const ItemRow& b, bool ascending)
{
    const QString ka = ShopOrderKey(a);
    const QString kb = ShopOrderKey(b);
    const platform::Locale& loc = platform::Locale::current();
    return ascending ? loc.compare(ka, kb) : loc.compare(kb, ka);
}

std::vector<int> SortOrder(const std::vector<ItemRow>& rows, int key, bool ascending, const SortProgress& progress)
{
    if (key == columnIndex(Column::Check))
        return stableOrder(
            rows.size(),
            [&](std::size_t a, std::size_t b) { return ColumnCompareRows(rows[a], rows[b], key, ascending) < 0; },
            progress, 0);
    if (key != kShopOrder && (!isColumnIndex(key) || !cellOf(columnAt(key))))
        return stableOrder(rows.size(), [](std::size_t, std::size_t) { return false; }, {}, 0);
    const QCollator& collator = platform::Locale::current().collator();
    // The C locale compares code units, which its collator's keys (UTF-8 bytes) do not
    // for characters beyond U+FFFF: there the texts are their own keys.
    if (platform::Locale::current().qlocale().language() == QLocale::C)
        return orderByKeys<QString>(
            rows, key, ascending, progress, [](const QString& text) { return text; },
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive); });
    return orderByKeys<QCollatorSortKey>(
        rows, key, ascending, progress, [&](const QString& text) { return collator.sortKey(text); },
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); });
}
