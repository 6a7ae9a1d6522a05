// The report page as the user meets it: when the report is built and in which order,
// View Shopping Order on both pages, the commands that follow the page, and printing.

#include "KeyboardPopup.h"
#include "MainFormFixture.h"
#include "Printout.h"
#include "ReportGui.h"
#include "TestSystem.h"
#include "TripReport.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "platform/Text.h"

#include "core/report/ReportText.h"
#include "gui/ReportPrint.h"
#include "gui/ReportView.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kTripReport = QString::fromUtf8(kTripReportText);

// The stores in the order of their "Store:" headings.
QStringList StoreHeadings(const TMainForm& w)
{
    QStringList out;
    for (const QString& line : w.rpt->toPlainText().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Store: ")))
            out << line.mid(7);
    return out;
}

// The Item cells of the rows in list order.
QStringList ItemOrder(const TMainForm& w)
{
    QStringList out;
    for (const ItemRow& r : w.Items->rows())
        out << toQString(r.cell(Cell::Item));
    return out;
}

void ShowPage(TMainForm& w, QWidget* page)
{
    w.PageControl->setCurrentWidget(page);
}

const QStringList kAscending = {"Olives", "Coffee beans", "Milk", "Bread"};
const QStringList kDescending = {"Bread", "Milk", "Coffee beans", "Olives"};
const QStringList kFileOrder = {"Milk", "Bread", "Olives", "Coffee beans"};

} // namespace

class TestGuiReport : public QObject {
    Q_OBJECT
private slots:
    void idleBuildIsShownUnsorted();
    void reportStyles();
    void idleRebuildOnTheReportPage();
    void refreshTwiceReverses();
    void twoStaleSwitchesReverse();
    void emptyReportPageRefreshes();
    void noRowsKeepsReportStale();
    void viewShoppingOrderOnListPage();
    void viewShoppingOrderOnReportPage();
    void addAndDeleteFollowThePage();
    void printToPdf();
    void printWideLinesScaledToThePage();
    void printLargeReportCompletely();
    void selectAllFromTheReportView();
    void popupMenuFromTheKeyboard_data();
    void popupMenuFromTheKeyboard();
    void longReportScrollsWhole();
    void reportInPiecesIsTheWholeReport();
    void waitingReportIsTheOneOfItsIdleMoment();
    void reportLinesFollowEdits();
    void printLatestReportFromItemPage();
    void printCancelled();
    void printerChoiceRemembered();
    void printFailureIsReported();
};

void TestGuiReport::idleBuildIsShownUnsorted()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("7.57"));
    QVERIFY(!w.ReportStale);
    QVERIFY(!w.RefreshPending);

    // The report built at idle follows the rows' order; showing the page sorts nothing.
    ShowPage(w, w.tsReport);
    QCOMPARE(ItemOrder(w), kFileOrder);
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
    QVERIFY(!w.Modified);
    QCOMPARE(w.rpt->textCursor().position(), 0);

    // F5 sorts into shopping order: the worked trip, character for character.
    command(w, "CreateShoppingList")->trigger();
    QCOMPARE(ItemOrder(w), kAscending);
    QCOMPARE(w.rpt->toPlainText(), kTripReport);
    // 25 lines, the last one closed like the others.
    QCOMPARE(w.rpt->toPlainText().count(QLatin1Char('\n')), 25);
    QVERIFY(!w.Modified);
}

