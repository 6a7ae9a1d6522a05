/*
 * Keeps changes to the item list as steps that can be played in both directions. Each step stores
 * what its change needs (rows, marks or a permutation), and redo() and undo() both end in its
 * apply(), with true for forward and false for back. Steps address rows by position, so they fit
 * only the list state they were recorded on and have to be undone and redone in history order.
 * After a move, a step also says which rows to select, and bytesKept() tells what holding it
 * costs.
 */
#include "core/document/ListHistory.h"

#include "core/rows/Columns.h"
#include "core/rows/ItemModel.h"

#include <QCoreApplication>

#include <array>

namespace {
// The names of the actions, as the Undo and Redo entries show them.
const char* const kStepTexts[] = {
    QT_TRANSLATE_NOOP("ListHistory", "Add Item"),      QT_TRANSLATE_NOOP("ListHistory", "Duplicate Item"),
    QT_TRANSLATE_NOOP("ListHistory", "Edit Item"),     QT_TRANSLATE_NOOP("ListHistory", "Delete Item"),
    nullptr,                                           QT_TRANSLATE_NOOP("ListHistory", "Check Item"),
    QT_TRANSLATE_NOOP("ListHistory", "Uncheck Item"),  QT_TRANSLATE_NOOP("ListHistory", "Check All"),
    QT_TRANSLATE_NOOP("ListHistory", "Uncheck All"),   nullptr,
    QT_TRANSLATE_NOOP("ListHistory", "Shopping Order"), QT_TRANSLATE_NOOP("ListHistory", "Refresh"),
    QT_TRANSLATE_NOOP("ListHistory", "Paste"),         QT_TRANSLATE_NOOP("ListHistory", "Recover Unsaved Changes"),
    QT_TRANSLATE_NOOP("ListHistory", "Merge Changes from the File"),
    QT_TRANSLATE_NOOP("ListHistory", "Merge Conflict Copy"),
};
// A name's number is its index in the table, so the texts have to stand in the order of the
// enumerators. This catches a missing or surplus entry, but not two that are swapped.
static_assert(std::size(kStepTexts) == static_cast<std::size_t>(StepName::MergeConflictCopy) + 1);

QString translated(const char* text) { return QCoreApplication::translate("ListHistory", text); }
} // namespace

// The column matters only for the two names that depend on it; the others ignore it. An index
// outside the columns, or a column without an edit text, gives an empty string.
QString stepText(StepName name, int column)
{
    switch (name) {
    // The names by column are in the column table (core/rows/Columns.h).
    case StepName::EditCell:
        return isColumnIndex(column) && columnSpec(columnAt(column)).editStep
                   ? translated(columnSpec(columnAt(column)).editStep)
                   : QString();
    case StepName::SortByColumn:
        return isColumnIndex(column) ? translated(columnSpec(columnAt(column)).sortStep) : QString();
    default:
        return translated(kStepTexts[static_cast<std::size_t>(name)]);
    }
}

ListStep::ListStep(ItemModel& model, const QString& text, StepFlags flags) : model_(model), flags_(flags)
{
    // Shared by all steps and counted up before use, so the first step gets 1 and two steps with
    // the same text can still be told apart.
    static std::uint64_t made = 0;
    serial_ = ++made;
    setText(text);
}

int ListStep::selectAfter(bool) const { return kKeepSelection; }

int ListStep::rowsSelectedAfter(bool) const { return 1; }

void ListStep::redo()
{
    // The action itself has just made the change when the step is recorded.
    if (recorded_) {
        // Cleared so that only the first redo is swallowed: after an undo, the next one reaches
        // apply(). Without this early return, a newly added row would be inserted twice.
        recorded_ = false;
        return;
    }
    apply(true);
}

void ListStep::undo() { apply(false); }

RowPresenceStep::RowPresenceStep(ItemModel& model, const QString& text, int row, ItemRow item, bool added)
    : ListStep(model, text, StepFlags{}), row_(row), item_(std::move(item)), added_(added)
{
}

// One class serves adding and deleting. Redoing an addition and undoing a deletion both insert the
// row; the other two cases remove it. The step keeps item_ because it may have to insert it again.
void RowPresenceStep::apply(bool forward)
{
    if (forward == added_)
        model_.insertRowAt(row_, item_);
    else
        model_.removeRowAt(row_);
}

// Gives -1 when the move has just taken the row away, as when an addition is undone (true ==
// true); undoing a deletion gives row_, where the row is back.
int RowPresenceStep::selectAfter(bool undone) const { return undone == added_ ? -1 : row_; }

// sizeof already covers the row object inside the step, so only its heap memory is added.
std::size_t RowPresenceStep::bytesKept() const { return sizeof *this + item_.heapBytes(); }

