#include "gui/ReportView.h"

#include "core/report/ReportText.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

// The headings and totals of the report in the view: stretches of document positions, in
// order, and their two formats. Shared with the document's layout, which may outlive the
// view's members while both are torn down.
struct ReportStyles {
    struct Stretch {
        int begin = 0;
        int end = 0; // exclusive
        ReportSpan::Kind kind = ReportSpan::Kind::StoreHeading;
    };
    std::vector<Stretch> stretches;
    QTextCharFormat heading;
    QTextCharFormat total;
    QTextCharFormat columns;

    const QTextCharFormat& formatOf(ReportSpan::Kind kind) const
    {
        switch (kind) {
        case ReportSpan::Kind::StoreHeading: return heading;
        case ReportSpan::Kind::StoreTotal: return total;
        case ReportSpan::Kind::ColumnHeading: return columns;
        }
        return total;
    }

    QList<QTextLayout::FormatRange> within(int begin, int end) const
    {
        QList<QTextLayout::FormatRange> out;
        auto it = std::lower_bound(stretches.begin(), stretches.end(), begin,
                                   [](const Stretch& s, int pos) { return s.end <= pos; });
        for (; it != stretches.end() && it->begin < end; ++it) {
            const int from = std::max(it->begin, begin);
            const int to = std::min(it->end, end);
            if (to > from)
                out.push_back({from - begin, to - from, formatOf(it->kind)});
        }
        return out;
    }

    // The user changed the text at `from`: `removed` characters went, `added` came.
    void follow(int from, int removed, int added)
    {
        // Format changes come as the same number of characters removed and added; nothing
        // moves then (nor when typed text replaces as many characters).
        if (removed == added)
            return;
        const int delta = added - removed;
        auto map = [&](int pos, bool isEnd) {
            if (pos < from || (isEnd && pos == from))
                return pos;
            if (pos >= from + removed)
                return pos + delta;
            return isEnd ? from : from + added;
        };
        std::vector<Stretch> kept;
        kept.reserve(stretches.size());
        for (const Stretch& s : stretches) {
            // Text typed at the start of a stretch takes its style, as typed text takes the
            // style of the character before it.
            const int begin = s.begin == from ? s.begin : map(s.begin, false);
            const int end = map(s.end, true);
            if (end > begin)
                kept.push_back({begin, end, s.kind});
        }
        stretches = std::move(kept);
    }
};

namespace {

constexpr int kStyled = 1; // a block's user state once its layout has the styles

// Gives each block its styles just before it is laid out or drawn.
class ReportLayout final : public QPlainTextDocumentLayout {
public:
    ReportLayout(QTextDocument* doc, std::shared_ptr<const ReportStyles> styles)
        : QPlainTextDocumentLayout(doc), styles_(std::move(styles))
    {
    }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        if (block.isValid() && block.userState() != kStyled) {
            QTextBlock b = block;
            b.setUserState(kStyled);
            b.layout()->setFormats(styles_->within(b.position(), b.position() + b.length()));
            // New formats mark the block changed; settle that here (the block is laid out
            // anew), so that it is not reported along with the user's next edit.
            document()->markContentsDirty(b.position(), b.length());
        }
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

private:
    std::shared_ptr<const ReportStyles> styles_;
};

} // namespace

ReportView::ReportView(QWidget* parent) : QPlainTextEdit(parent), styles_(std::make_shared<ReportStyles>())
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    watchLines(document());
}

ReportView::~ReportView() = default;

void ReportView::watchLines(QTextDocument* doc)
{
    lines_ = LineIndex{};
    connect(doc, &QTextDocument::contentsChange, this, [this] {
        lines_.counted = false;
        lines_.block = -1;
    });
}

const ReportView::LineIndex& ReportView::countedLines() const
{
    if (lines_.counted)
        return lines_;
    const QTextDocument* doc = document();
    lines_.firstLine.clear();
    lines_.firstLine.reserve(static_cast<std::size_t>(doc->blockCount()) + 1);
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        lines_.firstLine.push_back(lines);
        lines += static_cast<int>(b.text().count(QChar::LineSeparator)) + 1;
    }
    // The empty text after the last line break is no line of its own.
    if (doc->lastBlock().length() <= 1)
        --lines;
    lines_.firstLine.push_back(std::max(lines, 0));
    lines_.counted = true;
    lines_.block = -1;
    return lines_;
}