void TestGuiReport::reportStyles()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    const int basePixels = QFontInfo(w.rpt->font()).pixelSize();
    const QStringList lines = w.rpt->toPlainText().split(QLatin1Char('\n'));
    // The format a line's first character is shown in.
    auto formatOf = [&w, &lines](int lineNo) {
        int pos = 0;
        for (int i = 0; i < lineNo; ++i)
            pos += static_cast<int>(lines[i].size()) + 1;
        return w.rpt->shownFormat(pos);
    };
    QCOMPARE(lines[0], QStringLiteral("Store: Market"));
    QCOMPARE(formatOf(0).fontWeight(), int(QFont::Bold));
    QCOMPARE(qRound(formatOf(0).fontPointSize() * w.rpt->logicalDpiY() / 72.0), basePixels + 8);
    QVERIFY(lines[11].contains(QStringLiteral("Total spent")));
    QCOMPARE(formatOf(11).fontWeight(), int(QFont::Bold));
    QVERIFY(!formatOf(11).hasProperty(QTextFormat::FontPointSize));
    QVERIFY(formatOf(5).fontWeight() != int(QFont::Bold));
    QVERIFY(formatOf(2).fontWeight() != int(QFont::Bold));

    // A line typed above them: the styles stay with their texts.
    QTextCursor at(w.rpt->document());
    at.setPosition(static_cast<int>(w.rpt->toPlainText().indexOf(QStringLiteral(" ____"))));
    w.rpt->setTextCursor(at);
    w.rpt->setFocus();
    QTest::keyClicks(w.rpt, QStringLiteral("ask for bags"));
    QTest::keyClick(w.rpt, Qt::Key_Return);
    const QStringList edited = w.rpt->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(edited[5], QStringLiteral("ask for bags"));
    auto editedFormatOf = [&w, &edited](int lineNo) {
        int pos = 0;
        for (int i = 0; i < lineNo; ++i)
            pos += static_cast<int>(edited[i].size()) + 1;
        return w.rpt->shownFormat(pos);
    };
    QVERIFY(edited[12].contains(QStringLiteral("Total spent")));
    QCOMPARE(editedFormatOf(12).fontWeight(), int(QFont::Bold));
    QCOMPARE(edited[15], QStringLiteral("Store: Deli"));
    QCOMPARE(editedFormatOf(15).fontWeight(), int(QFont::Bold));
    QCOMPARE(qRound(editedFormatOf(15).fontPointSize() * w.rpt->logicalDpiY() / 72.0), basePixels + 8);
    QVERIFY(editedFormatOf(5).fontWeight() != int(QFont::Bold));
    QVERIFY(editedFormatOf(6).fontWeight() != int(QFont::Bold));
}

void TestGuiReport::idleRebuildOnTheReportPage()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    f.idle();
    // A check mark changed while the page is shown: the view follows at the next idle
    // moment, in the rows' current order, and keeps the focus.
    w.Items->setChecked(3, true);
    w.RefreshPending = true;
    f.idle();
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("19.57"));
    QVERIFY(w.rpt->toPlainText().contains(QStringLiteral("Coffee beans")));
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
    QCOMPARE(ItemOrder(w), kFileOrder);
    QTRY_VERIFY(w.rpt->hasFocus());
}

void TestGuiReport::refreshTwiceReverses()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    // F5 on the item page sorts and builds without showing the report.
    QTest::keyClick(w.List, Qt::Key_F5);
    QCOMPARE(w.PageControl->currentWidget(), w.tsList);
    QCOMPARE(ItemOrder(w), kAscending);
    QTest::keyClick(w.List, Qt::Key_F5);
    QCOMPARE(ItemOrder(w), kDescending);
    ShowPage(w, w.tsReport);
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
    QCOMPARE(ItemOrder(w), kDescending);
    QTest::keyClick(w.rpt, Qt::Key_F5);
    QCOMPARE(StoreHeadings(w), (QStringList{"Deli", "Market"}));
    QVERIFY(!w.Modified);
}

void TestGuiReport::twoStaleSwitchesReverse()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    // Rows present but no idle run yet: the report is stale.
    w.Items->setRows(TripRows());
    QVERIFY(w.ReportStale);
    ShowPage(w, w.tsReport);
    QCOMPARE(StoreHeadings(w), (QStringList{"Deli", "Market"}));
    QVERIFY(!w.ReportStale);
    ShowPage(w, w.tsList);
    // A switch back without a change shows the report as it is, user edits included.
    w.rpt->appendPlainText(QStringLiteral("my note"));
    ShowPage(w, w.tsReport);
    QVERIFY(w.rpt->toPlainText().contains(QStringLiteral("my note")));
    QCOMPARE(ItemOrder(w), kAscending);
    // An item edit makes it stale again: the next switch refreshes in the other order.
    ShowPage(w, w.tsList);
    w.ReportStale = true;
    ShowPage(w, w.tsReport);
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
    QVERIFY(!w.rpt->toPlainText().contains(QStringLiteral("my note")));
}

void TestGuiReport::emptyReportPageRefreshes()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    std::vector<ItemRow> rows = TripRows();
    for (ItemRow& r : rows)
        r.setChecked(false);
    LoadRows(f, rows);
    f.idle();
    QVERIFY(!w.ReportStale);
    // Nothing checked: an empty report, so every switch to the page refreshes.
    ShowPage(w, w.tsReport);
    QVERIFY(w.rpt->document()->isEmpty());
    QCOMPARE(ItemOrder(w), kAscending);
    ShowPage(w, w.tsList);
    ShowPage(w, w.tsReport);
    QCOMPARE(ItemOrder(w), kDescending);
}

