// The item list view: in-place cell editing, mouse and keys, column sort and the
// shopping-order comparison.

#include "gui/pt_main.h"

#include "core/document/RowMerge.h"

#include "gui/CellTextValidator.h"
#include "core/rows/Compare.h"
#include "core/rows/ItemModel.h"
#include "platform/Accessibility.h"
#include "platform/Beep.h"
#include "platform/Cursors.h"
#include "platform/EventFilter.h"
#include "platform/EventPump.h"
#include "platform/Idle.h"
#include "core/money/Money.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <limits>

// Draws the rows as a grid with a frame on the current cell, and places the in-place editor
// over exactly one cell.
class ItemGridDelegate final : public QStyledItemDelegate {
public:
    ItemGridDelegate(TMainForm* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The style's own focus mark is faint in some styles (a tint of the selection colour
        // on the selection): the current cell gets a frame of its own instead.
        QStyleOptionViewItem shown(option);
        const bool current = shown.state & QStyle::State_HasFocus;
        shown.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, shown, index);
        const QWidget* w = option.widget;
        const QStyle* style = w ? w->style() : QApplication::style();
        const int hint = style->styleHint(QStyle::SH_Table_GridLineColor, &option, w);
        const QColor grid = QColor::fromRgba(static_cast<QRgb>(hint));
        painter->save();
        painter->setPen(grid.isValid() && grid.alpha() > 0 ? grid : option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (current) {
            // In the colour of the cell's text, just inside the grid lines: it reads on the
            // selection as the text does, in any theme, and stays clear of the text.
            const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                               : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                       : QPalette::Inactive;
            const bool selected = option.state & QStyle::State_Selected;
            painter->setPen(
                option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(r.adjusted(0, 0, -2, -2));
        }
        painter->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A cell holds text of any length; the line edit would cut it to 32,767 characters.
        // What the editor shows is what the list file keeps.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(std::numeric_limits<int>::max());
            line->setValidator(new CellTextValidator(line));
        }
        editor_ = editor;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor_ == editor)
            editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        // Over the cell, two pixels wider and taller, never over the label column.
        QRect cell;
        if (form_->CellRect(index.row(), index.column(), cell))
            editor->setGeometry(cell.x(), cell.y(), cell.width() + 2, cell.height() + 2);
        else
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }

    bool editing() const { return editor_ != nullptr; }

    // Ends the edit in progress storing its text, as Enter does; false when none was open.
    bool commit()
    {
        QWidget* editor = editor_;
        if (!editor)
            return false;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Tab accepts the edit like Enter instead of moving on to edit the next cell.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && object == editor_) {
                QWidget* editor = editor_;
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TMainForm* form_;
    mutable QPointer<QWidget> editor_;
};

// The item list's view. Rows are selected whole; within the selected row the keyboard moves
// a current cell, the one F2 edits: Left and Right to the next column, Home and End to the
// row's first and last cell (the check mark and Notes). Up, Down, the page keys and
// Ctrl+Home / Ctrl+End move between rows and keep the cell's column, also when no row was
// current before.
class ItemListView final : public QTreeView {
public:
    ItemListView(const TMainForm* form, QWidget* parent) : QTreeView(parent), form_(form) {}

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            // The keys point the way they do on the screen, also in a right-to-left layout.
            const int towardsRight = isRightToLeft() ? -1 : 1;
            const bool control = modifiers & Qt::ControlModifier;
            int column = -1;
            switch (action) {
            case MoveLeft:
                column = current.column() - towardsRight;
                break;
            case MoveRight:
                column = current.column() + towardsRight;
                break;
            case MoveHome:
                column = control ? -1 : 0;
                break;
            case MoveEnd:
                column = control ? -1 : kColumnCount - 1;
                break;
            default:
                break;
            }
            if (column >= 0 || action == MoveLeft || action == MoveRight)
                return current.sibling(current.row(), std::clamp(column, 0, kColumnCount - 1));
        }
        const QModelIndex row = QTreeView::moveCursor(action, modifiers);
        return row.isValid() ? row.sibling(row.row(), form_->EditColumn) : row;
    }

private:
    const TMainForm* form_;
};

namespace {
// The character that a key press types on the list, as the list's key handler sees it:
// 13 for Enter, 10 for Ctrl+Enter; -1 for keys that type nothing (shortcuts included).
int typedChar(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (mods == Qt::ControlModifier)
            return 10;
        return mods == Qt::NoModifier ? 13 : -1;
    }
    if (mods != Qt::NoModifier)
        return -1;
    if (k->key() == Qt::Key_Space)
        return 32;
    const QString text = k->text();
    if (text.size() != 1)
        return -1;
    return text.at(0).unicode();
}
} // namespace

