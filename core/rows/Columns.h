#pragma once
// The columns of the item list, declared once: the table below holds, in display order,
// everything the program knows of a column (its cell, captions, designed width, list file
// tag, Sort by entry, undo step names, report heading, alignment, editing). The model, the
// list file, the report, the commands, the history, the list view and the paste read it,
// so that a new column is one row here plus what is truly new about it.
//
// The texts are written out as QT_TRANSLATE_NOOP in every row, with the context that
// translates them, because lupdate does not expand macros of our own.

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>

// The texts of a row, in the order the row keeps them.
enum class Cell { Qty, Item, Price, Amount, Store, Aisle, Notes };
// The item list's columns, left to right: the check mark (with the label), then the cells.
enum class Column { Check, Qty, Item, Price, Amount, Store, Aisle, Notes };

enum class CellAlign { Left, Center, Right };

// A text with a translator's comment (QT_TRANSLATE_NOOP3 makes one).
struct CommentedText {
    const char* source = nullptr;
    const char* comment = nullptr;
};

struct ColumnSpec {
    Column column;
    std::optional<Cell> cell; // none for the check-mark column
    // The header caption (context ItemModel); the check column's blank is shown as it is.
    const char* caption;
    // The designed width in pixels at the 9-point design size; 0 for the last column, which
    // takes the rest of the list.
    int width;
    // The element of a purchase in the list file.
    const char* tag;
    // What a purchase without that element holds (none for the check column: unchecked).
    const char* absent;
    // Whether the reader takes the cell from a file; a cell the program works out (the
    // amount, from quantity and price) is made anew instead.
    bool read;
    // The Items > Sort by entry: object name and caption (context TMainForm); none for the
    // check column, which sorts by a header click only.
    const char* sortName;
    const char* sortCaption;
    // The undo step names (context ListHistory): a cell edit (none for the check column)
    // and a sort by the column.
    const char* editStep;
    const char* sortStep;
    // The report's heading over the column (context TMainForm); none where the report has
    // no column for it.
    CommentedText reportHeading;
    CellAlign align;
    // Whether F2, a double click or typing edits the cell in place.
    bool editedInPlace;
};

inline constexpr ColumnSpec kColumnTable[] = {
    {Column::Check, std::nullopt, " ", 20, "Selected", nullptr, true, nullptr, nullptr, nullptr,
     QT_TRANSLATE_NOOP("ListHistory", "Sort by Check Mark"), {}, CellAlign::Left, false},
    {Column::Qty, Cell::Qty, QT_TRANSLATE_NOOP("ItemModel", "Qty"), 50, "Qty", "0", true, "SortByQty",
     QT_TRANSLATE_NOOP("TMainForm", "&Qty"), QT_TRANSLATE_NOOP("ListHistory", "Edit Qty"),
     QT_TRANSLATE_NOOP("ListHistory", "Sort by Qty"), QT_TRANSLATE_NOOP3("TMainForm", "Qty", "report column heading"),
     CellAlign::Center, true},
    {Column::Item, Cell::Item, QT_TRANSLATE_NOOP("ItemModel", "Description"), 150, "Item", "", true,
     "SortByDescription", QT_TRANSLATE_NOOP("TMainForm", "&Description"),
     QT_TRANSLATE_NOOP("ListHistory", "Edit Description"), QT_TRANSLATE_NOOP("ListHistory", "Sort by Description"),
     QT_TRANSLATE_NOOP3("TMainForm", "Item", "report column heading"), CellAlign::Left, true},
    {Column::Price, Cell::Price, QT_TRANSLATE_NOOP("ItemModel", "Price"), 70, "Price", "0.00", true, "SortByPrice",
     QT_TRANSLATE_NOOP("TMainForm", "&Price"), QT_TRANSLATE_NOOP("ListHistory", "Edit Price"),
     QT_TRANSLATE_NOOP("ListHistory", "Sort by Price"),
     QT_TRANSLATE_NOOP3("TMainForm", "Price", "report column heading"), CellAlign::Right, true},
    {Column::Amount, Cell::Amount, QT_TRANSLATE_NOOP("ItemModel", "Amount"), 80, "Amount", "", false,
     "SortByAmount", QT_TRANSLATE_NOOP("TMainForm", "A&mount"), QT_TRANSLATE_NOOP("ListHistory", "Edit Amount"),
     QT_TRANSLATE_NOOP("ListHistory", "Sort by Amount"),
     QT_TRANSLATE_NOOP3("TMainForm", "Amount", "report column heading"), CellAlign::Right, false},
    {Column::Store, Cell::Store, QT_TRANSLATE_NOOP("ItemModel", "Store"), 70, "Store", "", true, "SortByStore",
     QT_TRANSLATE_NOOP("TMainForm", "&Store"), QT_TRANSLATE_NOOP("ListHistory", "Edit Store"),
     QT_TRANSLATE_NOOP("ListHistory", "Sort by Store"),
     QT_TRANSLATE_NOOP3("TMainForm", "Store", "report column heading"), CellAlign::Left, true},
    {Column::Aisle, Cell::Aisle, QT_TRANSLATE_NOOP("ItemModel", "Aisle"), 70, "Aisle", "", true, "SortByAisle",
     QT_TRANSLATE_NOOP("TMainForm", "&Aisle"), QT_TRANSLATE_NOOP("ListHistory", "Edit Aisle"),
     QT_TRANSLATE_NOOP("ListHistory", "Sort by Aisle"),
     QT_TRANSLATE_NOOP3("TMainForm", "Aisle", "report column heading"), CellAlign::Left, true},
    // The report writes the notes on a line of their own under each item, without a heading.
    {Column::Notes, Cell::Notes, QT_TRANSLATE_NOOP("ItemModel", "Notes"), 0, "Notes", "", true, "SortByNotes",
     QT_TRANSLATE_NOOP("TMainForm", "&Notes"), QT_TRANSLATE_NOOP("ListHistory", "Edit Notes"),
     QT_TRANSLATE_NOOP("ListHistory", "Sort by Notes"), {}, CellAlign::Left, true},
};

