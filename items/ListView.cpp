// The item list view: in-place cell editing, mouse and keys, column sort and the
// shopping-order comparison.

#include "app/pt_main.h"

#include "items/Compare.h"
#include "items/ItemModel.h"
#include "platform/Cursors.h"

#include <QItemSelectionModel>
#include <QTreeView>

void TMainForm::InitListView() {}

int TMainForm::ColumnCompare(const ItemRow& a, const ItemRow& b, int column, bool ascending) const
{
    return ColumnCompareRows(a, b, column, ascending);
}

int TMainForm::ShopOrderCompare(const ItemRow& a, const ItemRow& b, bool ascending) const
{
    return ShopOrderCompareRows(a, b, ascending);
}

void TMainForm::SortByShopOrder(bool ascending)
{
    // sortRows gets a less-than test: with < 0, equal keys give false both ways, as a strict
    // ordering needs. Both keys are built anew for each comparison.
    Items->sortRows([ascending](const ItemRow& a, const ItemRow& b) { return ShopOrderCompareRows(a, b, ascending) < 0; });
}

int TMainForm::SelectedRow() const
{
    const QModelIndexList rows = List->selectionModel()->selectedRows();
    // With several rows selected, this is the first one the selection model lists, not necessarily
    // the topmost.
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void TMainForm::SelectRow(int row)
{
    const QModelIndex idx = Items->index(row, 0);
    // Replaces any earlier selection with the whole row; selectedRows in SelectedRow reports only
    // rows selected in full.
    List->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    List->scrollTo(idx);
}
