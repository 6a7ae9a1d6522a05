// Printing as the user does it, read back from the PDF: the print dialog's pages, copies,
// collation and order; the selection; lines wider than the paper; and the print preview,
// whose pages are the printout's. A print that fails on the way and links that another user
// planted: tst_gui_print_posix.cpp.

#include "MainFormFixture.h"
#include "PrintGui.h"
#include "Printout.h"
#include "ReportGui.h"
#include "gui/ReportPrint.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <optional>

namespace {

constexpr int kItems = 90; // one store of them makes four A4 pages

// Which page of `whole` (counted from 1) each page of `printed` is; 0 for none.
QList<int> PageNumbers(const QStringList& printed, const QStringList& whole)
{
    QList<int> out;
    for (const QString& page : printed)
        out << static_cast<int>(whole.indexOf(page)) + 1;
    return out;
}

} // namespace

class TestGuiPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void choicesOfThePrintDialog_data();
    void choicesOfThePrintDialog();
    void previewFromTheFileMenu();
    void selectionPrintsWhatIsSelected();
    void linesWiderThanThePaperContinue_data();
    void linesWiderThanThePaperContinue();
    void layingOutALongReportLetsTheWindowPaint();
};

void TestGuiPrint::initTestCase()
{
    if (!HavePoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printouts");
}

void TestGuiPrint::choicesOfThePrintDialog_data()
{
    QTest::addColumn<PrintChoices>("choices");
    QTest::addColumn<QList<int>>("pages"); // of the whole report, in the order printed

    auto choices = [](int from, int to, int copies, bool collate, bool reverse) {
        PrintChoices c;
        c.fromPage = from;
        c.toPage = to;
        c.copies = copies;
        c.collate = collate;
        c.reverse = reverse;
        return c;
    };
    QTest::newRow("all pages") << choices(0, 0, 1, true, false) << QList<int>{1, 2, 3, 4};
    QTest::newRow("pages 2 to 3") << choices(2, 3, 1, true, false) << QList<int>{2, 3};
    QTest::newRow("the last page only") << choices(4, 4, 1, true, false) << QList<int>{4};
    QTest::newRow("two copies, collated") << choices(0, 0, 2, true, false) << QList<int>{1, 2, 3, 4, 1, 2, 3, 4};
    QTest::newRow("two copies, not collated")
        << choices(0, 0, 2, false, false) << QList<int>{1, 1, 2, 2, 3, 3, 4, 4};
    QTest::newRow("reverse order") << choices(0, 0, 1, true, true) << QList<int>{4, 3, 2, 1};
    QTest::newRow("pages 2 to 3, two copies, collated, reversed")
        << choices(2, 3, 2, true, true) << QList<int>{3, 2, 3, 2};
    QTest::newRow("pages 2 to 3, three copies, not collated, reversed")
        << choices(2, 3, 3, false, true) << QList<int>{3, 3, 3, 2, 2, 2};
    QTest::newRow("pages beyond the end") << choices(5, 6, 1, true, false) << QList<int>{};
}

void TestGuiPrint::choicesOfThePrintDialog()
{
    QFETCH(PrintChoices, choices);
    QFETCH(QList<int>, pages);
    MainFormFixture f;
    LoadRows(f, NumberedRows(kItems));
    f.idle();

    PrintWith(f, ToPdf(QStringLiteral("whole.pdf")));
    const QStringList whole = PdfPages(QFileInfo(QStringLiteral("whole.pdf")).absoluteFilePath());
    QCOMPARE(whole.size(), 4);

    // The choices stay with the printer, as the dialog shows them the next time.
    const QString chosen = QFileInfo(QStringLiteral("chosen.pdf")).absoluteFilePath();
    QFile::remove(chosen);
    PrintWith(f, ToPdf(chosen, choices));
    if (pages.isEmpty()) {
        QCOMPARE(f.dialogs.texts(),
                 QStringList{QStringLiteral("None of the pages chosen is in the shopping list, which has 4 pages.")});
        QVERIFY(!QFileInfo::exists(chosen));
        return;
    }
    QVERIFY2(f.dialogs.texts().isEmpty(), qPrintable(f.dialogs.texts().join(QLatin1Char('\n'))));
    QCOMPARE(PdfPageCount(chosen), pages.size());
    QCOMPARE(PageNumbers(PdfPages(chosen), whole), pages);
    QCOMPARE(f.form->StatusText(), QString());

    // The preview shows the same pages, and its Print button, the dialog left as it is but
    // for the file, prints them again.
    const QString again = QFileInfo(QStringLiteral("again.pdf")).absoluteFilePath();
    f.dialogs.previewAnswers = {true};
    f.dialogs.printerAnswers = {true};
    f.dialogs.printChoices = {ToPdf(again)};
    QTest::keyClick(f.form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QCOMPARE(f.dialogs.previewPages, QList<int>{static_cast<int>(pages.size())});
    QCOMPARE(f.dialogs.printerDialogs, 3);
    QCOMPARE(PdfPages(again), PdfPages(chosen));
}

void TestGuiPrint::previewFromTheFileMenu()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    w.PageControl->setCurrentWidget(w.tsReport);

    // File > Print Preview..., after Print..., with its shortcut.
    const QList<QAction*> file = w.menuBar()->actions().constFirst()->menu()->actions();
    const auto print = file.indexOf(command(w, "PrintShoppingList"));
    QVERIFY(print >= 0 && print + 1 < file.size());
    QCOMPARE(file[print + 1], command(w, "PrintPreview"));
    QCOMPARE(command(w, "PrintPreview")->text().remove(QLatin1Char('&')), QStringLiteral("Print Preview..."));
    QCOMPARE(command(w, "PrintPreview")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    QVERIFY(command(w, "PrintPreview")->isEnabled());

    // Closed without printing: nothing is asked or written, the report is as it was, and a
    // trip report is one page.
    const QString report = w.rpt->toPlainText();
    const QStringList files = QDir().entryList(QDir::Files);
    f.dialogs.previewAnswers = {false};
    QTest::keyClick(w.rpt, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.dialogs.previewPages, QList<int>{1});
    QCOMPARE(f.dialogs.printerDialogs, 0);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QCOMPARE(w.rpt->toPlainText(), report);
    QCOMPARE(QDir().entryList(QDir::Files), files);

    // Printing from the preview and cancelling the print dialog leaves the preview open.
    f.dialogs.previewAnswers = {true};
    f.dialogs.printerAnswers = {false};
    command(w, "PrintPreview")->trigger();
    QCOMPARE(f.dialogs.printerDialogs, 1);
    QCOMPARE(QDir().entryList(QDir::Files), files);
}

void TestGuiPrint::selectionPrintsWhatIsSelected()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    w.PageControl->setCurrentWidget(w.tsReport);
    command(w, "CreateShoppingList")->trigger(); // Deli, then Market
    w.rpt->setFocus();

    // From "Milk" in its item line to the start of the line after the Bread item's notes.
    const QString text = w.rpt->toPlainText();
    QTextCursor cursor(w.rpt->document());
    cursor.setPosition(static_cast<int>(text.indexOf(QStringLiteral("Milk"))));
    w.rpt->setTextCursor(cursor);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(w.rpt, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(w.rpt, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(w.rpt->textCursor().hasSelection());

    PrintChoices selection = ToPdf(QStringLiteral("selection.pdf"));
    selection.selection = true;
    PrintWith(f, selection);
    QCOMPARE(f.dialogs.selectionOffered, QList<bool>{true});
    QVERIFY(f.dialogs.unexpected.isEmpty());
    const QString pdf = QFileInfo(QStringLiteral("selection.pdf")).absoluteFilePath();
    const QString printed = PdfText(pdf);
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("(^|\\n) +Milk +1.25 +2.50 +Market +3\\n +low fat\\n"))),
             qPrintable(printed));
    QVERIFY(printed.contains(QRegularExpression(QStringLiteral("\\n *____ +1 Bread +2.10 +2.10 +Market +7\\n"))));
    for (const char* unselected : {"Olives", "Store: Market", "____   2", "Total"})
        QVERIFY2(!printed.contains(QLatin1String(unselected)), unselected);

    // "Milk" stays in its column, two lines down from the top of the printable area.
    const QList<Word> words = Words(pdf);
    const Word milk = First(words, QStringLiteral("Milk"));
    const Word bread = First(words, QStringLiteral("Bread"));
    const Word tick = First(words, QStringLiteral("____"));
    const double charWidth = (bread.x - tick.x) / 9;
    const QRectF area = PdfPaintRect();
    QVERIFY(Near(milk.x, area.left() + (2 + 10) * charWidth, charWidth / 4));
    QVERIFY(Near(tick.x, area.left() + (2 + 1) * charWidth, charWidth / 4));
    const double lineHeight = (bread.y - milk.y) / 3;
    QVERIFY(milk.y > area.top() + 1.8 * lineHeight && milk.y < area.top() + 2.5 * lineHeight);

    // With nothing selected, Selection is not offered and the whole report is printed.
    w.rpt->moveCursor(QTextCursor::Start);
    PrintWith(f, ToPdf(QStringLiteral("whole.pdf")));
    QCOMPARE(f.dialogs.selectionOffered, (QList<bool>{true, false}));
    QVERIFY(PdfText(QFileInfo(QStringLiteral("whole.pdf")).absoluteFilePath()).contains(QStringLiteral("Olives")));
}

