#pragma once
// Orders of item rows: the column-header sort and the shopping order (store, then aisle).

#include "items/ItemRow.h"

#include <QString>

// Column 0: checked rows before unchecked ones, whatever the direction. Columns 1 to 7:
// the cells as text, with the locale's case-sensitive comparison.
int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending);

// The shopping-order key: the Store cell trimmed (spaces and control characters) and
// upper-cased, followed directly by the Aisle cell treated the same way.
QString ShopOrderKey(const ItemRow& row);
int ShopOrderCompareRows(const ItemRow& a, const ItemRow& b, bool ascending);
