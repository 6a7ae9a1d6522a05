#pragma once
// Printing the report: the lines that ReportLines gives, with two empty lines above them and
// a two-space indent on every line, paginated here.
//
// The fixed-pitch text is scaled down (never up) only as far as the widest column heading
// needs to fit the page, and never below a readable size (70 % of the report's, and 5
// points at the least); a line still wider than the page continues on the next printed
// lines, indented to its own first column and marked "↪", so that every character reaches
// the paper and every other line keeps its columns.
//
// The choices of the print dialog left on the printer are honoured: the pages (or the
// selection), the page order, and the copies, collated or not, where the printer does not
// make them itself. A PDF file is written beside its target and renamed over it only when
// complete, so a failed print leaves no partial file.

#include <QString>

#include <functional>

class QFont;
class QPrinter;
class ReportLines;

// Called before each page is drawn: the page (counted in the order drawn) and how many; and
// now and then while the lines are laid out on pages, with 0 for both, so that the window
// can paint.
using PrintProgress = std::function<void(int page, int pages)>;

// Prints `report` (in its `base` font) as one job on `printer`, whose document name the
// caller has set. Returns an empty text on success, else what went wrong, for the user.
QString PrintReport(const ReportLines& report, const QFont& base, QPrinter& printer,
                    const PrintProgress& progress);

// Draws on `printer` the pages that PrintReport would print, in the same order: what a print
// preview shows. Writes no file.
void PreviewReport(const ReportLines& report, const QFont& base, QPrinter& printer);

// The text printed before a line's continuation.
inline constexpr char16_t kContinuationMark = u'\u21AA';