inline constexpr int kColumnCount = static_cast<int>(std::size(kColumnTable));

namespace columns_detail {
constexpr int countCells()
{
    int n = 0;
    for (const ColumnSpec& c : kColumnTable)
        n += c.cell ? 1 : 0;
    return n;
}
constexpr int countSortEntries()
{
    int n = 0;
    for (const ColumnSpec& c : kColumnTable)
        n += c.sortName ? 1 : 0;
    return n;
}
} // namespace columns_detail

inline constexpr int kCellCount = columns_detail::countCells();
// How many columns have an entry in Items > Sort by.
inline constexpr int kSortEntryCount = columns_detail::countSortEntries();

// Indexes for arrays and for the model's int columns.
constexpr std::size_t cellIndex(Cell c) { return static_cast<std::size_t>(c); }
constexpr int columnIndex(Column c) { return static_cast<int>(c); }
// The column at a model column index (0 to kColumnCount - 1).
constexpr Column columnAt(int index) { return kColumnTable[static_cast<std::size_t>(index)].column; }
constexpr bool isColumnIndex(int index) { return index >= 0 && index < kColumnCount; }

constexpr const ColumnSpec& columnSpec(Column c) { return kColumnTable[static_cast<std::size_t>(c)]; }
constexpr std::optional<Cell> cellOf(Column c) { return columnSpec(c).cell; }
constexpr Column columnOf(Cell cell)
{
    for (const ColumnSpec& c : kColumnTable)
        if (c.cell == cell)
            return c.column;
    return Column::Check;
}
constexpr const ColumnSpec& cellSpec(Cell cell) { return columnSpec(columnOf(cell)); }

namespace columns_detail {
template <class T, int N, class Pick>
constexpr std::array<T, static_cast<std::size_t>(N)> collect(Pick pick)
{
    std::array<T, static_cast<std::size_t>(N)> out{};
    std::size_t k = 0;
    for (const ColumnSpec& c : kColumnTable)
        if (const std::optional<T> value = pick(c))
            out[k++] = *value;
    return out;
}
} // namespace columns_detail

// Every column and every cell, in order, to iterate over.
inline constexpr std::array<Column, static_cast<std::size_t>(kColumnCount)> kColumns =
    columns_detail::collect<Column, kColumnCount>([](const ColumnSpec& c) { return std::optional(c.column); });
inline constexpr std::array<Cell, static_cast<std::size_t>(kCellCount)> kCells =
    columns_detail::collect<Cell, kCellCount>([](const ColumnSpec& c) { return c.cell; });

// The table lists the columns in the order of the enumerations, the cells one column on.
static_assert([] {
    for (std::size_t i = 0; i < std::size(kColumnTable); ++i)
        if (kColumnTable[i].column != static_cast<Column>(i))
            return false;
    for (std::size_t i = 0; i < kCells.size(); ++i)
        if (kCells[i] != static_cast<Cell>(i))
            return false;
    return kColumnTable[0].column == Column::Check && !kColumnTable[0].cell;
}());
