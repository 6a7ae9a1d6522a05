// The shopping list report in the report view.

#include "app/pt_main.h"

#include "items/ItemModel.h"
#include "report/MoneyLocale.h"
#include "report/ReportText.h"

#include "report/ReportView.h"

#include <QTabWidget>

ReportWords TMainForm::ReportWordsInLanguage()
{
    ReportWords words;
    words.qty = tr("Qty", "report column heading").toStdString();
    words.item = tr("Item", "report column heading").toStdString();
    words.price = tr("Price", "report column heading").toStdString();
    words.amount = tr("Amount", "report column heading").toStdString();
    words.store = tr("Store", "report column heading").toStdString();
    words.aisle = tr("Aisle", "report column heading").toStdString();
    words.storeHeading = tr("Store: ").toStdString();
    words.storeTotal = tr("Total spent in this store: ").toStdString();
    return words;
}

void TMainForm::BuildReport()
{
    ReportText report;
    if (Items->size() > 0) {
        report = BuildReportText(Items->rows(), currentMoneySeparators(), ReportWordsInLanguage());
    }
    // Filling the view is by far the dearer half; while nobody can see the view it waits
    // for the page to be shown or the report to be printed.
    pendingReport_ = std::move(report);
    reportPending_ = true;
    if (PageControl->currentWidget() == tsReport)
        ShowPendingReport();
    // Without rows the report is empty but still counts as stale.
    if (Items->size() > 0)
        ReportStale = false;
}

void TMainForm::ShowPendingReport()
{
    if (!reportPending_)
        return;
    reportPending_ = false;
    const ReportText report = std::move(pendingReport_);
    pendingReport_ = {};
    ShowReport(report);
}

void TMainForm::ShowReport(const ReportText& report)
{
    rpt->setReport(report);
}
