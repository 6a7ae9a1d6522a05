// Undo and redo of the changes to the rows: the Items menu's Undo and Redo entries, the
// recording of sorts, and the flags and saved state that follow each step.

#include "gui/pt_main.h"

#include "core/rows/ItemModel.h"
#include "platform/Cursors.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QUndoStack>

#include <algorithm>

namespace {
// The steps kept. A sort keeps four bytes a row: for a huge list fewer steps are kept, as
// many sorts as fit in the budget, but never fewer than kFewestSteps.
constexpr int kHistoryLimit = 100;
constexpr int kFewestSteps = 10;
constexpr std::size_t kHistoryBudget = std::size_t{64} << 20;

int historyLimitFor(int rows)
{
    const std::size_t sortBytes = std::max<std::size_t>(1, static_cast<std::size_t>(rows) * sizeof(int));
    return static_cast<int>(
        std::clamp<std::size_t>(kHistoryBudget / sortBytes, kFewestSteps, kHistoryLimit));
}
} // namespace

void TMainForm::InitUndoRedo()
{
    History = new QUndoStack(this);
    History->setUndoLimit(kHistoryLimit);

    // A check box clicked in the view, or Space on the list.
    connect(Items, &ItemModel::checkMarkEdited, this, [this](int row, bool checked) {
        ItemRow before = Items->row(row);
        before.setChecked(!checked);
        RecordStep(new RowChangeStep(*Items, stepText(checked ? StepName::CheckItem : StepName::UncheckItem),
                                     StepFlags{}, row, std::move(before), Items->row(row)));
    });
    // The orders a sort makes, composed into the step it records.
    connect(Items, &ItemModel::rowsReordered, this, [this](const std::vector<int>& order) {
        if (sortStepDepth_ == 0)
            return;
        sortStepOrder_ = sortStepMoved_ ? composeOrders(sortStepOrder_, order) : order;
        sortStepMoved_ = true;
    });
}

void TMainForm::RecordStep(ListStep* step) { History->push(step); }

void TMainForm::ClearHistory()
{
    History->clear();
    History->setUndoLimit(historyLimitFor(Items->size()));
}

void TMainForm::MarkHistorySaved() { History->setClean(); }

void TMainForm::UndoExecute() { MoveInHistory(true); }

void TMainForm::RedoExecute() { MoveInHistory(false); }

void TMainForm::MoveInHistory(bool back)
{
    if (back ? !History->canUndo() : !History->canRedo())
        return;
    const auto* step = static_cast<const ListStep*>(History->command(back ? History->index() - 1 : History->index()));
    {
        const platform::WaitCursor wait;
        if (back)
            History->undo();
        else
            History->redo();
    }
    // The flags the action raised; the list counts as modified unless it is back where
    // it was saved, or only steps that change nothing saved lie in between.
    if (step->flags().reportStale)
        ReportStale = true;
    if (step->flags().refresh)
        RefreshPending = true;
    Modified = ChangedSinceSaved();
    if (const auto* sort = dynamic_cast<const ReorderStep*>(step))
        ApplySortDirections(sort->directions(back));
    const int row = step->selectAfter(back);
    if (row >= 0 && row < Items->size())
        SelectRows(row, step->rowsSelectedAfter(back));
    else if (row == -1)
        List->selectionModel()->clearSelection();
}

bool TMainForm::ChangedSinceSaved() const
{
    const int clean = History->cleanIndex();
    // The saved point fell out of the history (a new step after undoing past it).
    if (clean < 0)
        return true;
    const int now = History->index();
    for (int i = std::min(clean, now); i < std::max(clean, now); ++i) {
        if (static_cast<const ListStep*>(History->command(i))->flags().modifies)
            return true;
    }
    return false;
}

SortDirections TMainForm::CurrentSortDirections() const
{
    return {SortColumn, SortAscending, ShopOrderSorted, ShopOrderAscending, ReportSortAscending};
}

void TMainForm::ApplySortDirections(const SortDirections& d)
{
    SortColumn = d.column;
    SortAscending = d.ascending;
    ShopOrderSorted = d.shopOrderSorted;
    ShopOrderAscending = d.shopOrderAscending;
    ReportSortAscending = d.reportAscending;
}

void TMainForm::BeginSortStep()
{
    if (sortStepDepth_++ > 0)
        return;
    sortStepMoved_ = false;
    sortStepOrder_.clear();
    sortStepBefore_ = CurrentSortDirections();
}

void TMainForm::EndSortStep(const QString& text, const StepFlags& flags)
{
    if (--sortStepDepth_ > 0)
        return;
    std::vector<int> order = std::move(sortStepOrder_);
    sortStepOrder_ = {};
    // A sort that moved nothing leaves no step to take back.
    if (!sortStepMoved_ || isIdentityOrder(order))
        return;
    RecordStep(new ReorderStep(*Items, text, flags, std::move(order), sortStepBefore_, CurrentSortDirections()));
}