void TestGuiPrint::linesWiderThanThePaperContinue_data()
{
    QTest::addColumn<double>("points"); // the report's font size
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<double>("scale");    // of the text, against a report that fits
    QTest::addColumn<QString>("longText"); // printed whole over continued lines
    QTest::addColumn<QString>("lineStart");
    QTest::addColumn<int>("firstColumn"); // of the continued line

    QString words; // "n000 n001 ... n089 ": 450 characters
    for (int i = 0; i < 90; ++i)
        words += QLatin1Char('n') + QString::number(i).rightJustified(3, QLatin1Char('0')) + QLatin1Char(' ');
    words.chop(1);
    words += QLatin1Char('.');
    QCOMPARE(words.size(), 450);
    QString solid; // no blank to break at
    for (int i = 0; i < 45; ++i)
        solid += QStringLiteral("abcdefghi") + QString::number(i % 10);

    // A note never widens the columns: the report keeps its size and the note continues.
    QTest::newRow("450-character note") << 9.0 << QStringLiteral("Pickles") << words << 1.0 << words
                                        << words.left(9) << 10;
    QTest::newRow("450 characters without a blank")
        << 9.0 << QStringLiteral("Pickles") << solid << 1.0 << solid << solid.left(9) << 10;
    // A description as wide widens its column beyond any readable size: the text is kept at
    // 70 % of its size, and the table's lines continue.
    const QString description = words.left(240);
    const QString descriptionLine = QStringLiteral("____ 4 ") + description.left(9);
    QTest::newRow("240-character description")
        << 9.0 << description << QString() << 0.7 << description << descriptionLine << 1;
    // A report whose font is already small goes no lower than five points, and is never
    // scaled up.
    QTest::newRow("240-character description, 6 points")
        << 6.0 << description << QString() << 5.0 / 6.0 << description << descriptionLine << 1;
    QTest::newRow("240-character description, 4 points")
        << 4.0 << description << QString() << 1.0 << description << descriptionLine << 1;
}

