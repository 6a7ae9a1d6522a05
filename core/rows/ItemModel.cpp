#include "core/rows/ItemModel.h"
#include "platform/Text.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {
const char* const kCaptions[ItemModel::ColumnCount] = {
    " ",
    QT_TRANSLATE_NOOP("ItemModel", "Qty"),
    QT_TRANSLATE_NOOP("ItemModel", "Description"),
    QT_TRANSLATE_NOOP("ItemModel", "Price"),
    QT_TRANSLATE_NOOP("ItemModel", "Amount"),
    QT_TRANSLATE_NOOP("ItemModel", "Store"),
    QT_TRANSLATE_NOOP("ItemModel", "Aisle"),
    QT_TRANSLATE_NOOP("ItemModel", "Notes"),
};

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
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && characters++ == kShownCharacters)
            break;
    }
    if (end == text.size())
        return toQString(text);
    return toQString(text.substr(0, end)) + QChar(0x2026);
}

} // namespace

ItemModel::ItemModel(QObject* parent) : QAbstractTableModel(parent) {}

QString ItemModel::englishCaption(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(kCaptions[column]) : QString();
}

int ItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

int ItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size())
        return {};
    const ItemRow& r = row(index.row());
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return col == ColCheck ? toQString(r.label()) : shownText(r.cell(cellOfColumn(col)));
    case Qt::EditRole:
        // The whole text: the cell editor edits all of it.
        return toQString(col == ColCheck ? r.label() : r.cell(cellOfColumn(col)));
    case Qt::CheckStateRole:
        if (col == ColCheck)
            return r.checked() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        // The check column says what it holds: a screen reader that is not told that the
        // cell is checkable would say nothing at all for an unchecked item.
        if (col == ColCheck)
            return r.checked() ? tr("Checked") : tr("Not checked");
        return {};
    case Qt::TextAlignmentRole:
        if (col == ColQty)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        if (col == ColPrice || col == ColAmount)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return section == ColCheck ? QString::fromLatin1(kCaptions[section]) : tr(kCaptions[section]);
    // The check column's caption is a blank; heard, it is the check mark.
    if (role == Qt::AccessibleTextRole && section == ColCheck)
        return tr("Check mark");
    if (role == Qt::TextAlignmentRole) {
        if (section == ColQty)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        if (section == ColPrice || section == ColAmount)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags ItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ColCheck)
        f |= Qt::ItemIsUserCheckable;
    else if (index.column() != ColAmount)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= size())
        return false;
    if (role == Qt::CheckStateRole && index.column() == ColCheck) {
        const bool checked = value.toInt() == Qt::Checked;
        if (row(index.row()).checked() != checked) {
            setChecked(index.row(), checked);
            emit checkMarkEdited(index.row(), checked);
        }
        return true;
    }
    if (role == Qt::EditRole && index.column() != ColCheck && index.column() != ColAmount) {
        emit cellEditAccepted(index.row(), index.column(), value.toString());
        return true;
    }
    return false;
}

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
    beginInsertRows({}, i, i + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.begin() + i, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void ItemModel::removeRowsAt(int i, int count)
{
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
    const QModelIndex idx = index(i, ColCheck);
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
    if (!changed)
        return;
    emit dataChanged(index(0, ColCheck), index(size() - 1, ColCheck), {Qt::CheckStateRole, Qt::AccessibleTextRole});
    emit checkMarksChanged();
}

void ItemModel::setChecked(const RowMarks& marks, bool checked)
{
    if (marks.empty())
        return;
    // Marks that already are so change nothing, and the listeners hear only of a change.
    bool changed = false;
    marks.forEachRun([&](int begin, int end) {
        for (int i = begin; i < end && i < size(); ++i) {
            ItemRow& r = rows_[static_cast<std::size_t>(i)];
            changed = changed || r.checked() != checked;
            r.setChecked(checked);
        }
    });
    if (!changed)
        return;
    emit dataChanged(index(marks.first(), ColCheck), index(std::min(marks.last(), size() - 1), ColCheck),
                     {Qt::CheckStateRole, Qt::AccessibleTextRole});
    emit checkMarksChanged();
}

void ItemModel::setCell(int i, int cell, std::string_view text)
{
    ItemRow& r = rows_[static_cast<std::size_t>(i)];
    if (r.cell(cell) == text)
        return;
    r.setCell(cell, text);
    const QModelIndex idx = index(i, cell + 1);
    emit dataChanged(idx, idx, {Qt::DisplayRole, Qt::EditRole});
}

void ItemModel::setRow(int i, ItemRow r)
{
    ItemRow& old = rows_[static_cast<std::size_t>(i)];
    const bool checkChanged = old.checked() != r.checked();
    old = std::move(r);
    emit dataChanged(index(i, 0), index(i, ColumnCount - 1));
    if (checkChanged)
        emit checkMarksChanged();
}

void ItemModel::reorder(const std::vector<int>& order)
{
    if (order.size() != rows_.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newPos(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        newPos[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
    // Gathered into a new array in their new order, written one after the other.
    std::vector<ItemRow> sorted;
    sorted.reserve(rows_.size());
    for (const int from : order)
        sorted.push_back(std::move(rows_[static_cast<std::size_t>(from)]));
    rows_.swap(sorted);
    emit rowsReordered(order);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& idx : before)
        after.push_back(index(newPos[static_cast<std::size_t>(idx.row())], idx.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
