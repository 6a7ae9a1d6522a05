#pragma once
// Orders of item rows: the column-header sort and the shopping order (store, then aisle).

#include "itemrow/ItemRow.h"

#include <QString>

#include <vector>

// Column 0: checked rows before unchecked ones, whatever the direction. Columns 1 to 7:
// the cells as text, with the locale's case-sensitive comparison.
int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending);

// The shopping-order key: the Store cell trimmed (spaces and control characters) and
// upper-cased, followed directly by the Aisle cell treated the same way.
QString ShopOrderKey(const ItemRow& row);
int ShopOrderCompareRows(const ItemRow& a, const ItemRow& b, bool ascending);

// How a whole-list sort compares texts. Both give the same order; they differ in speed.
// On 100,000 generated rows the collator's own compare is as fast as sort keys for
// columns of mostly distinct texts and clearly faster for columns that repeat a few
// texts (making a key costs more than the comparisons it saves), so it is the default.
enum class Collation {
    CollatorCompare, // each row's text converted once, compared by the collator
    SortKeys,        // one collation key per row, compared byte-wise
};

// Sorting every row at once: each row's key is made once, and row indices are sorted
// stably, so rows that compare equal keep their order. The result is a permutation for
// ItemModel::reorder: position k holds the old index of the row that goes there.
std::vector<int> ColumnSortOrder(const std::vector<ItemRow>& rows, int column, bool ascending,
                                 Collation how = Collation::CollatorCompare);
std::vector<int> ShopOrderSortOrder(const std::vector<ItemRow>& rows, bool ascending,
                                    Collation how = Collation::CollatorCompare);