void TestGuiPrint::linesWiderThanThePaperContinue()
{
    QFETCH(double, points);
    QFETCH(QString, item);
    QFETCH(QString, notes);
    QFETCH(double, scale);
    QFETCH(QString, longText);
    QFETCH(QString, lineStart);
    QFETCH(int, firstColumn);

    MainFormFixture f;
    QFont font = f.form->rpt->font();
    font.setPointSizeF(points);
    f.form->rpt->setFont(font);
    LoadRows(f, TripRows());
    f.idle();
    PrintWith(f, ToPdf(QStringLiteral("fits.pdf")));
    const Word normalQty = First(Words(QFileInfo(QStringLiteral("fits.pdf")).absoluteFilePath()), QStringLiteral("Qty"));

    std::vector<ItemRow> rows = TripRows();
    const QByteArray itemUtf8 = item.toUtf8();
    const QByteArray notesUtf8 = notes.toUtf8();
    rows.push_back(Row(true, "4", itemUtf8.constData(), "3.75", "15.00", "Deli", "9", notesUtf8.constData()));
    LoadRows(f, rows);
    f.idle();
    PrintWith(f, ToPdf(QStringLiteral("wide.pdf")));
    QVERIFY(f.dialogs.texts().isEmpty());
    const QString pdf = QFileInfo(QStringLiteral("wide.pdf")).absoluteFilePath();

    // Every character of the long text, in order, on its line and the continuations.
    int continuations = 0;
    const QString printed = ContinuedLine(PrintedLines(pdf), lineStart.simplified(), &continuations);
    QVERIFY2(printed.contains(QString(longText).remove(QLatin1Char(' '))), qPrintable(PdfText(pdf)));
    QVERIFY(continuations >= 1);

    // The ordinary lines at the size expected, still in their columns.
    const QList<Word> words = Words(pdf);
    const Word qty = First(words, QStringLiteral("Qty"));
    QVERIFY2(Near(qty.height / normalQty.height, scale, 0.03), qPrintable(QString::number(qty.height / normalQty.height)));
    QVERIFY(qty.height >= 0.69 * normalQty.height);
    const double charWidth = (First(words, QStringLiteral("Item")).x - qty.x) / 4;
    const QRectF area = PdfPaintRect();
    QCOMPARE(MisplacedWord(words, {{"Store:", 0}, {"Qty", 6}, {"____", 1}, {"Olives", 10}, {"Total", 11}},
                           charWidth),
             QString());
    // A mark stands two columns before its continuation, which starts at the line's first
    // column; nothing leaves the printable area.
    const QString mark{QChar(kContinuationMark)};
    int marks = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QVERIFY2(words[i].right <= area.right() + 1, qPrintable(words[i].text));
        if (words[i].text != mark)
            continue;
        ++marks;
        QVERIFY(i + 1 < words.size());
        const Word& next = words[i + 1];
        QVERIFY2(Near(next.x, words[i].x + 2 * charWidth, charWidth / 4), qPrintable(next.text));
        if (longText.contains(next.text))
            QVERIFY2(Near(next.x, area.left() + (2 + firstColumn) * charWidth, charWidth / 4), qPrintable(next.text));
    }
    QVERIFY(marks >= continuations);
}


