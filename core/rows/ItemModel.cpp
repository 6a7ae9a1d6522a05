/*
 * Keeps the item rows in one vector and presents them to Qt views as a flat table, the check mark
 * in column 0 and the cells after it. Each change to the rows is announced, either between Qt's
 * begin and end calls or by a signal once it is made. A tick in a view is stored at once, but a
 * typed text is only passed on by signal, and the row changes when setCell or setRow is called.
 * Inserting and removing ignore positions out of range, while setChecked for one row, setCell and
 * setRow index directly and need a valid row.
 */
#include "core/rows/ItemModel.h"
#include "platform/Text.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {
constexpr int kCheck = columnIndex(Column::Check);

QVariant alignment(int column)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    switch (columnSpec(columnAt(column)).align) {
    case CellAlign::Left:
        break;
    case CellAlign::Center:
        horizontal = Qt::AlignHCenter;
        break;
    case CellAlign::Right:
        horizontal = Qt::AlignRight;
        break;
    }
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
}

// Whether an in-place edit of the column may be accepted.
bool editable(int column) { return isColumnIndex(column) && columnSpec(columnAt(column)).editedInPlace; }

// The list shows at most this many characters of a cell: laying out a text of megabytes
// to size and paint one row would freeze the window, and no column shows that much.
constexpr std::size_t kShownCharacters = 4096;

// What the list shows of a cell: its first line, cut after kShownCharacters characters
// (whole UTF-8 sequences), with an ellipsis where something was left out.
QString shownText(std::string_view text)
{
    std::size_t end = 0;
    std::size_t characters = 0;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '\r' || c == '\n')
            break;
        // Continuation bytes (10xxxxxx) are not counted, so the loop can stop only at the first
        // byte of a character. It stops at the 4097th, which leaves a text of exactly 4096
        // characters whole.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && characters++ == kShownCharacters)
            break;
    }
    // Reaching the end means nothing was left out. "Milk\n" stops at byte 4 of 5 and is shown as
    // "Milk" with the ellipsis.
    if (end == text.size())
        return toQString(text);
    return toQString(text.substr(0, end)) + QChar(0x2026);
}

} // namespace

ItemModel::ItemModel(QObject* parent) : QAbstractTableModel(parent) {}

QString ItemModel::englishCaption(int column)
{
    return isColumnIndex(column) ? QString::fromLatin1(columnSpec(columnAt(column)).caption) : QString();
}

// A valid parent is a cell, and cells have no children in a table.
int ItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

int ItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size())
        return {};
    const ItemRow& r = row(index.row());
    const int col = index.column();
    // Empty for the check column, whose display and edit text is the row's label instead.
    const std::optional<Cell> cell = isColumnIndex(col) ? cellOf(columnAt(col)) : std::nullopt;
    switch (role) {
    case Qt::DisplayRole:
        return cell ? shownText(r.cell(*cell)) : toQString(r.label());
    case Qt::EditRole:
        // The whole text: the cell editor edits all of it.
        return toQString(cell ? r.cell(*cell) : r.label());
    case Qt::CheckStateRole:
        if (col == kCheck)
            return r.checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        // The check column says what it holds: a screen reader that is not told that the
        // cell is checkable would say nothing at all for an unchecked item.
        if (col == kCheck)
            return r.checked() ? tr("Checked") : tr("Not checked");
        return {};
    case Qt::TextAlignmentRole:
        return isColumnIndex(col) ? alignment(col) : QVariant();
    default:
        return {};
    }
}

QVariant ItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || !isColumnIndex(section))
        return {};
    const char* const caption = columnSpec(columnAt(section)).caption;
    if (role == Qt::DisplayRole)
        return section == kCheck ? QString::fromLatin1(caption) : tr(caption);
    // The check column's caption is a blank; heard, it is the check mark.
    if (role == Qt::AccessibleTextRole && section == kCheck)
        return tr("Check mark");
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    return {};
}

Qt::ItemFlags ItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A column that is neither checkable nor edited in place, such as Amount, can still be
    // selected.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kCheck)
        f |= Qt::ItemIsUserCheckable;
    else if (editable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= size())
        return false;
    if (role == Qt::CheckStateRole && index.column() == kCheck) {
        // Anything but Qt::Checked, a partial check included, counts as unchecked.
        const bool checked = value.toInt() == Qt::Checked;
        if (row(index.row()).checked() != checked) {
            setChecked(index.row(), checked);
            // Emitted only for a tick that comes through setData. Calls to setChecked from
            // elsewhere emit just dataChanged and checkMarksChanged, which here have already gone
            // out.
            emit checkMarkEdited(index.row(), checked);
        }
        return true;
    }
    if (role == Qt::EditRole && editable(index.column())) {
        // The row still holds its old text here. The result true says that the edit was taken, not
        // that the cell has changed.
        emit cellEditAccepted(index.row(), index.column(), value.toString());
        return true;
    }
    return false;
}

