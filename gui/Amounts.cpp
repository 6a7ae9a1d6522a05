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
    document_.setAmount(row, CheckedAmount(qtyText, priceText));
}

void TMainForm::UpdateAmountSpent()
{
    const MoneySeparators seps = currentMoneySeparators();
    // The question comes before any change, once, if a checked row has no usable quantity:
    // the first pass sums and tells, and only a Yes changes the rows and sums again. A huge
    // list is gone through with the window painting in between.
    bool ask = false;
    double sum = 0;
    {
        platform::LongWork work;
        sum = document_.amountSpent(seps, false, [&work] { work.pump(); }, &ask);
    }
    if (ask && dialogs().askYesNo(this,
                                  tr("One or more items are checked, but have a QTY entry of 0!\n"
                                     "Would you like to change those items to a quantity of 1 now?"),
                                  tr("Quantity 0 makes no sense!"), platform::MsgIcon::Question)) {
        platform::LongWork work;
        sum = document_.amountSpent(seps, true, [&work] { work.pump(); });
    }
    // A screen reader is told the amount as the box shows it, to the cent.
    const std::string shown = FormatMoney(sum, seps);
    double shownValue = sum;
    ReadMoney(shown, seps, shownValue);
    platform::setDisplayedValue(edtAmtSpent, toQString(shown), shownValue);
}