// Laying out the pages of a long report is work before the first page: the printer tells
// the window now and then that it may paint (page 0 of 0), as it does before each page.
void TestGuiPrint::layingOutALongReportLetsTheWindowPaint()
{
    MainFormFixture f;
    LoadRows(f, NumberedRows(3000));
    f.idle();
    f.form->PageControl->setCurrentWidget(f.form->tsReport);
    f.idle();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFileInfo(QStringLiteral("long.pdf")).absoluteFilePath());
    int beforeFirstPage = 0;
    int pagesDrawn = 0;
    int pages = 0;
    const QString failure =
        PrintReport(*f.form->rpt, f.form->rpt->font(), printer, [&](int page, int count) {
            if (page == 0) {
                QCOMPARE(count, 0);
                if (pagesDrawn == 0)
                    ++beforeFirstPage;
                return;
            }
            QCOMPARE(page, pagesDrawn + 1);
            ++pagesDrawn;
            pages = count;
        });
    QCOMPARE(failure, QString());
    // Two passes over some 3,000 lines, told every 1,024 lines.
    QVERIFY2(beforeFirstPage >= 4, qPrintable(QString::number(beforeFirstPage)));
    QCOMPARE(pagesDrawn, pages);
    QCOMPARE(PdfPageCount(printer.outputFileName()), pages);
}

QTEST_MAIN(TestGuiPrint)
#include "tst_gui_print.moc"
