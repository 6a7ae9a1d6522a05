/*
 * Stands in for the user at the program's dialogs: each call is recorded, then answered from the
 * head of that dialog's own queue, so nothing waits for input. An empty queue puts an entry in
 * `unexpected` and gives a declining answer, which lets the program run on until the test looks at
 * that list. The print dialog draws on a second queue and a callback to set up the printer.
 */
#include "ScriptedDialogs.h"

#include <QPageRanges>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>

platform::MsgResult ScriptedDialogs::messageBox(QWidget*, const QString& text, const QString& caption,
                                                platform::MsgButtons buttons, platform::MsgIcon icon)
{
    asked.push_back({text, caption, buttons, icon});
    // Runs before the queue is looked at, so the callback can still add the answer to this very
    // message.
    if (onMessage)
        onMessage(asked.back());
    if (buttons == platform::MsgButtons::Ok)
        return platform::MsgResult::Ok;
    if (answers.isEmpty()) {
        unexpected.push_back(text);
        return platform::MsgResult::No;
    }
    return answers.takeFirst();
}

bool ScriptedDialogs::openFileName(QWidget*, const QString& initialName, QString& chosen)
{
    openInitialNames.push_back(initialName);
    if (openAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("open dialog"));
        return false;
    }
    const QString answer = openAnswers.takeFirst();
    // Only a null string cancels, and `chosen` then keeps its value; an empty but non-null one is
    // handed on as a name.
    if (answer.isNull())
        return false;
    chosen = answer;
    return true;
}

bool ScriptedDialogs::saveFileName(QWidget*, QString& chosen)
{
    ++saveDialogs;
    if (saveAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("save dialog"));
        return false;
    }
    const QString answer = saveAnswers.takeFirst();
    if (answer.isNull())
        return false;
    chosen = answer;
    return true;
}

bool ScriptedDialogs::printDialog(QWidget*, QPrinter& printer, bool offerSelection)
{
    ++printerDialogs;
    selectionOffered.push_back(offerSelection);
    if (printerAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("print dialog"));
        return false;
    }
    const bool ok = printerAnswers.takeFirst();
    // A refused dialog takes no choices: with answers {false, true} and one PrintChoices, the
    // second dialog gets it.
    if (ok && !printChoices.isEmpty()) {
        const PrintChoices c = printChoices.takeFirst();
        if (!c.pdf.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(c.pdf);
        }
        // The first of all pages, page range and selection that is set wins. The ranges are
        // cleared because the printer may still carry some from before.
        if (c.allPages) {
            printer.setPrintRange(QPrinter::AllPages);
            printer.setPageRanges(QPageRanges());
        } else if (c.fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            // With toPage left at 0, fromPage 3 gives 3 to 3, a single page.
            printer.setFromTo(c.fromPage, std::max(c.fromPage, c.toPage));
        } else if (c.selection) {
            if (offerSelection) {
                printer.setPrintRange(QPrinter::Selection);
                printer.setPageRanges(QPageRanges());
            } else {
                unexpected.push_back(QStringLiteral("Selection, which the print dialog did not offer"));
            }
        }
        if (c.copies > 0)
            printer.setCopyCount(c.copies);
        // Tests whether a choice was made, not its value: false switches collating off, unset
        // leaves the printer alone.
        if (c.collate)
            printer.setCollateCopies(*c.collate);
        if (c.reverse)
            printer.setPageOrder(*c.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    }
    // Comes last, so an output file set here overrides the one from the choices.
    if (ok && onPrinterSetup)
        onPrinterSetup(printer);
    return ok;
}

void ScriptedDialogs::printPreview(QWidget* owner, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                                   const std::function<bool(QWidget*)>& print)
{
    // The pages as a print preview makes them, through its own paint engine.
    {
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                         [&paint](QPrinter* p) { paint(*p); });
        // Paints at once, through the connection above, so the page count can be read right after.
        // The widget is gone before a print starts below.
        preview.updatePreview();
        previewPages.push_back(preview.pageCount());
    }
    if (previewAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("print preview"));
        return;
    }
    if (previewAnswers.takeFirst())
        print(owner);
}

std::optional<std::vector<platform::MergeChoice>> ScriptedDialogs::resolveMergeConflicts(
    QWidget*, const QString& listName, const std::vector<platform::MergeConflict>& conflicts)
{
    mergeListNames.push_back(listName);
    mergeConflicts.push_back(conflicts);
    if (mergeAnswers.isEmpty()) {
        unexpected.push_back(QStringLiteral("merge dialog"));
        return std::nullopt;
    }
    std::optional<std::vector<platform::MergeChoice>> answer = mergeAnswers.takeFirst();
    // One choice for three conflicts gets two KeepBoth added; surplus choices are cut off. Cancel
    // passes through as no value.
    if (answer)
        answer->resize(conflicts.size(), platform::MergeChoice::KeepBoth);
    return answer;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const AskedMessage& m : asked)
        out.push_back(m.text);
    return out;
}
