#pragma once
// The report view: a plain text view in a fixed-pitch font that lays out only the lines it
// shows, so a report of any length appears at once. Store headings are bold and larger, the
// store totals bold; the user may type into it.
//
// A report's lines are held in blocks of up to kLinesPerBlock lines, joined by line
// separators (U+2028): the text document's cost grows with its number of blocks, while the
// view lays out a block only when it comes into sight. The text reads the same (line
// separators read as line breaks in toPlainText()); a line break the user types starts a
// block of its own. The headings' and totals' styles are kept beside the text and given to
// a block when it is laid out; they follow the user's edits.
//
// Printing reads the view line by line through ReportLines, whatever the blocks hold.

#include "gui/ReportLines.h"

#include <QList>
#include <QPlainTextEdit>
#include <QTextLayout>

#include <memory>
#include <utility>
#include <vector>

struct ReportText;
struct ReportStyles;

class ReportView final : public QPlainTextEdit, public ReportLines {
public:
    // Blocks of 32 lines earn their place: a block per line showed the report of 100,000
    // checked rows in 414 ms instead of 53 ms, and made the first switch at 1,000,000 rows
    // take 9.0 s instead of 0.8 s (bench_report).
    static constexpr int kLinesPerBlock = 32;

    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;
    ReportView(const ReportView&) = delete;
    ReportView& operator=(const ReportView&) = delete;

    // Replaces the whole text with `report`, headings and totals styled, the caret at the
    // very start and the top left of the report in view. The user's edits can be undone;
    // the build itself cannot.
    void setReport(const ReportText& report);

    // The same in pieces (see ReportBuilder): beginReport() empties the view at once, so that
    // the old report is gone before the new one grows; each appendReport() adds whole lines,
    // the last piece saying so; endReport() puts the caret at the start and lets the user's
    // edits be undone. The text is held once, in the view's document.
    void beginReport();
    void appendReport(const ReportText& piece, bool last);
    void endReport();

    // The text line by line, with the styles drawn over it and the selection (ReportLines).
    int lineCount() const override;
    QString lineText(int line) const override;
    QList<QTextLayout::FormatRange> lineStyles(int line) const override;
    ReportSelection selection() const override;

    // The format the character at `position` is shown in.
    QTextCharFormat shownFormat(int position) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Gives every block that is not laid out yet its true number of lines, so that the
    // scroll bar spans the whole report from the start.
    void countLines();
    // The document changed: the line index is counted again when next needed.
    void watchLines(QTextDocument* doc);

    // Where the lines stand in the document's blocks, counted when first asked for after a
    // change, and the block read last, split into its lines (printing reads them in order).
    struct LineIndex {
        bool counted = false;
        std::vector<int> firstLine; // of each block, then the number of lines
        int block = -1;
        int blockPosition = 0;
        QString text;
        std::vector<int> starts; // of the block's lines in `text`, then text.size() + 1
    };
    const LineIndex& countedLines() const;
    // Reads block `number` into the index; `line` becomes its line within the block.
    void readBlockOfLine(int line, int& within) const;
    // The line and column of a document position.
    std::pair<int, int> lineColumnOf(int position) const;

    std::shared_ptr<ReportStyles> styles_;
    mutable LineIndex lines_;
    // The report being filled in, between beginReport() and endReport().
    struct Filling;
    std::unique_ptr<Filling> filling_;
};