QTreeView* TMainForm::CreateItemList(QWidget* parent)
{
    return new ItemListView(this, parent);
}

void TMainForm::InitListView()
{
    itemDelegate_ = new ItemGridDelegate(this, List);
    List->setItemDelegate(itemDelegate_);
    connect(Items, &ItemModel::cellEditAccepted, this, &TMainForm::ListEdited);
    // The refresh follows the check marks as they are: a click toggles the box on the
    // button's release, after an idle moment may already have refreshed on the press.
    connect(Items, &ItemModel::checkMarksChanged, this, [this] {
        Modified = true;
        ReportStale = true;
        RefreshPending = true;
    });
    connect(List->header(), &QHeaderView::sectionClicked, this, &TMainForm::ListColumnClick);

    // No hidden current row: while no row is selected, no row is current either, so the
    // first Down selects the first row and Space has nothing to act on. The view makes
    // the first row current (unselected) when it gets the focus without one; that is
    // undone below.
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!List->selectionModel()->hasSelection() && List->currentIndex().isValid())
            List->selectionModel()->clearCurrentIndex();
    });
    // The current cell's column is the one F2 edits, however the cell became current (keys,
    // a click, a command); it is kept while no row is current.
    connect(List->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    EditColumn = current.column();
            });

    slowClickTimer_ = new QTimer(this);
    slowClickTimer_->setSingleShot(true);
    connect(slowClickTimer_, &QTimer::timeout, this, [this] {
        if (slowClickRow_ >= 0 && slowClickRow_ == SelectedRow())
            BeginCellEdit(slowClickRow_);
    });
    InstallListEvents();
}

void TMainForm::InstallListEvents()
{
    // Mouse presses reach ListMouseDown after the view has handled them itself (selection,
    // check box), as the view's own press handling comes first.
    filters_.install(List->viewport(), [this](QObject* viewport, QEvent* e) {
        if (listRedispatching_)
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPoint pos = me->position().toPoint();
            const QModelIndex hit = List->indexAt(pos);
            const bool onSelectedRow = hit.isValid() && hit.row() == SelectedRow();
            slowClickTimer_->stop();
            slowClickArmed_ = false;
            {
                const QScopedValueRollback<bool> guard(listRedispatching_, true);
                QCoreApplication::sendEvent(viewport, e);
            }
            e->accept();
            ListMouseDown(me->button(), me->modifiers(), pos.x(), pos.y());
            if (e->type() == QEvent::MouseButtonPress) {
                // A second, slow click on the selected row edits the chosen cell (not on
                // the check-box column, where a click toggles the box).
                if (me->button() == Qt::LeftButton && me->modifiers() == Qt::NoModifier && onSelectedRow &&
                    ColumnAt(hit.row(), pos.x(), pos.y()) > 0) {
                    slowClickArmed_ = true;
                    slowClickRow_ = hit.row();
                }
            } else if (me->button() == Qt::LeftButton) {
                ListDblClick();
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (slowClickArmed_) {
                slowClickArmed_ = false;
                auto* me = static_cast<QMouseEvent*>(e);
                const QModelIndex hit = List->indexAt(me->position().toPoint());
                if (me->button() == Qt::LeftButton && hit.isValid() && hit.row() == slowClickRow_) {
                    slowClickTimer_->setInterval(QApplication::doubleClickInterval());
                    slowClickTimer_->start();
                }
            }
            return false;
        }
        default:
            return false;
        }
    });

    filters_.install(List, [this](QObject* list, QEvent* e) {
        if (e->type() == QEvent::FocusIn && !listRedispatching_ && !List->currentIndex().isValid()) {
            {
                const QScopedValueRollback<bool> guard(listRedispatching_, true);
                QCoreApplication::sendEvent(list, e);
            }
            if (!List->selectionModel()->hasSelection())
                List->selectionModel()->clearCurrentIndex();
            return true;
        }
        // The pop-up menu from the keyboard: Shift+F10 and the Menu key, and the window
        // system's own request for it (the Menu key on some systems), all at the current cell.
        if (e->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard) {
            PopUpListMenu();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (platform::isPopupMenuKey(k) && !CellEditInProgress()) {
                PopUpListMenu();
                return true;
            }
            // The rows are copied by the Copy command; the view's own copy of one cell's
            // text (which reaches it while no row is selected and Copy is greyed) never runs.
            if (k->matches(QKeySequence::Copy))
                return true;
            const int ch = typedChar(k);
            return ch >= 0 && ListKeyPress(ch);
        }
        if (e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->isAutoRepeat())
                ListKeyUp(k->key());
        }
        return false;
    });
}

