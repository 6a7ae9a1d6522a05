#include "report/ReportView.h"

#include "report/ReportText.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// UTF-16 units of a stretch of UTF-8 text: one per character, two for those beyond the
// Basic Multilingual Plane (four-byte sequences).
qsizetype utf16Length(const std::string& text, std::size_t begin, std::size_t end)
{
    qsizetype n = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80)
            n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

} // namespace

ReportView::ReportView(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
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

void ReportView::setReport(const ReportText& report)
{
    // The whole text goes into a document of its own in one piece, then the few styled
    // stretches get their formats; only then does the view take it, and it lays out no
    // more than the lines on screen.
    auto* doc = new QTextDocument(this);
    doc->setDefaultFont(font());
    doc->setUndoRedoEnabled(false);
    QString text = QString::fromUtf8(report.text.data(), static_cast<qsizetype>(report.text.size()));
    // Every kLinesPerBlock-th line break (and the last one) ends a block; the others become
    // line separators. Positions do not move: both are one character.
    int lines = 0;
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'));
    QChar* chars = text.data();
    for (qsizetype i = 0; i < lastBreak; ++i) {
        if (chars[i] == QLatin1Char('\n') && ++lines % kLinesPerBlock != 0)
            chars[i] = QChar::LineSeparator;
    }
    doc->setPlainText(text);
    text.clear();

    // Store headings stand 8 pixels taller on screen. Held in points, so that a printout
    // (at the printer's resolution) shows them just as much larger.
    QFont headingFont;
    headingFont.setBold(true);
    const qreal dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const qreal basePoints =
        font().pointSizeF() > 0 ? font().pointSizeF() : QFontInfo(font()).pixelSize() * 72.0 / dpi;
    headingFont.setPointSizeF(basePoints + 8 * 72.0 / dpi);
    QTextCharFormat heading;
    heading.setFont(headingFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
    QTextCharFormat total;
    total.setFontWeight(QFont::Bold);

    if (!report.spans.empty()) {
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        std::size_t byte = 0;
        qsizetype pos = 0;
        for (const ReportSpan& span : report.spans) {
            pos += utf16Length(report.text, byte, span.begin);
            const qsizetype end = pos + utf16Length(report.text, span.begin, span.end);
            byte = span.end;
            cursor.setPosition(static_cast<int>(pos));
            cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
            cursor.setCharFormat(span.kind == ReportSpan::Kind::StoreHeading ? heading : total);
            pos = end;
        }
        cursor.endEditBlock();
    }
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setUndoRedoEnabled(true);

    // The view deletes a document of its own when it takes another; the ones made here
    // belong to the view and go when they are replaced.
    QTextDocument* old = document();
    const bool oldIsOurs = old->parent() == this;
    setDocument(doc);
    if (oldIsOurs)
        delete old;

    countLines();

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
