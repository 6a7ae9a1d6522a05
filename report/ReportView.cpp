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

#include <algorithm>
#include <string>
#include <vector>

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
    // The text goes into a document of its own, stretch by stretch with its format, before
    // any layout is attached; only then does the view take it, and it lays out no more than
    // the lines on screen.
    auto* doc = new QTextDocument(this);
    doc->setDefaultFont(font());
    doc->setUndoRedoEnabled(false);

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
    const QTextCharFormat plain;

    // Every kLinesPerBlock-th line break (and the last one) ends a block; the others become
    // line separators. Both are one character, so positions match the text's.
    const std::string& text = report.text;
    const auto totalLines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::vector<int> blockEnds; // the line number that ends each block, counted from 1
    blockEnds.reserve(static_cast<std::size_t>(totalLines / kLinesPerBlock) + 2);
    int lines = 0;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    QString piece;
    std::size_t pos = 0;
    auto insert = [&](std::size_t end, const QTextCharFormat& format) {
        if (end <= pos)
            return;
        piece = QString::fromUtf8(text.data() + pos, static_cast<qsizetype>(end - pos));
        QChar* chars = piece.data();
        for (qsizetype i = 0; i < piece.size(); ++i) {
            if (chars[i] != QLatin1Char('\n'))
                continue;
            ++lines;
            if (lines % kLinesPerBlock != 0 && lines != totalLines)
                chars[i] = QChar::LineSeparator;
            else
                blockEnds.push_back(lines);
        }
        cursor.insertText(piece, format);
        pos = end;
    };
    for (const ReportSpan& span : report.spans) {
        insert(span.begin, plain);
        insert(span.end, span.kind == ReportSpan::Kind::StoreHeading ? heading : total);
    }
    insert(text.size(), plain);
    cursor.endEditBlock();
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setUndoRedoEnabled(true);

    // The view deletes a document of its own when it takes another; the ones made here
    // belong to the view and go when they are replaced.
    QTextDocument* old = document();
    const bool oldIsOurs = old->parent() == this;
    setDocument(doc);
    if (oldIsOurs)
        delete old;

    // Each block's true number of lines, so that the scroll bar spans the whole report
    // before any of it is laid out (the text after the last line break is one line).
    std::size_t b = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++b) {
        const int count = b < blockEnds.size() ? blockEnds[b] - (b > 0 ? blockEnds[b - 1] : 0) : 1;
        if (block.lineCount() != count)
            block.setLineCount(count);
    }
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());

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
