#pragma once
// Reading a printout back (poppler's pdftotext and pdfinfo), and printing the next print to
// a PDF file through the scripted print dialog.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <initializer_list>

struct MainFormFixture;

// The standard output of `tool` run with `args` (empty when it did not finish in 30 s).
QString RunTool(const QString& tool, const QStringList& args);
// Whether pdftotext and pdfinfo are there to read a printout.
bool HavePoppler();

// A word of a PDF with its place in points (origin top left of its page).
struct Word {
    QString text;
    double x = 0, y = 0, height = 0, right = 0;
    int page = 0; // from 0
};
// The words in reading order, page by page.
QList<Word> Words(const QString& pdf);
// The first word with that text (an empty Word when there is none).
Word First(const QList<Word>& words, const QString& text);
bool Near(double actual, double expected, double tolerance);

// A word and the column (from 0, after the two-character indent) it should start in.
struct WordColumn {
    const char* word;
    int column;
};
// The first of the words (each found by its text) that is missing or does not start in
// its column on a default PDF page, with characters `charWidth` wide; empty when all do.
QString MisplacedWord(const QList<Word>& words, std::initializer_list<WordColumn> columns, double charWidth);

// The text laid out as printed, every page.
QString PdfText(const QString& pdf);
// The same, one text a page.
QStringList PdfPages(const QString& pdf);
// The printed lines, blanks at either end trimmed.
QStringList PrintedLines(const QString& pdf);
// The text of the printed line that starts with `start` (blanks aside) and of the
// continuations that follow it, marks and blanks taken out; empty when there is no such line.
QString ContinuedLine(const QStringList& lines, const QString& start, int* continuations);
// The number of pages pdfinfo counts (-1 when it cannot tell).
int PdfPageCount(const QString& pdf);
// The printable area of a PDF page as the printer sets it up, in points.
QRectF PdfPaintRect();

// The next print goes to a PDF file of that name in the working directory; returns its path.
QString PrintToPdf(MainFormFixture& f, const QString& name);
