/*
 * Reads a printed PDF back by running poppler's tools and parsing their standard output. Words,
 * PdfText and PdfPageCount each start a tool anew, while the other readers work on text or words
 * already read. A tool that does not finish gives empty text, which ends up as no words, no pages
 * or a count of -1. PrintToPdf only prepares the scripted dialog; the caller still has to start
 * the print.
 */
#include "Printout.h"

#include "MainFormFixture.h"
#include "TestSystem.h"
#include "gui/ReportPrint.h"

#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

#include <cmath>

QString RunTool(const QString& tool, const QStringList& args)
{
    const testsystem::ToolRun run = testsystem::runHostTool(tool, args, 30000);
    // The exit code is not looked at: a tool that ended with an error still hands over what it
    // wrote.
    return run.finished ? QString::fromUtf8(run.out) : QString();
}

bool HavePoppler()
{
    return testsystem::haveHostTool(QStringLiteral("pdftotext")) && testsystem::haveHostTool(QStringLiteral("pdfinfo"));
}

QList<Word> Words(const QString& pdf)
{
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> out;
    const QString xml = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Each page tag raises this before its words come, so the first page gets 0.
    int page = -1;
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Both groups are null only for a page tag; a word always has its xMin.
        if (m.captured(5).isNull() && m.captured(1).isNull()) {
            ++page;
            continue;
        }
        Word w;
        w.text = m.captured(5);
        w.x = m.captured(1).toDouble();
        w.y = m.captured(2).toDouble();
        w.right = m.captured(3).toDouble();
        w.height = m.captured(4).toDouble() - w.y;
        w.page = page;
        out.push_back(w);
    }
    return out;
}

Word First(const QList<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return w;
    return {};
}

bool Near(double actual, double expected, double tolerance) { return std::abs(actual - expected) <= tolerance; }

QString MisplacedWord(const QList<Word>& words, std::initializer_list<WordColumn> columns, double charWidth)
{
    const double left = PdfPaintRect().left();
    for (const WordColumn& c : columns) {
        const Word word = First(words, QString::fromLatin1(c.word));
        // With charWidth 6, column 10 is expected at left + 72, give or take 1.5 points.
        if (word.text.isEmpty() || !Near(word.x, left + (2 + c.column) * charWidth, charWidth / 4))
            return QString::fromLatin1(c.word);
    }
    return {};
}

QString PdfText(const QString& pdf)
{
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QStringList PdfPages(const QString& pdf)
{
    // pdftotext ends every page with a form feed.
    QStringList pages = PdfText(pdf).split(QLatin1Char('\f'));
    // Two pages "a\fb\f" split into "a", "b" and "", and only that last piece goes. A blank last
    // page stays, since the piece after its own form feed is the one removed.
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList PrintedLines(const QString& pdf)
{
    QStringList out;
    for (const QString& line : PdfText(pdf).split(QLatin1Char('\n')))
        out << line.trimmed();
    return out;
}

QString ContinuedLine(const QStringList& lines, const QString& start, int* continuations)
{
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].simplified().startsWith(start.simplified()))
        ++at;
    // The counter is left unwritten here, so it means something only when the result is not empty.
    if (at == lines.size())
        return {};
    QString text = lines[at];
    *continuations = 0;
    const QString mark{QChar(kContinuationMark)};
    // The mark must be the very first character, hence lines trimmed as PrintedLines does it.
    for (qsizetype i = at + 1; i < lines.size() && lines[i].startsWith(mark); ++i) {
        text += lines[i].mid(1);
        ++*continuations;
    }
    return text.remove(QLatin1Char(' '));
}

int PdfPageCount(const QString& pdf)
{
    static const QRegularExpression pagesRe(QStringLiteral("Pages:\\s+([0-9]+)\\n"));
    const QRegularExpressionMatch m = pagesRe.match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QRectF PdfPaintRect()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    return printer.pageLayout().paintRect(QPageLayout::Point);
}

QString PrintToPdf(MainFormFixture& f, const QString& name)
{
    // Absolute, so a later change of working directory does not move the file.
    const QString pdf = QFileInfo(name).absoluteFilePath();
    // Replaces the queue, dropping any answers still waiting in it.
    f.dialogs.printerAnswers = {true};
    // The path is captured by value because the callback runs after this function has returned.
    f.dialogs.onPrinterSetup = [pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    return pdf;
}
