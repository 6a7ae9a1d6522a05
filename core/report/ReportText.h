#pragma once
// The shopping list report as text: the checked rows grouped per run of equal Store
// texts, one item line with a tick-off blank and a notes line per item, and the money
// spent per store. Pure: no widgets, standard library only. Texts are UTF-8.

#include "core/rows/ItemRow.h"
#include "core/money/Money.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A stretch of the report that the view shows in a style of its own.
struct ReportSpan {
    enum class Kind {
        StoreHeading, // "Store: " and the store text: bold and enlarged
        StoreTotal,   // the store's total line: bold
        ColumnHeading, // the column heading line: plain, but the width the printout keeps whole
    };
    std::size_t begin = 0; // byte offsets into ReportText::text, end exclusive
    std::size_t end = 0;
    Kind kind = Kind::StoreHeading;

    bool operator==(const ReportSpan&) const = default;
};

struct ReportText {
    // Every line closed by '\n'; empty when no row is checked.
    std::string text;
    // The styled stretches in text order; none contains a line break of its own making.
    std::vector<ReportSpan> spans;
};

// The words of the report, in the user's language (UTF-8); English unless told otherwise.
// The column headings stand over their columns as the English ones do, a longer word
// pushing the rest of the heading line to the right; "Store: " opens a store's group and
// "Total spent in this store: " stands before its total.
struct ReportWords {
    // The English words: the column headings of the column table (core/rows/Columns.h).
    ReportWords()
    {
        for (const ColumnSpec& c : kColumnTable)
            if (c.cell && c.reportHeading.source)
                headings[cellIndex(*c.cell)] = c.reportHeading.source;
    }
    // The heading over a cell's column; none for a cell the report has no column for.
    std::string& heading(Cell c) { return headings[cellIndex(c)]; }
    const std::string& heading(Cell c) const { return headings[cellIndex(c)]; }

    std::array<std::string, kCellCount> headings;
    std::string storeHeading = "Store: ";
    std::string storeTotal = "Total spent in this store: ";

    bool operator==(const ReportWords&) const = default;
};

// The most characters a cell makes its column wide (before the two blanks every column
// adds). Cells are never cut: a longer one is written whole and pushes the rest of its line
// to the right, on that line only.
inline constexpr std::size_t kReportColumnCap = 255;

// Builds the report from the rows in the order given; sorts nothing. Money text (the
// Price and Amount cells, the totals) is read and written with the given separators.
ReportText BuildReportText(const std::vector<ItemRow>& rows, MoneySeparators seps,
                           const ReportWords& words = ReportWords());

// The same report a piece at a time, so that a long one can go into a view while the
// window keeps painting, and is never held whole twice. The pieces, one after the other,
// are exactly BuildReportText's text; each ends at the end of a line, and its spans count
// from its own start.
class ReportBuilder {
public:
    // Measures the columns (one pass over the rows). The rows must not change while the
    // builder is used.
    ReportBuilder(const std::vector<ItemRow>& rows, MoneySeparators seps, const ReportWords& words = ReportWords());
    ~ReportBuilder();
    ReportBuilder(const ReportBuilder&) = delete;
    ReportBuilder& operator=(const ReportBuilder&) = delete;

    bool done() const;
    // The next lines into `piece` (emptied first, its room used again): at least `bytes`
    // bytes of them, unless the report ends first.
    void next(std::size_t bytes, ReportText& piece);
    // How much of the rows the pieces so far have covered, from 0 to 1.
    double progress() const;

private:
    class Writer;
    const std::vector<ItemRow>& rows_;
    std::size_t at_ = 0; // the next row
    bool groupOpen_ = false;
    std::string_view store_;
    double total_ = 0;
    bool finished_ = false;
    std::unique_ptr<Writer> writer_;
};

// Number of characters (code points) in a UTF-8 text; the report's columns are measured
// in characters, not bytes.
std::size_t Utf8Length(std::string_view text);
