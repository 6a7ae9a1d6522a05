#pragma once
// The history of changes to the rows, for undo and redo: one step per user action. Each
// step keeps only what it needs to go back and forth (the rows it touched, the check
// marks it changed, the order a sort made), never a copy of the list. A step is recorded
// after its action has run, so its first redo has nothing to do.

#include "core/rows/ItemRow.h"
#include "core/rows/RowMarks.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <cstdint>
#include <vector>

class ItemModel;

// The actions the history names ("Undo Check All"). Every name is in ListHistory.cpp, but
// for the names by column, which are in the column table (core/rows/Columns.h).
enum class StepName {
    AddItem,
    DuplicateItem,
    EditItem,
    DeleteItem,
    EditCell,     // with the cell's column
    CheckItem,
    UncheckItem,
    CheckAll,
    UncheckAll,
    SortByColumn, // with the column, the check marks' included
    ShoppingOrder,
    Refresh,
    Paste,
    RecoverChanges,
    MergeFromFile,
    MergeConflictCopy,
};
QString stepText(StepName name, int column = 0);

// What undoing or redoing a step raises besides changing the rows, as its action did.
struct StepFlags {
    bool modifies = true;    // the list differs from the saved one
    bool reportStale = true; // the report no longer matches the rows
    bool refresh = true;     // the amount spent and the report catch up at the next idle moment
};

// The sort directions a sort leaves behind, so that the next click after an undo or redo
// goes on from the order the list shows.
struct SortDirections {
    int column = -1;
    bool ascending = false;
    bool shopOrderSorted = false;
    bool shopOrderAscending = true;
    bool reportAscending = false;
};

class ListStep : public QUndoCommand {
public:
    // Leave the view's selection as it is.
    static constexpr int kKeepSelection = -2;

    ListStep(ItemModel& model, const QString& text, StepFlags flags);
    const StepFlags& flags() const { return flags_; }
    // A number no other step of the run has: a step is known by it after the history may
    // have dropped it (its address could be another step's by then).
    std::uint64_t serial() const { return serial_; }
    // The row to select after the step was undone (`undone`) or redone; -1 for none.
    virtual int selectAfter(bool undone) const;
    // How many rows from that one on are selected with it.
    virtual int rowsSelectedAfter(bool undone) const;
    // Bytes the step keeps, itself included.
    virtual std::size_t bytesKept() const = 0;

    void redo() final;
    void undo() final;

protected:
    // Brings the rows to the state after the action (`forward`) or before it.
    virtual void apply(bool forward) = 0;
    ItemModel& model_;

private:
    StepFlags flags_;
    std::uint64_t serial_;
    bool recorded_ = true;
};

// A row that was added (Add, Duplicate) or removed (Delete) at `row`.
class RowPresenceStep final : public ListStep {
public:
    RowPresenceStep(ItemModel& model, const QString& text, int row, ItemRow item, bool added);
    int selectAfter(bool undone) const override;
    std::size_t bytesKept() const override;

private:
    void apply(bool forward) override;
    int row_;
    ItemRow item_;
    bool added_;
};

// Rows put in one after the other at `row` (Paste), all in one step.
class RowsInsertedStep final : public ListStep {
public:
    RowsInsertedStep(ItemModel& model, const QString& text, int row, std::vector<ItemRow> items);
    int selectAfter(bool undone) const override;
    int rowsSelectedAfter(bool undone) const override;
    std::size_t bytesKept() const override;

private:
    void apply(bool forward) override;
    int row_;
    std::vector<ItemRow> items_;
};

// Every row replaced at once (unsaved changes recovered after a crash, a merge with the file
// on disk): the rows before and after.
class RowsReplacedStep final : public ListStep {
public:
    RowsReplacedStep(ItemModel& model, const QString& text, std::vector<ItemRow> before, std::vector<ItemRow> after);
    int selectAfter(bool undone) const override;
    std::size_t bytesKept() const override;

private:
    void apply(bool forward) override;
    std::vector<ItemRow> before_;
    std::vector<ItemRow> after_;
};

// A row changed in place (the item dialog, a cell edit, a check mark).
class RowChangeStep final : public ListStep {
public:
    RowChangeStep(ItemModel& model, const QString& text, StepFlags flags, int row, ItemRow before, ItemRow after);
    int selectAfter(bool undone) const override;
    std::size_t bytesKept() const override;

private:
    void apply(bool forward) override;
    int row_;
    ItemRow before_;
    ItemRow after_;
};

// Check All or Uncheck All: the rows whose mark it changed.
class MarksStep final : public ListStep {
public:
    MarksStep(ItemModel& model, const QString& text, RowMarks changed, bool checked);
    std::size_t bytesKept() const override;

private:
    void apply(bool forward) override;
    RowMarks changed_;
    bool checked_;
};

// A sort: the order it made (row k came from order[k]), and the sort directions before
// and after it.
class ReorderStep final : public ListStep {
public:
    ReorderStep(ItemModel& model, const QString& text, StepFlags flags, std::vector<int> order,
                const SortDirections& before, const SortDirections& after);
    std::size_t bytesKept() const override;
    const SortDirections& directions(bool undone) const { return undone ? before_ : after_; }

private:
    void apply(bool forward) override;
    std::vector<int> order_;
    SortDirections before_;
    SortDirections after_;
};

// The permutation that undoes `order`.
std::vector<int> inverseOrder(const std::vector<int>& order);
// `first`, then `then`: row k of the result is the row that was at first[then[k]].
std::vector<int> composeOrders(const std::vector<int>& first, const std::vector<int>& then);
bool isIdentityOrder(const std::vector<int>& order);
