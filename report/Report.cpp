// The shopping list report in the report view.

#include "app/pt_main.h"

#include "items/ItemModel.h"
#include "report/MoneyLocale.h"
#include "report/ReportText.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void TMainForm::BuildReport()
{
    ReportText report;
    if (Items->size() > 0) {
        report = BuildReportText(Items->rows(), currentMoneySeparators());
    }
    // Filling the view is by far the dearer half; while nobody can see the view it waits
    // for the page to be shown or the report to be printed.
    pendingReport_ = std::move(report);
    reportPending_ = true;
    if (PageControl->currentWidget() == tsReport)
        ShowPendingReport();
    // Without rows the report is empty but still counts as stale.
    if (Items->size() > 0)
        ReportStale = false;
}

void TMainForm::ShowPendingReport()
{
    if (!reportPending_)
        return;
    reportPending_ = false;
    const ReportText report = std::move(pendingReport_);
    pendingReport_ = {};
    ShowReport(report);
}

void TMainForm::ShowReport(const ReportText& report)
{
    // The report is assembled in a document of its own, with no view attached (so nothing
    // is laid out line by line), and handed to the view in one go.
    auto* doc = new QTextDocument(rpt);
    doc->setDefaultFont(rpt->font());
    // No undo history for the build itself (it would hold a copy of every line); the
    // user's own edits afterwards can be undone.
    doc->setUndoRedoEnabled(false);

    QTextCharFormat plain;
    // Store headings stand 8 pixels taller on screen. Held in points, so that a printout
    // (at the printer's resolution) shows them just as much larger.
    QFont headingFont;
    headingFont.setBold(true);
    const qreal dpi = rpt->logicalDpiY() > 0 ? rpt->logicalDpiY() : 96;
    const qreal basePoints = rpt->font().pointSizeF() > 0 ? rpt->font().pointSizeF()
                                                          : QFontInfo(rpt->font()).pixelSize() * 72.0 / dpi;
    headingFont.setPointSizeF(basePoints + 8 * 72.0 / dpi);
    QTextCharFormat heading;
    heading.setFont(headingFont, QTextCharFormat::FontPropertiesSpecifiedOnly);
    QTextCharFormat total;
    total.setFontWeight(QFont::Bold);

    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    const std::string& text = report.text;
    std::size_t pos = 0;
    auto insert = [&](std::size_t end, const QTextCharFormat& format) {
        if (end > pos)
            cursor.insertText(QString::fromUtf8(text.data() + pos, static_cast<qsizetype>(end - pos)), format);
        pos = end;
    };
    for (const ReportSpan& span : report.spans) {
        insert(span.begin, plain);
        insert(span.end, span.kind == ReportSpan::Kind::StoreHeading ? heading : total);
    }
    insert(text.size(), plain);
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);

    // The view deletes a document of its own when it takes another; the ones made here
    // belong to rpt and go when they are replaced.
    QTextDocument* old = rpt->document();
    const bool oldIsOurs = old->parent() == rpt;
    rpt->setDocument(doc);
    if (oldIsOurs)
        delete old;

    // The caret at the very start, and the view showing the top left of the report.
    QTextCursor start(doc);
    rpt->setTextCursor(start);
    rpt->setCurrentCharFormat(plain);
    rpt->verticalScrollBar()->setValue(0);
    rpt->horizontalScrollBar()->setValue(0);
}
