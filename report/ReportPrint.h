#pragma once
// Printing the report: the view's text with two empty lines above it and a two-space
// indent on every line, paginated here line by line. The fixed-pitch text is scaled down
// (never up) until the longest line fits the printable width, so every character reaches
// the paper and the columns stay aligned; no line is ever wrapped.

#include <QString>

#include <functional>

class QFont;
class QPrinter;
class QTextDocument;

// Called now and then while pages are drawn: the page being drawn and the number of pages.
using PrintProgress = std::function<void(int page, int pages)>;

// Prints `doc` (plain text with char formats; `base` is its default font) as one job on
// `printer`, whose document name the caller has set. Returns an empty text on success,
// else why nothing or not everything could be printed.
QString PrintReport(const QTextDocument& doc, const QFont& base, QPrinter& printer,
                    const PrintProgress& progress);
