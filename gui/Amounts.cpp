// Row amounts and the amount spent.

#include "gui/pt_main.h"
#include "platform/Text.h"
#include "core/money/MoneyLocale.h"

#include "core/rows/ItemModel.h"
#include "platform/Accessibility.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Locale.h"
#include "core/money/Money.h"

#include <QLineEdit>

RowAmount TMainForm::CheckedAmount(std::string_view qtyText, std::string_view priceText)
{
    // A price typed the way another locale writes it is read that way when that gives one
    // number; one that gives none, or a negative one, is reported, never taken as 0.00 in
    // silence.
    RowAmount r = ComputeRowAmountLeniently(qtyText, priceText, currentMoneySeparators());
    if (r.priceRejected)
        dialogs().showMessage(this, tr("Sorry, but '%1' is not a valid price!").arg(toQString(priceText)));
    return r;
}

void TMainForm::RecalcAmount(int row, std::string_view qtyText, std::string_view priceText)
{
    // Everything that reads the texts comes before the row's cells change.
    RowAmount r = CheckedAmount(qtyText, priceText);
    if (row >= 0 && row < Items->size()) {
        Items->setCell(row, CellPrice, std::move(r.price));
        Items->setCell(row, CellAmount, std::move(r.amount));
    }
    RefreshPending = true;
}

void TMainForm::UpdateAmountSpent()
{
    const MoneySeparators seps = currentMoneySeparators();
    auto noQuantity = [this](int i) {
        int qty = -1;
        return !ReadWholeNumber(Items->row(i).cell(CellQty), qty) || qty < 1;
    };
    // The question comes before any change, once, if a checked row has no usable quantity.
    // A huge list is gone through with the window painting in between.
    bool ask = false;
    {
        platform::LongWork work;
        for (int i = 0; i < Items->size() && !ask; ++i) {
            work.pump();
            ask = Items->row(i).checked() && noQuantity(i);
        }
    }
    const bool changeToOne =
        ask && dialogs().askYesNo(this,
                                  tr("One or more items are checked, but have a QTY entry of 0!\n"
                                     "Would you like to change those items to a quantity of 1 now?"),
                                  tr("Quantity 0 makes no sense!"), platform::MsgIcon::Question);
    double sum = 0;
    {
        platform::LongWork work;
        for (int i = 0; i < Items->size(); ++i) {
            work.pump();
            if (!Items->row(i).checked())
                continue;
            if (changeToOne && noQuantity(i)) {
                Items->setCell(i, CellQty, "1");
                // The amount follows the new quantity at once, so the sum below includes it.
                const std::string price(Items->row(i).cell(CellPrice));
                RecalcAmount(i, "1", price);
            }
            double amount = 0;
            // Amount cells hold money text; one that overflowed to "INF" adds nothing.
            if (ReadMoney(Items->row(i).cell(CellAmount), seps, amount))
                sum += amount;
        }
    }
    // A screen reader is told the amount as the box shows it, to the cent.
    const std::string shown = FormatMoney(sum, seps);
    double shownValue = sum;
    ReadMoney(shown, seps, shownValue);
    platform::setDisplayedValue(edtAmtSpent, toQString(shown), shownValue);
}
