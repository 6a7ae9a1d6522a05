#pragma once
// The item model: the one store of item rows while the program runs. Row i of the model
// is row i on screen; sorting reorders the model itself.

#include "core/rows/ItemRow.h"
#include "core/rows/RowMarks.h"

#include <QAbstractTableModel>

#include <functional>
#include <string_view>
#include <vector>

class ItemModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY(ItemModel)
public:
    // The model's columns are those of core/rows/Columns.h, by columnIndex: the check-mark
    // column shows the check box and the label, every other column its cell.
    //
    // A column's caption in English, as the sources spell it (the header shows it translated).
    static QString englishCaption(int column);

    explicit ItemModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // CheckStateRole on the check-mark column toggles the row's check mark (the view's own check box
    // handling); EditRole on an editable cell reports the accepted text through
    // cellEditAccepted and changes nothing itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int size() const { return static_cast<int>(rows_.size()); }
    const ItemRow& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
    const std::vector<ItemRow>& rows() const { return rows_; }

    void setRows(std::vector<ItemRow> rows);
    void clear();
    int appendRow(ItemRow row);
    // Puts a row in at position i (0 to size()); the rows from i on move down one.
    void insertRowAt(int i, ItemRow row);
    void removeRowAt(int i);
    // Puts rows in at position i (0 to size()) in one go; the rows from i on move down.
    void insertRowsAt(int i, std::vector<ItemRow> rows);
    // Takes out `count` rows from position i on.
    void removeRowsAt(int i, int count);
    void setChecked(int i, bool checked);
    // Emits checkMarksChanged only when some mark actually changed.
    void setAllChecked(bool checked);
    // Sets the check mark of every row in `rows`.
    void setChecked(const RowMarks& rows, bool checked);
    void setCell(int i, Cell cell, std::string_view text);
    // Replaces a whole row in place.
    void setRow(int i, ItemRow row);

    // Reorders rows by a permutation: row k of the result is old row order[k]. The only
    // change of layout the model makes: rowsReordered tells what moved where.
    void reorder(const std::vector<int>& order);

signals:
    // One or more check marks changed, from whatever source (the view's check box, a
    // key, a command). Not emitted when the rows are replaced as a whole.
    void checkMarksChanged();
    // The user set a row's check mark through the view's check box (setData), after the
    // mark changed.
    void checkMarkEdited(int row, bool checked);
    // The rows were reordered (row k is the row that was at order[k]), before the views
    // hear of it through layoutChanged: data kept beside the rows can move along.
    void rowsReordered(const std::vector<int>& order);
    // An in-place edit of a cell was accepted with this text.
    void cellEditAccepted(int row, int column, const QString& text);

private:
    std::vector<ItemRow> rows_;
};
