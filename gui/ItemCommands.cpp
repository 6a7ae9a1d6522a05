// The item commands: add, duplicate, edit, delete, check and uncheck all.

#include "gui/pt_main.h"
#include "platform/Text.h"

#include "core/rows/ItemModel.h"
#include "gui/pt_ItemForm.h"
#include "core/money/Money.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QTreeView>

namespace {

QString editCaption(const ItemRow& row)
{
    return QCoreApplication::translate("TMainForm", "Edit \"%1\"").arg(toQString(row.cell(Cell::Item)));
}

// Shows the dialog filled with a row's texts; mrOk or mrCancel.
int executeWithRow(TItemForm& form, const ItemRow& row, const NameList& stores, const NameList& aisles)
{
    return form.Execute(toQString(row.cell(Cell::Qty)), toQString(row.cell(Cell::Item)),
                        toQString(row.cell(Cell::Price)), toQString(row.cell(Cell::Store)),
                        toQString(row.cell(Cell::Aisle)), toQString(row.cell(Cell::Notes)), stores,
                        aisles, editCaption(row));
}

// The price and amount the dialog's texts give. A refused price is told now, before any
// row shows the dialog's texts.
RowAmount dialogAmount(TMainForm& main, const TItemForm& form)
{
    return main.CheckedAmount(toUtf8(form.QtyText()), toUtf8(form.PriceText()));
}

// Puts the dialog's texts into the row's cells, with the price and amount they give (the
// check mark is left alone).
void takeDialogTexts(const TItemForm& form, ItemRow& row, const RowAmount& amount)
{
    const std::string qty = toUtf8(form.QtyText());
    const std::string item = toUtf8(form.ItemText());
    const std::string store = toUtf8(form.StoreText());
    const std::string aisle = toUtf8(form.AisleText());
    const std::string notes = toUtf8(form.NotesText());
    row.setCells({qty, item, amount.price, amount.amount, store, aisle, notes});
}

// A new row from the dialog: checked, empty label.
ItemRow newRowFromDialog(const TItemForm& form, const RowAmount& amount)
{
    ItemRow row;
    row.setChecked(true);
    takeDialogTexts(form, row, amount);
    return row;
}
} // namespace

void TMainForm::AddRowExecute()
{
    if (!ItemForm)
        return;
    QString proposed;
    if (!pnlSearch->isHidden()) {
        proposed = edtSearch->text();
        CloseQuickSearch();
    }
    if (ItemForm->Execute(QStringLiteral("1"), proposed, QString(), QString(), QString(), QString(), StoreList,
                          AisleList, tr("Add A New Item")) != TItemForm::mrOk)
        return;
    const int i = document_.appendRow(newRowFromDialog(*ItemForm, dialogAmount(*this, *ItemForm)), StepName::AddItem);
    List->setFocus(Qt::OtherFocusReason);
    SelectRow(i);
}

void TMainForm::DuplicateRowExecute()
{
    const int selected = SelectedRow();
    if (selected < 0 || !ItemForm)
        return;
    if (!pnlSearch->isHidden())
        CloseQuickSearch();
    // The source row is never changed, whatever the dialog's texts.
    const ItemRow source = Items->row(selected);
    if (executeWithRow(*ItemForm, source, StoreList, AisleList) != TItemForm::mrOk)
        return;
    const int i =
        document_.appendRow(newRowFromDialog(*ItemForm, dialogAmount(*this, *ItemForm)), StepName::DuplicateItem);
    List->setFocus(Qt::OtherFocusReason);
    SelectRow(i);
}

void TMainForm::ListDblClick()
{
    const int selected = SelectedRow();
    if (selected < 0 || !ItemForm)
        return;
    const QPersistentModelIndex keep(Items->index(selected, 0));
    if (executeWithRow(*ItemForm, Items->row(selected), StoreList, AisleList) != TItemForm::mrOk)
        return;
    if (!keep.isValid())
        return;
    // The row keeps what it showed until a refused price has been told.
    const RowAmount amount = dialogAmount(*this, *ItemForm);
    if (!keep.isValid())
        return;
    const int r = keep.row();
    const ItemRow before = Items->row(r);
    ItemRow row = before;
    row.setChecked(true);
    takeDialogTexts(*ItemForm, row, amount);
    Items->setRow(r, row);
    // Saved unchanged, the dialog leaves nothing to undo and nothing to save.
    document_.changeRow(r, before, StepName::EditItem);
    document_.learnNames(row);
}

void TMainForm::DeleteRowExecute()
{
    const int selected = SelectedRow();
    if (selected < 0)
        return;
    document_.removeRow(selected);
    // No other row takes over the selection: a repeated Delete, perhaps typed on the
    // report page where the list is out of sight, removes nothing more.
    List->selectionModel()->clearSelection();
}

void TMainForm::SelectAllExecute() { SetAllChecked(true); }

void TMainForm::ClearSelectionExecute() { SetAllChecked(false); }

void TMainForm::SetAllChecked(bool checked) { document_.setAllChecked(checked); }
