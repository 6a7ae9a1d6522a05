/*
 * Compares item rows pairwise and computes whole-list orders as permutations of row indices. The
 * whole-list functions take one text per row and hand them to sortByTexts, which moves indices
 * rather than rows, while the pairwise functions make their texts again on each call. Both routes
 * take their text ordering from the current platform::Locale.
 */
#include "items/Compare.h"
#include "platform/Text.h"

#include "platform/Locale.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace {

QString trimmedUpper(std::string_view s)
{
    const QString q = toQString(s);
    // b and e close in on the half-open range to keep: two blanks, "Deli" and a tab give b = 2 and
    // e = 6, hence "DELI". In a text of blanks only, b reaches e and the result is empty.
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

// Sorts row indices by one text per row, in the locale's case-sensitive order.
std::vector<int> sortByTexts(std::vector<QString> texts, bool ascending, Collation how)
{
    std::vector<int> order = identity(texts.size());
    const QCollator& collator = platform::Locale::current().collator();
    // Yields a reference, so the comparisons copy neither texts nor keys.
    auto at = [](auto& v, int i) -> decltype(auto) { return v[static_cast<std::size_t>(i)]; };
    if (how == Collation::SortKeys) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(texts.size());
        for (const QString& t : texts)
            keys.push_back(collator.sortKey(t));
        // The comparators of this branch read only the keys, so the texts can go before the sort.
        texts.clear();
        // Descending swaps the operands instead of reversing the result, which keeps tied rows in
        // order. Texts b, a, b give 0, 2, 1; reversing the ascending 1, 0, 2 would give 2, 0, 1.
        if (ascending)
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return at(keys, a).compare(at(keys, b)) < 0; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return at(keys, b).compare(at(keys, a)) < 0; });
    } else {
        if (ascending)
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return collator.compare(at(texts, a), at(texts, b)) < 0; });
        else
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return collator.compare(at(texts, b), at(texts, a)) < 0; });
    }
    return order;
}
} // namespace

int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending)
{
    if (column == 0) {
        if (a.checked() == b.checked())
            return 0;
        return a.checked() ? -1 : 1;
    }
    // Column numbers run one ahead of cell numbers, so column 1 reads CellQty. The range is not
    // checked here: column must be 1 to CellCount.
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

std::vector<int> ColumnSortOrder(const std::vector<ItemRow>& rows, int column, bool ascending, Collation how)
{
    if (column == 0) {
        // Checked rows first in either direction; a stable partition keeps the rest.
        std::vector<int> order = identity(rows.size());
        // With rows 1 and 3 of four checked, the order becomes 1, 3, 0, 2.
        std::stable_partition(order.begin(), order.end(),
                              [&](int i) { return rows[static_cast<std::size_t>(i)].checked(); });
        return order;
    }
    // An unknown column leaves the rows as they stand and never reaches the cell look-up below.
    if (column < 0 || column > CellCount)
        return identity(rows.size());
    std::vector<QString> texts;
    texts.reserve(rows.size());
    for (const ItemRow& r : rows)
        texts.push_back(toQString(r.cell(column - 1)));
    return sortByTexts(std::move(texts), ascending, how);
}

std::vector<int> ShopOrderSortOrder(const std::vector<ItemRow>& rows, bool ascending, Collation how)
{
    std::vector<QString> keys;
    keys.reserve(rows.size());
    for (const ItemRow& r : rows)
        keys.push_back(ShopOrderKey(r));
    return sortByTexts(std::move(keys), ascending, how);
}
