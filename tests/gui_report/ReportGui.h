#pragma once
// Rows for the report page's tests: the worked trip out of shopping order, and loading rows
// as a freshly opened list leaves them.

#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "core/rows/ItemRow.h"

#include <string>
#include <utility>
#include <vector>

inline ItemRow Row(bool checked, const char* qty, const char* item, const char* price, const char* amount,
                   const char* store, const char* aisle, const char* notes = "")
{
    return ItemRow(checked, true, {qty, item, price, amount, store, aisle, notes});
}

// The worked trip, but with Market listed before Deli: not in shopping order.
inline std::vector<ItemRow> TripRows()
{
    return {Row(true, "2", "Milk", "1.25", "2.50", "Market", "3", "low fat"),
            Row(true, "1", "Bread", "2.10", "2.10", "Market", "7"),
            Row(true, "3", "Olives", "0.99", "2.97", "Deli", "1"),
            Row(false, "1", "Coffee beans", "12.00", "12.00", "Deli", "2")};
}

// Rows as a freshly opened list leaves them: the amounts and report due at the next idle.
inline void LoadRows(MainFormFixture& f, std::vector<ItemRow> rows)
{
    f.form->Items->setRows(std::move(rows));
    f.form->RefreshPending = true;
}