void TestGuiReport::noRowsKeepsReportStale()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    QVERIFY(!w.rpt->document()->isEmpty());
    w.Items->clear();
    w.RefreshPending = true;
    f.idle();
    QVERIFY(w.rpt->document()->isEmpty());
    QCOMPARE(w.edtAmtSpent->text(), QStringLiteral("0.00"));
    w.ReportStale = true;
    w.BuildReport();
    QVERIFY(w.ReportStale);
}

void TestGuiReport::viewShoppingOrderOnListPage()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    QVERIFY(w.btnStoreSort->isEnabled());
    QTest::mouseClick(w.btnStoreSort, Qt::LeftButton);
    QCOMPARE(ItemOrder(w), kAscending);
    QVERIFY(w.Modified);
    QVERIFY(w.ReportStale);
    QVERIFY(w.ShopOrderSorted);
    QCOMPARE(w.PageControl->currentWidget(), w.tsList);
    QTest::mouseClick(w.btnStoreSort, Qt::LeftButton);
    QCOMPARE(ItemOrder(w), kDescending);
    // After a column sort the next click keeps the last direction.
    w.ShopOrderSorted = false;
    w.Items->setRows(TripRows());
    QTest::mouseClick(w.btnStoreSort, Qt::LeftButton);
    QCOMPARE(ItemOrder(w), kDescending);
    // The report follows when the stale page is shown (the refresh's own direction).
    ShowPage(w, w.tsReport);
    QCOMPARE(ItemOrder(w), kAscending);
    QCOMPARE(StoreHeadings(w), (QStringList{"Deli", "Market"}));
}

void TestGuiReport::viewShoppingOrderOnReportPage()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
    // Its own sort is ascending, but the refresh it triggers (the first one) decides.
    command(w, "StoreAisleSort")->trigger();
    QCOMPARE(ItemOrder(w), kAscending);
    QCOMPARE(StoreHeadings(w), (QStringList{"Deli", "Market"}));
    QVERIFY(w.Modified);
    QVERIFY(!w.ReportStale);
    command(w, "StoreAisleSort")->trigger();
    QCOMPARE(ItemOrder(w), kDescending);
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
}

void TestGuiReport::addAndDeleteFollowThePage()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    f.idle();
    const bool mainMenuDelete = command(w, "DeletetheSelectedItem1")->isEnabled();
    QVERIFY(command(w, "AddRow")->isEnabled());
    QVERIFY(command(w, "DeleteRow")->isEnabled());
    ShowPage(w, w.tsReport);
    f.idle();
    QVERIFY(!command(w, "AddRow")->isEnabled());
    QVERIFY(!command(w, "AddaNewItem2")->isEnabled());
    QVERIFY(!command(w, "DeleteRow")->isEnabled());
    QCOMPARE(command(w, "DeletetheSelectedItem1")->isEnabled(), mainMenuDelete);
    QVERIFY(command(w, "CreateShoppingList")->isEnabled());
    QVERIFY(command(w, "PrintShoppingList")->isEnabled());
    ShowPage(w, w.tsList);
    f.idle();
    QVERIFY(command(w, "AddRow")->isEnabled());
    QVERIFY(command(w, "AddaNewItem2")->isEnabled());
    QVERIFY(command(w, "DeleteRow")->isEnabled());
}

void TestGuiReport::printToPdf()
{
    if (!HavePoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printout");
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    command(w, "CreateShoppingList")->trigger();
    // The user's edit is printed with the report.
    w.rpt->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.rpt, QStringLiteral("ask for bags"));
    const QString viewed = w.rpt->toPlainText();
    QCOMPARE(viewed, kTripReport + QStringLiteral("ask for bags"));

    const QString pdf = PrintToPdf(f, QStringLiteral("trip.pdf"));
    w.setWindowTitle(QStringLiteral("Shopping List Manager - trip.xml"));
    QTest::keyClick(w.rpt, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.dialogs.printerDialogs, 1);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QVERIFY(f.dialogs.asked.isEmpty());
    // The view is untouched.
    QCOMPARE(w.rpt->toPlainText(), viewed);
    QCOMPARE(w.StatusText(), QString());

    QVERIFY(
        RunTool(QStringLiteral("pdfinfo"), {pdf})
            .contains(QRegularExpression(QStringLiteral("Title:\\s+Shopping List Manager - trip.xml\\n"))));
    const QString text = PdfText(pdf);
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Total spent in this store: +2.97\\n"))));
    QVERIFY(text.contains(
        QRegularExpression(QStringLiteral("____ +2 Milk +1.25 +2.50 +Market +3\\n +low fat\\n"))));
    QVERIFY(text.contains(QStringLiteral("ask for bags")));

    // On the page: a two-character indent from the printable area's left edge, two plain
    // lines above the first heading, every column where its characters put it, store
    // headings larger than the rest.
    const QList<Word> printed = Words(pdf);
    const Word qty = First(printed, QStringLiteral("Qty")), item = First(printed, QStringLiteral("Item"));
    const Word dashes = First(printed, QStringLiteral("---"));
    const double charWidth = (item.x - qty.x) / 4;
    const double lineHeight = dashes.y - qty.y;
    QVERIFY(charWidth > 1 && lineHeight > 1);
    const QRectF area = PdfPaintRect();
    QCOMPARE(MisplacedWord(printed, {{"Store:", 0}, {"Qty", 6}, {"____", 1}, {"Total", 11}, {"bags", 8}},
                           charWidth),
             QString());
    const Word store = First(printed, QStringLiteral("Store:"));
    QVERIFY(store.y > area.top() + 1.8 * lineHeight && store.y < area.top() + 3.5 * lineHeight);
    QVERIFY(store.height > 1.2 * qty.height);
}