void ReportView::readBlockOfLine(int line, int& within) const
{
    const LineIndex& index = countedLines();
    const auto next = std::upper_bound(index.firstLine.begin(), index.firstLine.end() - 1, line);
    const int number = static_cast<int>(next - index.firstLine.begin()) - 1;
    if (lines_.block != number) {
        const QTextBlock b = document()->findBlockByNumber(number);
        lines_.block = number;
        lines_.blockPosition = b.position();
        lines_.text = b.text();
        lines_.starts.clear();
        lines_.starts.push_back(0);
        for (qsizetype i = lines_.text.indexOf(QChar::LineSeparator); i >= 0;
             i = lines_.text.indexOf(QChar::LineSeparator, i + 1))
            lines_.starts.push_back(static_cast<int>(i) + 1);
        lines_.starts.push_back(static_cast<int>(lines_.text.size()) + 1);
    }
    within = line - index.firstLine[static_cast<std::size_t>(number)];
}

int ReportView::lineCount() const { return countedLines().firstLine.back(); }

QString ReportView::lineText(int line) const
{
    int k = 0;
    readBlockOfLine(line, k);
    const auto from = static_cast<std::size_t>(k);
    return lines_.text.mid(lines_.starts[from], lines_.starts[from + 1] - 1 - lines_.starts[from]);
}

QList<QTextLayout::FormatRange> ReportView::lineStyles(int line) const
{
    int k = 0;
    readBlockOfLine(line, k);
    const auto from = static_cast<std::size_t>(k);
    const int begin = lines_.blockPosition + lines_.starts[from];
    return styles_->within(begin, lines_.blockPosition + lines_.starts[from + 1] - 1);
}

std::pair<int, int> ReportView::lineColumnOf(int position) const
{
    const QTextBlock b = document()->findBlock(position);
    const LineIndex& index = countedLines();
    const int first = index.firstLine[static_cast<std::size_t>(b.blockNumber())];
    int within = 0;
    readBlockOfLine(first, within);
    const int offset = position - b.position();
    const auto at = std::upper_bound(lines_.starts.begin(), lines_.starts.end() - 1, offset) - 1;
    return {first + static_cast<int>(at - lines_.starts.begin()), offset - *at};
}

ReportSelection ReportView::selection() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    const auto [firstLine, firstColumn] = lineColumnOf(cursor.selectionStart());
    const auto [lastLine, endColumn] = lineColumnOf(cursor.selectionEnd());
    return {firstLine, firstColumn, lastLine, endColumn};
}

QTextCharFormat ReportView::shownFormat(int position) const
{
    QTextCursor cursor(document());
    cursor.setPosition(position + 1);
    QTextCharFormat format = cursor.charFormat();
    for (const QTextLayout::FormatRange& r : styles_->within(position, position + 1))
        format.merge(r.format);
    return format;
}

bool ReportView::event(QEvent* event)
{
    // Ctrl+A belongs to the Items menu's Select All on both pages; left unclaimed here it
    // reaches the window's shortcut.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return false;
    }
    return QPlainTextEdit::event(event);
}

void ReportView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// The report being filled in.
struct ReportView::Filling {
    QTextDocument* doc = nullptr;
    QTextCursor cursor;
    QStringDecoder decoder{QStringDecoder::Utf8};
    QString chars; // one piece as UTF-16, its room used again
    int lines = 0;    // line breaks so far
    int position = 0; // characters so far
};

void ReportView::setReport(const ReportText& report)
{
    beginReport();
    appendReport(report, true);
    endReport();
}

