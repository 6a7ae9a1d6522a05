// The report page: when the amount spent and the report catch up with the rows,
// shopping order, and printing.

#include "app/pt_main.h"

#include <QAction>
#include <QTabWidget>

void TMainForm::InitReportPage() {}

void TMainForm::ApplicationEvents1Idle()
{
    if (RefreshPending)
        RefreshPending = false;
    // Adding and deleting items belong to the item page.
    const bool onReport = PageControl->currentWidget() == tsReport;
    if (onReport && AddRow->isEnabled()) {
        AddRow->setEnabled(false);
        DeleteRow->setEnabled(false);
    } else if (!onReport && !AddRow->isEnabled()) {
        AddRow->setEnabled(true);
        DeleteRow->setEnabled(true);
    }
}