void TestGuiReport::printWideLinesScaledToThePage()
{
    if (!HavePoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printout");
    // A 111-character description widens the table past 150 characters, far more than the
    // 87 that fit on A4 at the report's size. The text is scaled down no further than 70 %:
    // the table's lines keep their columns as far as the paper goes and continue, marked, at
    // their first column on the next printed line.
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    const QString fits = PrintToPdf(f, QStringLiteral("fits.pdf"));
    command(w, "PrintShoppingList")->trigger();
    const Word normalQty = First(Words(fits), QStringLiteral("Qty"));
    QVERIFY(normalQty.height > 1);

    std::vector<ItemRow> rows = TripRows();
    const QString longItem =
        QStringLiteral("Extra-long ") + QString(95, QLatin1Char('w')) + QStringLiteral(" tail");
    QCOMPARE(longItem.size(), 111);
    rows.push_back(
        Row(true, "4", longItem.toUtf8().constData(), "3.75", "15.00", "Deli", "9", "by the door"));
    LoadRows(f, rows);
    f.idle();
    const QString pdf = PrintToPdf(f, QStringLiteral("wide.pdf"));
    command(w, "PrintShoppingList")->trigger();
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QVERIFY(f.dialogs.texts().isEmpty());
    QCOMPARE(PdfPageCount(pdf), 1);

    // Every character of the item's line and of the Olives line, in order, on the line and
    // its one continuation; the note follows on its own line.
    const QStringList printedLines = PrintedLines(pdf);
    const QStringList reportLines = w.rpt->toPlainText().split(QLatin1Char('\n'));
    for (const QString& start : {QStringLiteral("____ 4 Extra-long"), QStringLiteral("____ 3 Olives")}) {
        const auto reportLine =
            std::find_if(reportLines.begin(), reportLines.end(),
                         [&start](const QString& l) { return l.simplified().startsWith(start); });
        QVERIFY(reportLine != reportLines.end());
        int continuations = 0;
        QCOMPARE(ContinuedLine(printedLines, start, &continuations),
                 QString(*reportLine).remove(QLatin1Char(' ')));
        QCOMPARE(continuations, 1);
    }
    const QString mark{QChar(kContinuationMark)};
    QVERIFY2(PdfText(pdf).contains(QRegularExpression(QStringLiteral("____ +4 ") + longItem +
                                                      QStringLiteral(" +3.75 +15.00 +Deli\\n") + mark +
                                                      QStringLiteral(" +9\\n +by the door"))),
             qPrintable(PdfText(pdf)));

    // The text at 70 % of its size; the lines' starts, and the lines that fit, in their
    // columns.
    const QList<Word> words = Words(pdf);
    const Word qty = First(words, QStringLiteral("Qty"));
    QVERIFY2(Near(qty.height / normalQty.height, 0.7, 0.02),
             qPrintable(QString::number(qty.height / normalQty.height)));
    const double charWidth = (First(words, QStringLiteral("Item")).x - qty.x) / 4;
    QCOMPARE(MisplacedWord(
                 words,
                 {{"Store:", 0}, {"Qty", 6}, {"____", 1}, {"Olives", 10}, {"Extra-long", 10}, {"Total", 11}},
                 charWidth),
             QString());
    // Right-aligned prices end where the heading "Price" ends; the Store column starts
    // where its heading does.
    const Word price = First(words, QStringLiteral("Price"));
    const Word store = First(words, QStringLiteral("Store"));
    int deliCells = 0;
    for (const Word& word : words) {
        if (word.text == QLatin1String("3.75") || word.text == QLatin1String("0.99"))
            QVERIFY2(Near(word.right, price.right, 0.5), qPrintable(word.text));
        if (word.text == QLatin1String("Deli") && Near(word.x, store.x, 0.5))
            ++deliCells;
    }
    QCOMPARE(deliCells, 2);
    // The item line's continuation is on the printed line between it and its note, at the
    // line's first column (that of "____"), its mark two columns before it; nothing leaves
    // the printable area.
    const QRectF area = PdfPaintRect();
    const double lineY = First(words, QStringLiteral("Extra-long")).y;
    const double noteY = First(words, QStringLiteral("door")).y;
    const auto continued = std::find_if(words.begin(), words.end(), [&](const Word& word) {
        return word.text == mark && word.y > lineY && word.y < noteY;
    });
    QVERIFY(continued != words.end() && continued + 1 != words.end());
    const Word& aisle = *(continued + 1);
    QCOMPARE(aisle.text, QStringLiteral("9"));
    QVERIFY(Near(aisle.y, continued->y, qty.height / 4));
    QVERIFY(Near(aisle.x, area.left() + (2 + 1) * charWidth, charWidth / 4));
    QVERIFY(Near(continued->x, aisle.x - 2 * charWidth, charWidth / 4));
    for (const Word& word : words)
        QVERIFY2(word.right <= area.right() + 1, qPrintable(word.text));
}

void TestGuiReport::printLargeReportCompletely()
{
    if (!HavePoppler())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printout");
    // 40,000 checked items: every one reaches the printout, the status line counts the
    // pages while they are drawn, and the line is clear again afterwards.
    MainFormFixture f;
    TMainForm& w = *f.form;
    constexpr int kItems = 40000;
    std::vector<ItemRow> rows;
    rows.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        const std::string name = "Item" + std::to_string(100000 + i);
        const char* store = i < kItems / 2 ? "Deli" : "Market";
        rows.push_back(Row(true, "1", name.c_str(), "1.00", "1.00", store, "1"));
    }
    LoadRows(f, std::move(rows));
    f.idle();
    const QString pdf = PrintToPdf(f, QStringLiteral("large.pdf"));
    QStringList progress;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (progress.isEmpty() || progress.constLast() != w.StatusText())
            progress << w.StatusText();
    });
    watch.start();
    command(w, "PrintShoppingList")->trigger();
    watch.stop();
    QVERIFY(f.dialogs.texts().isEmpty());
    QCOMPARE(w.StatusText(), QString());

    // Read in content order (quicker than the page layout for a thousand pages).
    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVector<bool> seen(kItems, false);
    static const QRegularExpression itemRe(
        QStringLiteral("____ +1 Item(1[0-9]{5}) +1\\.00 +1\\.00 +(Deli|Market) +1\\n"));
    int found = 0;
    for (auto it = itemRe.globalMatch(text); it.hasNext();) {
        const int i = it.next().captured(1).toInt() - 100000;
        if (i >= 0 && i < kItems && !seen[i]) {
            seen[i] = true;
            ++found;
        }
    }
    QCOMPARE(found, kItems);
    QCOMPARE(text.count(QStringLiteral("Total spent in this store:")), 2);

    static const QRegularExpression pagesRe(QStringLiteral("Pages:\\s+([0-9]+)\\n"));
    const int pages = pagesRe.match(RunTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
    QVERIFY(pages > 1000);
    static const QRegularExpression progressRe(
        QStringLiteral("^Printing page ([0-9]+) of ([0-9]+)\\.\\.\\.$"));
    bool sawProgress = false;
    for (const QString& line : progress) {
        const QRegularExpressionMatch m = progressRe.match(line);
        if (m.hasMatch()) {
            sawProgress = true;
            QCOMPARE(m.captured(2).toInt(), pages);
        }
    }
    QVERIFY2(sawProgress, qPrintable(progress.join(QLatin1Char('|'))));
}