bool TMainForm::CellRect(int row, int column, QRect& rect) const
{
    if (column < 0 || column >= kColumnCount || row < 0 || row >= Items->size())
        return false;
    const QRect rowRect = List->visualRect(Items->index(row, 0));
    if (!rowRect.isValid())
        return false;
    const QHeaderView* header = List->header();
    // The row's left edge moves with horizontal scrolling; columns follow in index order.
    int left = header->sectionViewportPosition(0);
    for (int c = 0; c < column; ++c)
        left += header->sectionSize(c);
    rect = QRect(left, rowRect.top(), header->sectionSize(column), rowRect.height());
    return true;
}

int TMainForm::ColumnAt(int row, int x, int y) const
{
    for (int c = 0; c < kColumnCount; ++c) {
        QRect cell;
        if (CellRect(row, c, cell) && cell.contains(x, y))
            return c;
    }
    return -1;
}

void TMainForm::ListMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    // The view has made the pressed cell the current one (and so EditColumn its column).
    // The row under the point, also right of the last column.
    const QHeaderView* header = List->header();
    int probeX = x;
    if (header->logicalIndexAt(x) < 0)
        probeX = header->sectionViewportPosition(kColumnCount - 1);
    const QModelIndex hit = List->indexAt(QPoint(probeX, y));
    if (!hit.isValid())
        return;
    if (ColumnAt(hit.row(), x, y) == columnIndex(Column::Check)) {
        // A press on the check-box column counts as a change of the check mark.
        RefreshPending = true;
        Modified = true;
        ReportStale = true;
    }
}

void TMainForm::PopUpListMenu()
{
    // Where a right click on the current cell would open it; with no current row, at the
    // list's top left corner.
    QPoint at(0, 0);
    const QModelIndex current = List->currentIndex();
    if (current.isValid()) {
        List->scrollTo(current);
        QRect cell;
        if (CellRect(current.row(), current.column(), cell))
            at = cell.center();
    }
    puList->popup(List->viewport()->mapToGlobal(at));
}

bool TMainForm::ListEditing(int row) const
{
    if (row < 0 || row >= Items->size())
        return false;
    // The column table says which cells are edited in place.
    return isColumnIndex(EditColumn) && columnSpec(columnAt(EditColumn)).editedInPlace;
}

void TMainForm::BeginCellEdit(int row)
{
    if (CellEditInProgress() || !ListEditing(row))
        return;
    const QModelIndex cell = Items->index(row, EditColumn);
    List->scrollTo(cell);
    List->edit(cell);
}

void TMainForm::CommitCellEdit()
{
    if (!itemDelegate_ || !itemDelegate_->commit())
        return;
    // After Enter the idle moment would come before the next command: it comes now.
    if (RefreshPending)
        idle_->runNow();
}

bool TMainForm::CellEditInProgress() const { return itemDelegate_->editing(); }

void TMainForm::ListEdited(int row, int column, const QString& text)
{
    if (row < 0 || row >= Items->size() || !isColumnIndex(column) || !columnSpec(columnAt(column)).editedInPlace)
        return;
    const Cell cell = *cellOf(columnAt(column));
    std::string s = text.toStdString();
    // A changed cell is a change of the list: offered for saving, counted in the report.
    const ItemRow before = Items->row(row);
    if (cell == Cell::Qty || cell == Cell::Price) {
        // A refused price is told while the row still shows what it showed.
        const RowAmount amount = cell == Cell::Qty ? CheckedAmount(s, before.cell(Cell::Price))
                                                   : CheckedAmount(before.cell(Cell::Qty), s);
        Items->setCell(row, cell, s);
        Items->setCell(row, Cell::Price, amount.price);
        Items->setCell(row, Cell::Amount, amount.amount);
        RefreshPending = true;
    } else {
        Items->setCell(row, cell, s);
    }
    document_.changeRow(row, before, StepName::EditCell, column);
}

