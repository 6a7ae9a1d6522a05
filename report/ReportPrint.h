#pragma once
// Printing the report: the view's text with two empty lines above it and a two-space
// indent on every line, paginated here line by line. The fixed-pitch text is scaled down
// (never up) until the longest line fits the printable width, so every character reaches
// the paper and the columns stay aligned; no line is ever wrapped.

#include <QList>
#include <QString>
#include <QTextLayout>

#include <functional>

class QFont;
class QPrinter;
class QTextBlock;
class QTextDocument;

// Called now and then while pages are drawn: the page being drawn and the number of pages.
using PrintProgress = std::function<void(int page, int pages)>;
// Formats drawn over a block's own (positions counted from the block's start, in order).
using StyledRanges = std::function<QList<QTextLayout::FormatRange>(const QTextBlock&)>;

// Prints `doc` (plain text with char formats and the `styled` ranges over them; `base` is
// its default font) as one job on `printer`, whose document name the caller has set.
// Returns an empty text on success, else why nothing or not everything could be printed.
QString PrintReport(const QTextDocument& doc, const QFont& base, const StyledRanges& styled,
                    QPrinter& printer, const PrintProgress& progress);