RowsInsertedStep::RowsInsertedStep(ItemModel& model, const QString& text, int row, std::vector<ItemRow> items)
    : ListStep(model, text, StepFlags{}), row_(row), items_(std::move(items))
{
}

// The rows form one block, so undo needs only its start and length: three items inserted at row 5
// are removed again as three rows from 5.
void RowsInsertedStep::apply(bool forward)
{
    if (forward)
        model_.insertRowsAt(row_, items_);
    else
        model_.removeRowsAt(row_, static_cast<int>(items_.size()));
}

int RowsInsertedStep::selectAfter(bool undone) const { return undone ? -1 : row_; }

int RowsInsertedStep::rowsSelectedAfter(bool) const { return static_cast<int>(items_.size()); }

std::size_t RowsInsertedStep::bytesKept() const
{
    // Counts capacity, not size, since reserved but unused slots take memory too.
    std::size_t bytes = sizeof *this + items_.capacity() * sizeof(ItemRow);
    for (const ItemRow& r : items_)
        bytes += r.heapBytes();
    return bytes;
}

RowsReplacedStep::RowsReplacedStep(ItemModel& model, const QString& text, std::vector<ItemRow> before,
                                   std::vector<ItemRow> after)
    : ListStep(model, text, StepFlags{}), before_(std::move(before)), after_(std::move(after))
{
}

// Swaps the whole list in either direction, so the step holds two complete sets of rows and has no
// single row to select afterwards.
void RowsReplacedStep::apply(bool forward) { model_.setRows(forward ? after_ : before_); }

int RowsReplacedStep::selectAfter(bool) const { return -1; }

std::size_t RowsReplacedStep::bytesKept() const
{
    std::size_t bytes = sizeof *this + (before_.capacity() + after_.capacity()) * sizeof(ItemRow);
    for (const auto* rows : {&before_, &after_})
        for (const ItemRow& r : *rows)
            bytes += r.heapBytes();
    return bytes;
}

RowChangeStep::RowChangeStep(ItemModel& model, const QString& text, StepFlags flags, int row, ItemRow before,
                             ItemRow after)
    : ListStep(model, text, flags), row_(row), before_(std::move(before)), after_(std::move(after))
{
}

void RowChangeStep::apply(bool forward)
{
    // Does nothing when the list no longer reaches row_.
    if (row_ < model_.size())
        model_.setRow(row_, forward ? after_ : before_);
}

int RowChangeStep::selectAfter(bool) const { return row_; }

std::size_t RowChangeStep::bytesKept() const { return sizeof *this + before_.heapBytes() + after_.heapBytes(); }

MarksStep::MarksStep(ItemModel& model, const QString& text, RowMarks changed, bool checked)
    : ListStep(model, text, StepFlags{}), changed_(std::move(changed)), checked_(checked)
{
}

// Redoing a check and undoing an uncheck both set the mark; the other two cases clear it. All rows
// in changed_ get the same value, so it must hold only rows whose mark really changed, or undo
// would alter the others.
void MarksStep::apply(bool forward) { model_.setChecked(changed_, forward == checked_); }

std::size_t MarksStep::bytesKept() const { return sizeof *this + changed_.bytes(); }

ReorderStep::ReorderStep(ItemModel& model, const QString& text, StepFlags flags, std::vector<int> order,
                         const SortDirections& before, const SortDirections& after)
    : ListStep(model, text, flags), order_(std::move(order)), before_(before), after_(after)
{
}

// The inverse is worked out on each undo, so only one permutation is stored.
void ReorderStep::apply(bool forward) { model_.reorder(forward ? order_ : inverseOrder(order_)); }

std::size_t ReorderStep::bytesKept() const { return sizeof *this + order_.capacity() * sizeof(int); }

// Turns [2, 0, 1] into [1, 2, 0]. The input must hold each index from 0 to size - 1 exactly once,
// as its values are used as positions without a check.
std::vector<int> inverseOrder(const std::vector<int>& order)
{
    std::vector<int> inverse(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        inverse[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    return inverse;
}

// Gives the single order that equals applying first and then the second, where order[k] is the old
// position of the row that ends up at k. With first [2, 0, 1] and then its inverse [1, 2, 0], the
// result is [0, 1, 2]. Each value in then must be a valid index into first.
std::vector<int> composeOrders(const std::vector<int>& first, const std::vector<int>& then)
{
    std::vector<int> out(then.size());
    for (std::size_t k = 0; k < then.size(); ++k)
        out[k] = first[static_cast<std::size_t>(then[k])];
    return out;
}

// True for an order that moves nothing, the empty one included.
bool isIdentityOrder(const std::vector<int>& order)
{
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (order[k] != static_cast<int>(k))
            return false;
    }
    return true;
}