void ReportView::beginReport()
{
    filling_.reset();
    // A new document, shown at once and filled where it is: the old report goes before
    // the new one grows, and the view lays out no more than the lines it shows (a
    // document taken whole would have every block given a layout of its own).
    auto* doc = new QTextDocument(this);
    doc->setDefaultFont(font());
    doc->setUndoRedoEnabled(false);
    // Store headings stand 8 pixels taller on screen. Held in points, so that a printout
    // (at the printer's resolution) shows them just as much larger.
    auto styles = std::make_shared<ReportStyles>();
    QFont headingFont;
    headingFont.setBold(true);
    const qreal dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const qreal basePoints =
        font().pointSizeF() > 0 ? font().pointSizeF() : QFontInfo(font()).pixelSize() * 72.0 / dpi;
    headingFont.setPointSizeF(basePoints + 8 * 72.0 / dpi);
    styles->heading.setFont(headingFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
    styles->total.setFontWeight(QFont::Bold);
    styles->columns.setProperty(kColumnHeadingProperty, true);
    styles_ = styles;
    doc->setDocumentLayout(new ReportLayout(doc, styles));

    // The view deletes a document of its own when it takes another; the ones made here
    // belong to the view and go when they are replaced.
    QTextDocument* old = document();
    const bool oldIsOurs = old->parent() == this;
    setDocument(doc);
    if (oldIsOurs)
        delete old;
    watchLines(doc);

    // While the text goes in, the layout keeps its news to itself: the view would otherwise
    // lay out the last lines again after every piece, to size its scroll bar.
    doc->documentLayout()->blockSignals(true);
    auto f = std::make_unique<Filling>();
    f->doc = doc;
    f->cursor = QTextCursor(doc);
    filling_ = std::move(f);
}

void ReportView::appendReport(const ReportText& piece, bool last)
{
    if (!filling_)
        beginReport();
    Filling& f = *filling_;
    // Every kLinesPerBlock-th line break (and the report's last one) ends a block; the
    // others become line separators. Both are one character, so positions match the
    // text's.
    const std::string& text = piece.text;
    QString& chars = f.chars;
    chars.resize(f.decoder.requiredSpace(static_cast<qsizetype>(text.size())));
    const QChar* const written =
        f.decoder.appendToBuffer(chars.data(), QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    chars.truncate(written - chars.data());
    QChar* c = chars.data();
    const qsizetype size = chars.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (c[i] != QLatin1Char('\n'))
            continue;
        ++f.lines;
        if (f.lines % kLinesPerBlock != 0 && !(last && i == size - 1))
            c[i] = QChar::LineSeparator;
    }

    // Byte offsets become character positions (UTF-16 units: two beyond the BMP).
    std::size_t byte = 0;
    int pos = f.position;
    auto advance = [&](std::size_t to) {
        for (; byte < to; ++byte) {
            const auto u = static_cast<unsigned char>(text[byte]);
            if ((u & 0xC0) != 0x80)
                pos += u >= 0xF0 ? 2 : 1;
        }
        return pos;
    };
    for (const ReportSpan& span : piece.spans) {
        const int begin = advance(span.begin);
        const int end = advance(span.end);
        styles_->stretches.push_back({begin, end, span.kind});
    }

    // The block the text is added to may have been drawn already: it gets its styles
    // again.
    QTextBlock grown = f.doc->lastBlock();
    // In an edit block the cursor does not lay out the block it ends in after every piece.
    f.cursor.beginEditBlock();
    f.cursor.insertText(chars);
    f.cursor.endEditBlock();
    grown.setUserState(-1);
    f.position += static_cast<int>(size);
}

void ReportView::endReport()
{
    if (!filling_)
        beginReport();
    const std::unique_ptr<Filling> f = std::move(filling_);
    QTextDocument* doc = f->doc;
    doc->setUndoRedoEnabled(true);
    // The styles follow what the user types.
    connect(doc, &QTextDocument::contentsChange, this, [this, doc](int from, int removed, int added) {
        styles_->follow(from, removed, added);
        // The changed blocks get their styles again before they are next drawn.
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= from + added; b = b.next())
            b.setUserState(-1);
    });

    // Each block's true number of lines, so that the scroll bar spans the whole report
    // before any of it is laid out: kLinesPerBlock each, the rest in the last block of
    // text, and one for the empty text after the last line break.
    int remaining = f->lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int count = remaining > 0 ? std::min(remaining, kLinesPerBlock) : 1;
        remaining -= std::min(remaining, kLinesPerBlock);
        if (block.lineCount() != count)
            block.setLineCount(count);
    }
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    layout->blockSignals(false);
    emit layout->documentSizeChanged(layout->documentSize());
    viewport()->update();

    // The caret at the very start, and the view showing the top left of the report.
    setTextCursor(QTextCursor(doc));
    setCurrentCharFormat(QTextCharFormat());
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    // A new width makes the view forget every block's layout, and with it the line counts.
    QPlainTextEdit::resizeEvent(event);
    if (event->oldSize().width() != event->size().width())
        countLines();
}

void ReportView::countLines()
{
    QTextDocument* doc = document();
    bool changed = false;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible() || (block.layout() && block.layout()->lineCount() > 0))
            continue;
        const int lines = static_cast<int>(block.text().count(QChar::LineSeparator)) + 1;
        if (block.lineCount() != lines) {
            block.setLineCount(lines);
            changed = true;
        }
    }
    if (changed) {
        QAbstractTextDocumentLayout* layout = doc->documentLayout();
        emit layout->documentSizeChanged(layout->documentSize());
    }
}