void TestGuiReport::longReportScrollsWhole()
{
    // The view lays out only what is in sight, yet its scroll bar spans every line from the
    // start, also after the window is resized; Ctrl+End reaches the last line.
    MainFormFixture f;
    TMainForm& w = *f.form;
    std::vector<ItemRow> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back(Row(true, "1", ("Item " + std::to_string(i)).c_str(), "1.00", "1.00", "Deli", "1"));
    LoadRows(f, std::move(rows));
    f.idle();
    ShowPage(w, w.tsReport);
    const int lines = static_cast<int>(w.rpt->toPlainText().count(QLatin1Char('\n')));
    QVERIFY(lines > 3000);
    QTRY_VERIFY(w.rpt->verticalScrollBar()->maximum() > lines - 60);
    w.resize(w.width() + 40, w.height());
    QTRY_VERIFY(w.rpt->verticalScrollBar()->maximum() > lines - 60);
    QCOMPARE(w.rpt->textCursor().position(), 0);
    QCOMPARE(w.rpt->verticalScrollBar()->value(), 0);

    w.rpt->setFocus();
    QTest::keyClick(w.rpt, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w.rpt->textCursor().position(), w.rpt->document()->characterCount() - 1);
    QTRY_VERIFY(w.rpt->viewport()->rect().contains(w.rpt->cursorRect()));
    QVERIFY(w.rpt->verticalScrollBar()->value() > lines - 100);
}

