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

#include <QList>
#include <QPlainTextEdit>
#include <QTextLayout>

#include <memory>

struct ReportText;
struct ReportStyles;

class ReportView final : public QPlainTextEdit {
public:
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

    // The styled stretches within `block` (positions counted from the block's start), drawn
    // over the text's own format.
    QList<QTextLayout::FormatRange> styledRanges(const QTextBlock& block) const;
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

    std::shared_ptr<ReportStyles> styles_;
    // The report being filled in, between beginReport() and endReport().
    struct Filling;
    std::unique_ptr<Filling> filling_;
};
