// The shopping list report in the report view.

#include "gui/pt_main.h"

#include "core/rows/ItemModel.h"
#include "platform/EventPump.h"
#include "core/money/MoneyLocale.h"
#include "core/report/ReportText.h"
#include "gui/ReportView.h"

#include <QTabWidget>

namespace {
// The report goes into the view this many bytes of text at a time.
constexpr std::size_t kPieceBytes = 64 * 1024;
} // namespace

ReportWords TMainForm::ReportWordsInLanguage()
{
    ReportWords words;
    // The column headings are the column table's (core/rows/Columns.h).
    for (const ColumnSpec& c : kColumnTable)
        if (c.cell && c.reportHeading.source)
            words.heading(*c.cell) = tr(c.reportHeading.source, c.reportHeading.comment).toStdString();
    words.storeHeading = tr("Store: ").toStdString();
    words.storeTotal = tr("Total spent in this store: ").toStdString();
    return words;
}

void TMainForm::BuildReport()
{
    // While nobody can see the view, the report waits for the page to be shown or the
    // report to be printed: what it will say is fixed now by keeping the checked rows as
    // they are (copies share their texts with the list), and its text is made only then,
    // straight into the view.
    DropPendingReport();
    if (PageControl->currentWidget() == tsReport) {
        ShowReport(Items->rows());
    } else {
        platform::LongWork work;
        for (const ItemRow& row : Items->rows()) {
            if (row.checked())
                pendingRows_.push_back(row);
            work.pump();
        }
        reportPending_ = true;
    }
    // Without rows the report is empty but still counts as stale.
    if (Items->size() > 0)
        ReportStale = false;
}

void TMainForm::DropPendingReport()
{
    reportPending_ = false;
    std::vector<ItemRow>().swap(pendingRows_);
}

bool TMainForm::ReportViewEmpty() const
{
    return reportPending_ ? pendingRows_.empty() : rpt->document()->isEmpty();
}

void TMainForm::ShowPendingReport()
{
    if (!reportPending_)
        return;
    const std::vector<ItemRow> rows = std::move(pendingRows_);
    DropPendingReport();
    ShowReport(rows);
}

void TMainForm::ShowReport(const std::vector<ItemRow>& rows)
{
    // Piece by piece, the window painting in between: the old report goes first, and the
    // new one is never held whole anywhere but in the view.
    platform::LongWork work;
    ReportBuilder builder(rows, currentMoneySeparators(), ReportWordsInLanguage());
    rpt->beginReport();
    work.pump(); // the old report has gone
    ReportText piece; // one piece's room, used again for the next
    for (int pieces = 1; !builder.done(); ++pieces) {
        builder.next(kPieceBytes, piece);
        rpt->appendReport(piece, builder.done());
        if (work.elapsed() >= 1000)
            ShowProgress(tr("Preparing the shopping list..."),
                         static_cast<int>(builder.progress() * 1000));
        work.pump();
    }
    rpt->endReport();
    EndWorkStatus();
}
