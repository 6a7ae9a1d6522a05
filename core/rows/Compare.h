#pragma once
// Orders of item rows: the column-header sort and the shopping order (store, then aisle).

#include "core/rows/ItemRow.h"

#include <QString>

#include <functional>
#include <vector>

// By model column (columnIndex). The check-mark column: checked rows before unchecked ones,
// whatever the direction. The others: the cells as text, with the locale's case-sensitive
// comparison.
int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending);

// The shopping-order key: the Store cell trimmed (spaces and control characters) and
// upper-cased, followed directly by the Aisle cell treated the same way.
QString ShopOrderKey(const ItemRow& row);
int ShopOrderCompareRows(const ItemRow& a, const ItemRow& b, bool ascending);

// What a sort is by: a column (columnIndex; the check marks' puts checked rows first) or the
// shopping order.
inline constexpr int kShopOrder = -1;

// Told now and then how far the sort is, in thousandths; the caller may let the window
// paint meanwhile (the rows must stay as they are).
using SortProgress = std::function<void(int permille)>;

// The permutation that sorts `rows` by `key` in the order of ColumnCompareRows (or of
// ShopOrderCompareRows for kShopOrder): position k holds the old index of the row that
// goes there, as ItemModel::reorder takes it. Stable in either direction: rows that
// compare equal keep their order, so descending is not ascending reversed.
std::vector<int> SortOrder(const std::vector<ItemRow>& rows, int key, bool ascending,
                           const SortProgress& progress = {});