void TMainForm::ListKeyUp(int key)
{
    if (key != Qt::Key_F2)
        return;
    const int row = SelectedRow();
    if (row < 0 || CellEditInProgress())
        return;
    // The check mark and the amount are no text to edit: F2 there says so with a beep.
    if (!ListEditing(row)) {
        platform::Beep();
        return;
    }
    BeginCellEdit(row);
}

bool TMainForm::ListKeyPress(int ch)
{
    if (CellEditInProgress())
        return false;
    if (ch == 13 || ch == 10) {
        ListDblClick();
        return true;
    }
    if (ch == 32) {
        // Space toggles the check mark of the row the user can see focused and selected
        // (the change raises the flags); with no selected row it does nothing.
        const int row = SelectedRow();
        if (row >= 0 && List->currentIndex().row() == row)
            Items->setData(Items->index(row, columnIndex(Column::Check)),
                           static_cast<int>(Items->row(row).checked() ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
        return true;
    }
    if (ch >= 33 && ch <= 126) {
        OpenQuickSearch(QChar(ch));
        return true;
    }
    return false;
}

void TMainForm::ListColumnClick(int column)
{
    // The header takes no focus, so an open editor is still open: its text sorts too.
    CommitCellEdit();
    document_.beginSortStep();
    ShopOrderSorted = false;
    if (column == SortColumn) {
        SortAscending = !SortAscending;
    } else {
        SortColumn = column;
        SortAscending = true;
    }
    {
        const platform::WaitCursor wait;
        SortRows(column, SortAscending);
    }
    // A header sort changes nothing that is saved as a change, nor the report.
    document_.endSortStep(stepText(StepName::SortByColumn, column), StepFlags{false, false, false});
}

void TMainForm::SortRows(int key, bool ascending)
{
    std::vector<int> order;
    {
        // Each report of the sort's progress lets the window paint; the rows stay as they
        // are meanwhile, since user input waits for the end of the work.
        platform::LongWork work;
        int shown = -1;
        order = SortOrder(Items->rows(), key, ascending, [&](int permille) {
            if (work.elapsed() >= 1000 && permille / 10 != shown) {
                shown = permille / 10;
                ShowProgress(tr("Sorting..."), permille);
            }
            work.pump();
        });
        work.pump();
    }
    Items->reorder(order);
    EndWorkStatus();
}

int TMainForm::ColumnCompare(const ItemRow& a, const ItemRow& b, int column, bool ascending) const
{
    return ColumnCompareRows(a, b, column, ascending);
}

int TMainForm::ShopOrderCompare(const ItemRow& a, const ItemRow& b, bool ascending) const
{
    return ShopOrderCompareRows(a, b, ascending);
}

void TMainForm::SortByShopOrder(bool ascending)
{
    const platform::WaitCursor wait;
    SortRows(kShopOrder, ascending);
}

int TMainForm::NearestRowHolding(const ItemRow& item, int near) const
{
    // The label differs between rows read from a file and rows made here: the item is its
    // check mark and its texts.
    int found = -1;
    for (int r = 0; r < Items->size(); ++r) {
        if (rowmerge::sameItem(Items->row(r), item) && (found < 0 || std::abs(r - near) < std::abs(found - near)))
            found = r;
    }
    return found;
}

int TMainForm::SelectedRow() const
{
    const QModelIndexList rows = List->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

std::vector<int> TMainForm::SelectedRows() const
{
    std::vector<int> out;
    for (const QModelIndex& idx : List->selectionModel()->selectedRows())
        out.push_back(idx.row());
    std::sort(out.begin(), out.end());
    return out;
}

void TMainForm::SelectRows(int first, int count)
{
    if (count <= 1 || first + count > Items->size()) {
        SelectRow(first);
        return;
    }
    const QItemSelection rows(Items->index(first, 0), Items->index(first + count - 1, kColumnCount - 1));
    QItemSelectionModel* selection = List->selectionModel();
    // The current cell moves to the first row in the column it is in, as SelectRow does.
    selection->setCurrentIndex(Items->index(first, std::clamp(EditColumn, 0, kColumnCount - 1)),
                               QItemSelectionModel::NoUpdate);
    selection->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    List->scrollTo(Items->index(first + count - 1, 0));
    List->scrollTo(Items->index(first, 0));
}

void TMainForm::SelectRow(int row)
{
    // The current cell moves to the row in the column it is in.
    const QModelIndex idx = Items->index(row, std::clamp(EditColumn, 0, kColumnCount - 1));
    List->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    List->scrollTo(idx);
}
