// Copy and paste of rows: the selected rows go to the clipboard as lines of tab-separated
// cells, as spreadsheets exchange tables, and such lines come back as new rows.

#include "gui/pt_main.h"

#include "core/rows/CellText.h"
#include "core/rows/ItemModel.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Text.h"
#include "core/money/Money.h"
#include "core/money/MoneyLocale.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kStatusMs = 5000;

// The lines of a text: CR LF, LF or CR ends one; a last line without a line break counts.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string_view> cellsOf(std::string_view line)
{
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return cells;
        start = tab + 1;
    }
}

// A line of nothing but blanks and tabs (an empty row of a spreadsheet) is no row.
bool isBlankLine(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// A line of column names: each of its first cells, one per cell column, is the caption of
// its column (core/rows/Columns.h), in English or as the header shows it, in any case.
// Further cells are not looked at.
bool isHeaderLine(const std::vector<std::string_view>& cells, const ItemModel& model)
{
    for (const Cell c : kCells) {
        if (cellIndex(c) >= cells.size())
            break;
        const int column = columnIndex(columnOf(c));
        const QString cell = toQString(cells[cellIndex(c)]).trimmed();
        const QString shown = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        if (cell.compare(ItemModel::englishCaption(column), Qt::CaseInsensitive) != 0 &&
            cell.compare(shown, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// The rows made of tab-separated lines, and the prices among them that could not be read.
struct PastedRows {
    std::vector<ItemRow> rows;
    int unreadPrices = 0;
    std::string firstUnreadPrice;
};

PastedRows rowsOfLines(const std::vector<std::string_view>& lines, MoneySeparators seps,
                       NameList::Batch& stores, NameList::Batch& aisles)
{
    PastedRows out;
    out.rows.reserve(lines.size());
    // A table of many thousand lines is read with the window painting in between.
    platform::LongWork work;
    for (const std::string_view line : lines) {
        work.pump();
        // Cells in column order; missing ones are empty, further ones are dropped.
        const std::vector<std::string_view> cells = cellsOf(line);
        std::array<std::string, kCellCount> texts;
        for (std::size_t c = 0; c < texts.size() && c < cells.size(); ++c)
            texts[c] = CleanCellText(cells[c]);
        // The amount is always the row's own, from its quantity and price; a price is
        // read as one typed in the item dialog is.
        RowAmount amount =
            ComputeRowAmountLeniently(texts[cellIndex(Cell::Qty)], texts[cellIndex(Cell::Price)], seps);
        if (amount.priceRejected && out.unreadPrices++ == 0)
            out.firstUnreadPrice = texts[cellIndex(Cell::Price)];
        texts[cellIndex(Cell::Price)] = std::move(amount.price);
        texts[cellIndex(Cell::Amount)] = std::move(amount.amount);
        stores.add(texts[cellIndex(Cell::Store)]);
        aisles.add(texts[cellIndex(Cell::Aisle)]);
        // Checked, as a new item is.
        ItemRow::Cells views;
        std::copy(texts.begin(), texts.end(), views.begin());
        out.rows.emplace_back(true, false, views);
    }
    return out;
}

} // namespace

void TMainForm::CopyRowsExecute()
{
    const std::vector<int> selected = SelectedRows();
    if (selected.empty())
        return;
    // Cells hold no tab and no line break (core/rows/CellText.h), so the cells need no
    // quoting: a tab between two cells, a line break after each row, as a spreadsheet
    // reads a table. A row put in from elsewhere all the same is cleaned as the list
    // writer cleans it.
    std::string text;
    for (const int r : selected) {
        const ItemRow& row = Items->row(r);
        for (const Cell c : kCells) {
            if (c != kCells.front())
                text += '\t';
            const std::string_view cell = row.cell(c);
            if (IsCleanCellText(cell))
                text += cell;
            else
                text += CleanCellText(cell);
        }
        text += '\n';
    }
    QGuiApplication::clipboard()->setText(toQString(text));
}

void TMainForm::PasteRowsExecute()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    // No text at all: the entry is greyed (it is asked about only as a menu opens), and the
    // paste does nothing.
    if (!mime || !mime->hasText()) {
        PasteRows->setEnabled(false);
        return;
    }
    const std::string text = toUtf8(mime->text());
    // A row is a line with a tab in it. A line without one (a title, a stray word) is no
    // row: pasted, it would become an item of a quantity alone.
    std::vector<std::string_view> lines;
    int linesWithoutTab = 0;
    for (const std::string_view line : linesOf(text)) {
        if (isBlankLine(line))
            continue;
        if (line.find('\t') == std::string_view::npos)
            ++linesWithoutTab;
        else
            lines.push_back(line);
    }
    if (!lines.empty() && isHeaderLine(cellsOf(lines.front()), *Items))
        lines.erase(lines.begin());
    if (lines.empty()) {
        ShowStatusAtOnce(tr("Nothing to paste: the clipboard holds no rows (lines of cells separated by tabs)."),
                         kStatusMs);
        return;
    }
    if (linesWithoutTab > 0)
        ShowStatusAtOnce(linesWithoutTab == 1
                       ? tr("1 line without a tab was not pasted.")
                       : tr("%n lines without a tab were not pasted.", nullptr, linesWithoutTab),
                   kStatusMs);
    if (!pnlSearch->isHidden())
        CloseQuickSearch();

    const MoneySeparators seps = currentMoneySeparators();
    PastedRows pasted;
    {
        const platform::WaitCursor wait;
        NameList::Batch stores(StoreList);
        NameList::Batch aisles(AisleList);
        pasted = rowsOfLines(lines, seps, stores, aisles);
        stores.finish();
        aisles.finish();
    }
    std::vector<ItemRow>& rows = pasted.rows;

    // After the selected rows, or at the end.
    const std::vector<int> selected = SelectedRows();
    const int at = selected.empty() ? Items->size() : selected.back() + 1;
    const int count = static_cast<int>(rows.size());
    document_.insertRows(at, std::move(rows));
    List->setFocus(Qt::OtherFocusReason);
    SelectRows(at, count);

    // One message for the paste, however many prices it could not read.
    const int unreadPrices = pasted.unreadPrices;
    if (unreadPrices > 0) {
        const QString first = toQString(pasted.firstUnreadPrice);
        const QString zero = toQString(FormatMoney(0, seps));
        dialogs().showMessage(
            this, unreadPrices == 1
                      ? tr("1 pasted price could not be read: '%1'.\nIt is set to %2.").arg(first, zero)
                      : tr("%n pasted prices could not be read (the first: '%1').\nThey are set to %2.",
                           nullptr, unreadPrices)
                            .arg(first, zero));
    }
}