// The view takes a long report in pieces (the window painting in between) and ends up with
// the very document a whole report gives: the same text, the same blocks and line counts,
// the same styled stretches.
void TestGuiReport::reportInPiecesIsTheWholeReport()
{
    std::vector<ItemRow> rows;
    for (int i = 0; i < 700; ++i)
        rows.push_back(Row(i % 3 != 0, "1", ("Item \xC3\xA9 " + std::to_string(i)).c_str(), "1.00", "1.00",
                           i % 4 ? "Deli" : "Caf\xC3\xA9 \xF0\x9F\x8D\xB0", "1", i % 5 ? "" : "note"));
    const MoneySeparators seps{",", "."};
    ReportView whole;
    whole.setReport(BuildReportText(rows, seps));
    ReportView pieces;
    ReportBuilder builder(rows, seps);
    pieces.beginReport();
    ReportText piece;
    while (!builder.done()) {
        builder.next(300, piece);
        pieces.appendReport(piece, builder.done());
        QCoreApplication::processEvents();
    }
    pieces.endReport();

    QCOMPARE(pieces.toPlainText(), whole.toPlainText());
    QCOMPARE(pieces.document()->blockCount(), whole.document()->blockCount());
    QVERIFY(whole.document()->blockCount() > 10);
    for (QTextBlock a = pieces.document()->begin(), b = whole.document()->begin(); a.isValid();
         a = a.next(), b = b.next()) {
        QCOMPARE(a.text(), b.text());
        QCOMPARE(a.lineCount(), b.lineCount());
        QVERIFY(a.lineCount() <= ReportView::kLinesPerBlock);
    }
    QCOMPARE(pieces.lineCount(), whole.lineCount());
    for (int line = 0; line < whole.lineCount(); ++line) {
        QCOMPARE(pieces.lineText(line), whole.lineText(line));
        const QList<QTextLayout::FormatRange> ra = pieces.lineStyles(line);
        const QList<QTextLayout::FormatRange> rb = whole.lineStyles(line);
        QCOMPARE(ra.size(), rb.size());
        for (qsizetype k = 0; k < ra.size(); ++k) {
            QCOMPARE(ra[k].start, rb[k].start);
            QCOMPARE(ra[k].length, rb[k].length);
            QVERIFY(ra[k].format == rb[k].format);
        }
    }
    QCOMPARE(pieces.textCursor().position(), 0);
}

// While the report page is hidden, the idle moment fixes what the report says; a sort or
// an edit after it does not change the report shown when the page is opened (it was not
// made stale by them).
void TestGuiReport::waitingReportIsTheOneOfItsIdleMoment()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    QVERIFY(!w.ReportStale);
    w.ListColumnClick(columnIndex(Column::Item)); // Bread, Coffee beans, Milk, Olives
    w.Items->setCell(0, Cell::Notes, "changed after the idle moment");
    ShowPage(w, w.tsReport);
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
    const QString report = w.rpt->toPlainText();
    QVERIFY(report.indexOf(QStringLiteral("Milk")) < report.indexOf(QStringLiteral("Bread")));
    QVERIFY(report.contains(QStringLiteral("low fat")));
    QVERIFY(!report.contains(QStringLiteral("changed after")));
}

