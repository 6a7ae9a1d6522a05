// The report page: when the amount spent and the report catch up with the rows,
// shopping order, and printing.

#include "gui/pt_main.h"

#include "platform/Accessibility.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "gui/ReportPrint.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeView>

#include <memory>

namespace {
// Freezes the painting of one widget for a scope.
class FrozenPainting {
public:
    explicit FrozenPainting(QWidget* w) : w_(w), was_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
    ~FrozenPainting() { w_->setUpdatesEnabled(was_); }
    FrozenPainting(const FrozenPainting&) = delete;
    FrozenPainting& operator=(const FrozenPainting&) = delete;

private:
    QWidget* w_;
    bool was_;
};
} // namespace

void TMainForm::InitReportPage()
{
    connect(PageControl, &QTabWidget::currentChanged, this, &TMainForm::PageControlChange);
    // The pop-up menu from the keyboard: Shift+F10 and the Menu key, and the window system's
    // own request for it (the Menu key on some systems), all at the text cursor.
    filters_.install(rpt, [this](QObject*, QEvent* e) {
        const bool asked =
            (e->type() == QEvent::KeyPress && platform::isPopupMenuKey(static_cast<QKeyEvent*>(e))) ||
            (e->type() == QEvent::ContextMenu &&
             static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard);
        if (asked)
            PopUpReportMenu();
        return asked;
    });
}

void TMainForm::PopUpReportMenu()
{
    rpt->ensureCursorVisible();
    puReportView->popup(rpt->viewport()->mapToGlobal(rpt->cursorRect().center()));
}

void TMainForm::RunReportExecute()
{
    document_.beginSortStep();
    {
        // The window paints between the sort and the report, as it does within them; the
        // report view keeps its last picture until the new report is in.
        platform::LongWork work;
        FrozenPainting frozen(rpt);
        // The old report goes before the sort, so that a huge list's old report and the
        // sort's work never hold memory at once.
        if (PageControl->currentWidget() == tsReport)
            rpt->beginReport();
        btnStoreSortClick();
        work.pump();
        BuildReport();
    }
    // Undone or redone, the refresh's order stays unsaved and the report follows the rows.
    document_.endSortStep(stepText(StepName::Refresh), StepFlags{false, true, true});
}

void TMainForm::btnStoreSortClick()
{
    // Every refresh lists the stores in the opposite order of the one before.
    ReportSortAscending = !ReportSortAscending;
    SortByShopOrder(ReportSortAscending);
    ReportStale = true;
}

void TMainForm::PageControlChange(int)
{
    // Hiding the item page usually ends a cell edit through the focus; here it surely does.
    CommitCellEdit();
    if (PageControl->currentWidget() != tsReport)
        return;
    // A report that is to be made again anyway is not shown first.
    if (ReportViewEmpty() || ReportStale) {
        DropPendingReport();
        RunReportExecute();
        return;
    }
    ShowPendingReport();
}

void TMainForm::StoreAisleSortExecute()
{
    document_.beginSortStep();
    const bool onReport = PageControl->currentWidget() == tsReport;
    // A repeated click reverses the order; the first one after a column sort keeps it.
    if (ShopOrderSorted)
        ShopOrderAscending = !ShopOrderAscending;
    {
        platform::WaitCursor wait;
        SortByShopOrder(ShopOrderAscending);
    }
    Modified = true;
    ReportStale = true;
    if (onReport)
        RunReportExecute();
    ShopOrderSorted = true;
    // The order is saved with the list; on the report page the report followed it.
    document_.endSortStep(stepText(StepName::ShoppingOrder), StepFlags{true, true, onReport});
}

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
    FollowPageInCommands();
}

void TMainForm::PrintShoppingListExecute() { PrintReportFrom(this); }

void TMainForm::PrintPreviewExecute()
{
    QPrinter& printer = PrepareReportPrinter();
    dialogs().printPreview(
        this, printer,
        [this](QPrinter& p) {
            platform::WaitCursor wait;
            PreviewReport(*rpt, rpt->font(), p);
        },
        [this](QWidget* owner) { return PrintReportFrom(owner); });
}

QPrinter& TMainForm::PrepareReportPrinter()
{
    if (!printer_)
        printer_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // What the view holds is printed, the user's edits included; a report built while the
    // view was hidden is what the view would hold.
    ShowPendingReport();
    // A selection chosen for an earlier print is gone: the whole report is printed.
    if (printer_->printRange() == QPrinter::Selection && !rpt->textCursor().hasSelection())
        printer_->setPrintRange(QPrinter::AllPages);
    printer_->setDocName(windowTitle());
    return *printer_;
}

bool TMainForm::PrintReportFrom(QWidget* owner)
{
    QPrinter& printer = PrepareReportPrinter();
    if (!dialogs().printDialog(owner, printer, rpt->textCursor().hasSelection()))
        return false;
    QString failure;
    {
        platform::WaitCursor wait;
        // The window keeps painting and the status line moving; the user's input waits, so
        // nothing changes the report halfway through (the idle handler waits as well).
        platform::LongWork work;
        failure = PrintReport(*rpt, rpt->font(), printer, [this, &work](int page, int pages) {
            if (page > 0)
                SetStatusText(tr("Printing page %1 of %2...").arg(page).arg(pages));
            work.pump();
        });
    }
    SetStatusText(QString());
    if (!failure.isEmpty())
        dialogs().showWarning(owner, failure);
    return true;
}