// The reset makes views drop their indexes and selection. Like the inserting and removing methods
// it does not emit checkMarksChanged, even when checked rows come or go.
void ItemModel::setRows(std::vector<ItemRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ItemModel::clear() { setRows({}); }

int ItemModel::appendRow(ItemRow r)
{
    const int i = size();
    beginInsertRows({}, i, i);
    rows_.push_back(std::move(r));
    endInsertRows();
    return i;
}

void ItemModel::insertRowAt(int i, ItemRow r)
{
    // A position equal to size() is allowed and appends.
    if (i < 0 || i > size())
        return;
    beginInsertRows({}, i, i);
    rows_.insert(rows_.begin() + i, std::move(r));
    endInsertRows();
}

void ItemModel::removeRowAt(int i)
{
    if (i < 0 || i >= size())
        return;
    beginRemoveRows({}, i, i);
    rows_.erase(rows_.begin() + i);
    endRemoveRows();
}

void ItemModel::insertRowsAt(int i, std::vector<ItemRow> rows)
{
    if (i < 0 || i > size() || rows.empty())
        return;
    // Qt wants the last row inclusive: three rows at 5 are announced as 5 to 7. An empty vector
    // would put the last row before the first, so it is turned away above.
    beginInsertRows({}, i, i + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.begin() + i, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ItemModel::removeRowsAt(int i, int count)
{
    // A range that runs past the end is refused whole, not shortened: 2 rows from 9 in a list of
    // 10 removes nothing.
    if (i < 0 || count <= 0 || i + count > size())
        return;
    beginRemoveRows({}, i, i + count - 1);
    rows_.erase(rows_.begin() + i, rows_.begin() + i + count);
    endRemoveRows();
}

void ItemModel::setChecked(int i, bool checked)
{
    ItemRow& r = rows_[static_cast<std::size_t>(i)];
    if (r.checked() == checked)
        return;
    r.setChecked(checked);
    const QModelIndex idx = index(i, kCheck);
    emit dataChanged(idx, idx, {Qt::CheckStateRole, Qt::AccessibleTextRole});
    emit checkMarksChanged();
}

void ItemModel::setAllChecked(bool checked)
{
    bool changed = false;
    for (ItemRow& r : rows_) {
        changed = changed || r.checked() != checked;
        r.setChecked(checked);
    }
    // An empty list also leaves here, so the last row index below is never -1.
    if (!changed)
        return;
    emit dataChanged(index(0, kCheck), index(size() - 1, kCheck), {Qt::CheckStateRole, Qt::AccessibleTextRole});
    emit checkMarksChanged();
}

void ItemModel::setChecked(const RowMarks& marks, bool checked)
{
    if (marks.empty())
        return;
    // Marks that already are so change nothing, and the listeners hear only of a change.
    bool changed = false;
    marks.forEachRun([&](int begin, int end) {
        // Runs are half open, and marks beyond the last row are skipped.
        for (int i = begin; i < end && i < size(); ++i) {
            ItemRow& r = rows_[static_cast<std::size_t>(i)];
            changed = changed || r.checked() != checked;
            r.setChecked(checked);
        }
    });
    if (!changed)
        return;
    // One signal spans the first to the last mark, unmarked rows between them included: marks on 2
    // and 900 announce 2 to 900.
    emit dataChanged(index(marks.first(), kCheck), index(std::min(marks.last(), size() - 1), kCheck),
                     {Qt::CheckStateRole, Qt::AccessibleTextRole});
    emit checkMarksChanged();
}

void ItemModel::setCell(int i, Cell cell, std::string_view text)
{
    ItemRow& r = rows_[static_cast<std::size_t>(i)];
    if (r.cell(cell) == text)
        return;
    r.setCell(cell, text);
    // Cell and column numbers differ by one (Cell::Qty is 0, its column 1), so the cell is mapped,
    // not cast.
    const QModelIndex idx = index(i, columnIndex(columnOf(cell)));
    emit dataChanged(idx, idx, {Qt::DisplayRole, Qt::EditRole});
}

void ItemModel::setRow(int i, ItemRow r)
{
    ItemRow& old = rows_[static_cast<std::size_t>(i)];
    // Must be read before the move below overwrites the old row.
    const bool checkChanged = old.checked() != r.checked();
    old = std::move(r);
    emit dataChanged(index(i, 0), index(i, kColumnCount - 1));
    if (checkChanged)
        emit checkMarksChanged();
}

// Position k of the order names the old row that goes there. Only the length is checked: the order
// must hold each old index exactly once, since a repeated one would take a row that has already
// been moved out.
void ItemModel::reorder(const std::vector<int>& order)
{
    if (order.size() != rows_.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal above, because views may create persistent indexes in answer to it,
    // and those have to be moved too.
    const QModelIndexList before = persistentIndexList();
    // The inverse of the order: {2, 0, 1} gives {1, 2, 0}, so an index on old row 0 moves to row
    // 1.
    std::vector<int> newPos(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        newPos[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    // Gathered into a new array in their new order, written one after the other.
    std::vector<ItemRow> sorted;
    sorted.reserve(rows_.size());
    for (const int from : order)
        sorted.push_back(std::move(rows_[static_cast<std::size_t>(from)]));
    rows_.swap(sorted);
    // Listeners find the rows in their new order already, but persistent indexes still hold the
    // old positions until the change below.
    emit rowsReordered(order);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after.push_back(index(newPos[static_cast<std::size_t>(idx.row())], idx.column()));
    // Both lists must match entry by entry, which the loop keeps by going through the old indexes
    // in order.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