void TestGuiReport::reportLinesFollowEdits()
{
    // Printing reads the view line by line, whichever blocks the view keeps the lines in and
    // however the user has edited them.
    MainFormFixture f;
    TMainForm& w = *f.form;
    std::vector<ItemRow> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(Row(true, "1", ("Item " + std::to_string(i)).c_str(), "1.00", "1.00",
                           i < 15 ? "Deli" : "Market", "1"));
    LoadRows(f, rows);
    f.idle();
    ShowPage(w, w.tsReport);
    w.rpt->setFocus();
    auto linesRead = [&w] {
        QStringList read;
        for (int i = 0; i < w.rpt->lineCount(); ++i)
            read << w.rpt->lineText(i);
        return read;
    };
    auto linesShown = [&w] {
        QStringList lines = w.rpt->toPlainText().split(QLatin1Char('\n'));
        if (lines.constLast().isEmpty()) // the text after the last line break
            lines.removeLast();
        return lines;
    };
    auto placeAt = [&w](int line, int column) {
        QTextCursor c(w.rpt->document());
        const QStringList lines = w.rpt->toPlainText().split(QLatin1Char('\n'));
        int pos = 0;
        for (int i = 0; i < line; ++i)
            pos += static_cast<int>(lines[i].size()) + 1;
        c.setPosition(pos + column);
        w.rpt->setTextCursor(c);
    };
    QCOMPARE(linesRead(), linesShown());
    QVERIFY(w.rpt->lineCount() > 2 * ReportView::kLinesPerBlock);

    placeAt(40, 5);
    QTest::keyClick(w.rpt, Qt::Key_Return); // a block of its own
    placeAt(5, 3);
    QTest::keyClick(w.rpt, Qt::Key_Return, Qt::ShiftModifier); // a line separator
    placeAt(70, 0);
    QTest::keyClick(w.rpt, Qt::Key_Backspace); // two lines become one, across a block end
    w.rpt->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.rpt, QStringLiteral("ask for bags"));
    QCOMPARE(linesRead(), linesShown());
    QCOMPARE(linesRead().constLast(), QStringLiteral("ask for bags"));

    // The styles of a line, counted from its start.
    const QStringList lines = linesShown();
    const auto heading = lines.indexOf(QStringLiteral("Store: Market"));
    QVERIFY(heading > 0);
    const QList<QTextLayout::FormatRange> headingStyles = w.rpt->lineStyles(static_cast<int>(heading));
    QCOMPARE(headingStyles.size(), 1);
    QCOMPARE(headingStyles[0].start, 0);
    QCOMPARE(headingStyles[0].length, 13);
    QCOMPARE(headingStyles[0].format.fontWeight(), int(QFont::Bold));
    const QList<QTextLayout::FormatRange> columnStyles = w.rpt->lineStyles(static_cast<int>(heading) + 2);
    QCOMPARE(columnStyles.size(), 1);
    QVERIFY(columnStyles[0].format.boolProperty(kColumnHeadingProperty));
    QCOMPARE(columnStyles[0].length, lines[heading + 2].size());
    QVERIFY(w.rpt->lineStyles(static_cast<int>(heading) + 5).isEmpty()); // an item line

    // The selection in lines and columns.
    QCOMPARE(w.rpt->selection(), ReportSelection{});
    int last = 70; // in a block after a line split and a join
    while (lines[last].size() < 5)
        ++last;
    placeAt(3, 2);
    QTextCursor c = w.rpt->textCursor();
    placeAt(last, 4);
    c.setPosition(w.rpt->textCursor().position(), QTextCursor::KeepAnchor);
    w.rpt->setTextCursor(c);
    QCOMPARE(w.rpt->selection(), (ReportSelection{3, 2, last, 4}));
}

void TestGuiReport::selectAllFromTheReportView()
{
    // Ctrl+A checks every item on the report page too, while the report view has the
    // keyboard; the view keeps its text and selects nothing of it.
    MainFormFixture f;
    TMainForm& w = *f.form;
    std::vector<ItemRow> rows = TripRows();
    rows[0].setChecked(false);
    LoadRows(f, rows);
    f.idle();
    ShowPage(w, w.tsReport);
    f.idle();
    w.rpt->setFocus();
    QTRY_VERIFY(w.rpt->hasFocus());
    QTest::keyClick(w.rpt, Qt::Key_A, Qt::ControlModifier);
    for (int i = 0; i < w.Items->size(); ++i)
        QVERIFY2(w.Items->row(i).checked(), qPrintable(QString::number(i)));
    QVERIFY(!w.rpt->textCursor().hasSelection());
    QVERIFY(w.RefreshPending);
    f.idle();
    QVERIFY(w.rpt->toPlainText().contains(QStringLiteral("Coffee beans")));
    QVERIFY(w.rpt->toPlainText().contains(QStringLiteral("Milk")));
}

// Shift+F10, the Menu key and the window system's own request (the Menu key on some
// systems) open the report's pop-up menu, the one the right button opens, at the text
// cursor: the caret moved by the keys, scrolled into view first.
void TestGuiReport::popupMenuFromTheKeyboard_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("down"); // lines the caret goes down first
    for (const char* how : {"Shift+F10", "Menu", "request"}) {
        QTest::newRow((QByteArray(how) + ", first line").constData()) << QString::fromLatin1(how) << 0;
        QTest::newRow((QByteArray(how) + ", a line further down").constData())
            << QString::fromLatin1(how) << 9;
    }
}

