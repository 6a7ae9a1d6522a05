// The report page: when the amount spent and the report catch up with the rows,
// shopping order, and printing.

#include "app/pt_main.h"

#include <QAction>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>

void TMainForm::InitReportPage() {}

void TMainForm::ApplicationEvents1Idle()
{
    if (RefreshPending) {
        UpdateAmountSpent();
        RefreshPending = false;
        BuildReport();
        if (PageControl->currentWidget() == tsList)
            List->setFocus();
        else
            rpt->setFocus();
    }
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
