#pragma once
// Orders of item rows: the column-header sort and the shopping order (store, then aisle).

#include "core/rows/ItemRow.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class ItemModel;

// Column 0: checked rows before unchecked ones, whatever the direction. Columns 1 to 7:
// the cells as text, with the locale's case-sensitive comparison.
int ColumnCompareRows(const ItemRow& a, const ItemRow& b, int column, bool ascending);

// The shopping-order key: the Store cell trimmed (spaces and control characters) and
// upper-cased, followed directly by the Aisle cell treated the same way.
QString ShopOrderKey(const ItemRow& row);
int ShopOrderCompareRows(const ItemRow& a, const ItemRow& b, bool ascending);

// Sorting every row at once goes through ranks: a row's rank tells where its text stands
// among all the texts in the comparison above (equal texts share a rank). Each distinct
// text is collated once, by the locale's sort key, and the rows are then placed by a
// stable counting sort on their ranks, so rows that compare equal keep their order in
// either direction. Ranks stay true while the texts do not change (see SortRanks).
using Ranks = std::vector<std::uint32_t>;

// What a sort key stands for: a column (1 to 7) or the shopping order.
inline constexpr int kShopOrder = -1;

// Told now and then how far the work is, in thousandths. Called on the thread that does
// the work.
using SortProgress = std::function<void(int permille)>;

// The ranks of the rows for column 1 to 7, or for the shopping order (kShopOrder).
// Reads only `rows` and the locale, so it may run on a thread of its own.
Ranks SortKeyRanks(const std::vector<ItemRow>& rows, int key, const SortProgress& progress = {});

// The permutation that sorts rows by their ranks, stably: position k holds the old index
// of the row that goes there (as ItemModel::reorder takes it).
std::vector<int> OrderByRanks(const Ranks& ranks, bool ascending);

// Checked rows first in either direction, each part in its order.
std::vector<int> CheckedFirstOrder(const std::vector<ItemRow>& rows);

// Ranks and order in one go (column 0 included).
std::vector<int> ColumnSortOrder(const std::vector<ItemRow>& rows, int column, bool ascending);
std::vector<int> ShopOrderSortOrder(const std::vector<ItemRow>& rows, bool ascending);

// The ranks of a model's rows, kept for each column and the shopping order once made:
// they move along when the rows are reordered and are forgotten when a text they depend
// on changes, or rows come or go.
class SortRanks final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(SortRanks)
public:
    explicit SortRanks(const ItemModel* model, QObject* parent = nullptr);

    // The kept ranks for `key` (a column 1 to 7 or kShopOrder), or null.
    const Ranks* find(int key) const;
    // Keeps ranks made for the model's current rows.
    const Ranks& keep(int key, Ranks ranks);

private:
    Ranks* slot(int key);
    void forget(int key);
    void forgetAll();

    const ItemModel* model_;
    std::array<Ranks, 8> ranks_; // by column; [0] for the shopping order
    std::array<bool, 8> valid_{};
};