void TestGuiReport::popupMenuFromTheKeyboard()
{
    QFETCH(QString, how);
    QFETCH(int, down);
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.rpt->setFocus();
    QTRY_VERIFY(w.rpt->hasFocus());
    for (int i = 0; i < down; ++i)
        QTest::keyClick(w.rpt, Qt::Key_Down);
    QTest::keyClick(w.rpt, Qt::Key_End);
    const QString text = w.rpt->toPlainText();
    OpenedPopup seen;
    requestPopupFromKeyboard(w.rpt, how, seen);
    QTRY_VERIFY(seen.menu);
    QCOMPARE(seen.menu.data(), static_cast<QWidget*>(w.puReportView));
    QVERIFY(!QApplication::activePopupWidget());
    const QRect caret = w.rpt->cursorRect();
    QVERIFY(w.rpt->viewport()->rect().contains(caret.center()));
    const QRect onScreen(w.rpt->viewport()->mapToGlobal(caret.topLeft()), caret.size());
    QVERIFY2(onScreen.adjusted(-1, 0, 1, 0).contains(seen.at),
             qPrintable(QStringLiteral("menu at %1,%2, caret at %3,%4")
                            .arg(seen.at.x())
                            .arg(seen.at.y())
                            .arg(onScreen.x())
                            .arg(onScreen.y())));
    // The keys typed nothing into the report.
    QCOMPARE(w.rpt->toPlainText(), text);
}

void TestGuiReport::printLatestReportFromItemPage()
{
    // F5 on the item page builds a report that nobody has looked at yet: that report,
    // not the one the view showed before, is printed.
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    ShowPage(w, w.tsList);
    w.Items->setChecked(3, true);
    command(w, "CreateShoppingList")->trigger();
    const QString pdf = QFileInfo(QStringLiteral("latest.pdf")).absoluteFilePath();
    f.dialogs.printerAnswers = {true};
    f.dialogs.onPrinterSetup = [pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    QTest::keyClick(w.List, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.dialogs.printerDialogs, 1);
    if (!testsystem::haveHostTool(QStringLiteral("pdftotext")))
        QSKIP("pdftotext (poppler-utils) is needed to read the printout");
    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Coffee beans")));
    QVERIFY(text.indexOf(QStringLiteral("Store: Deli")) < text.indexOf(QStringLiteral("Store: Market")));
}

void TestGuiReport::printCancelled()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    const QString before = w.rpt->toPlainText();
    bool setUp = false;
    f.dialogs.printerAnswers = {false};
    f.dialogs.onPrinterSetup = [&setUp](QPrinter& p) {
        setUp = true;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStringLiteral("cancelled.pdf"));
    };
    command(w, "PrintShoppingList")->trigger();
    QCOMPARE(f.dialogs.printerDialogs, 1);
    QVERIFY(!QFileInfo::exists(QStringLiteral("cancelled.pdf")));
    QCOMPARE(w.rpt->toPlainText(), before);
    QVERIFY(f.dialogs.asked.isEmpty());
}

void TestGuiReport::printerChoiceRemembered()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    f.dialogs.printerAnswers = {true};
    QList<QPageLayout::Orientation> offered;
    f.dialogs.onPrinterSetup = [&offered](QPrinter& p) {
        offered << p.pageLayout().orientation();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStringLiteral("landscape.pdf"));
        p.setPageOrientation(QPageLayout::Landscape);
    };
    command(w, "PrintShoppingList")->trigger();
    // The next print offers the setup as the user left it.
    f.dialogs.printerAnswers = {true};
    command(w, "PrintShoppingList")->trigger();
    QCOMPARE(offered, (QList<QPageLayout::Orientation>{QPageLayout::Portrait, QPageLayout::Landscape}));
}

void TestGuiReport::printFailureIsReported()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    f.dialogs.printerAnswers = {true};
    f.dialogs.onPrinterSetup = [](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStringLiteral("no-such-folder/trip.pdf"));
    };
    command(w, "PrintShoppingList")->trigger();
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("The shopping list could not be printed to '") +
                         QFileInfo(QStringLiteral("no-such-folder/trip.pdf")).absoluteFilePath() +
                         QStringLiteral("':\n") + testsystem::noSuchFolderText() +
                         QStringLiteral("\n\nThe file was not written.")});
    QCOMPARE(f.dialogs.asked.constFirst().icon, platform::MsgIcon::Warning);
}

QTEST_MAIN(TestGuiReport)
#include "tst_gui_report.moc"
