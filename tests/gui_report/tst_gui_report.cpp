// The report page as the user meets it: when the report is built and in which order,
// View Shopping Order on both pages, the commands that follow the page, and printing.

#include "TripReport.h"
#include "MainFormFixture.h"
#include "app/pt_main.h"
#include "items/ItemModel.h"

#include <QAction>
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <cmath>
#include <vector>

namespace {

ItemRow Row(bool checked, const char* qty, const char* item, const char* price, const char* amount,
            const char* store, const char* aisle, const char* notes = "")
{
    return ItemRow{checked, std::string(1, ' '), {qty, item, price, amount, store, aisle, notes}};
}

// The worked trip, but with Market listed before Deli: not in shopping order.
std::vector<ItemRow> TripRows()
{
    return {Row(true, "2", "Milk", "1.25", "2.50", "Market", "3", "low fat"),
            Row(true, "1", "Bread", "2.10", "2.10", "Market", "7"),
            Row(true, "3", "Olives", "0.99", "2.97", "Deli", "1"),
            Row(false, "1", "Coffee beans", "12.00", "12.00", "Deli", "2")};
}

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
        out << QString::fromStdString(r.cell(CellItem));
    return out;
}

void ShowPage(TMainForm& w, QWidget* page) { w.PageControl->setCurrentWidget(page); }

// Rows as a freshly opened list leaves them: the amounts and report due at the next idle.
void LoadRows(MainFormFixture& f, std::vector<ItemRow> rows)
{
    f.form->Items->setRows(std::move(rows));
    f.form->RefreshPending = true;
}

const QStringList kAscending = {"Olives", "Coffee beans", "Milk", "Bread"};
const QStringList kDescending = {"Bread", "Milk", "Coffee beans", "Olives"};
const QStringList kFileOrder = {"Milk", "Bread", "Olives", "Coffee beans"};

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF with their places in points (origin top left), in reading order.
struct Word {
    QString text;
    double x = 0, y = 0, height = 0;
};
QList<Word> Words(const QString& pdf)
{
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> out;
    const QString xml = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.push_back({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble() - m.captured(2).toDouble()});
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

// Prints a document as it is, as the place of an unindented report on the page.
void PrintAsIs(const QTextDocument& doc, const QString& pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    doc.print(&printer);
}

bool Near(double actual, double expected, double tolerance) { return std::abs(actual - expected) <= tolerance; }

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
    w.CreateShoppingList->trigger();
    QCOMPARE(ItemOrder(w), kAscending);
    QCOMPARE(w.rpt->toPlainText(), kTripReport);
    QCOMPARE(w.rpt->document()->blockCount(), 26); // 25 lines and the empty end after them
    QVERIFY(!w.Modified);
}

void TestGuiReport::reportStyles()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    QTextDocument* doc = w.rpt->document();
    const int basePixels = QFontInfo(w.rpt->font()).pixelSize();
    auto formatOf = [doc](int blockNo) {
        const QTextBlock b = doc->findBlockByNumber(blockNo);
        QTextCursor c(b);
        c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat();
    };
    // "Store: Market" bold and 8 pixels taller, its total bold, the item lines plain.
    QVERIFY(doc->findBlockByNumber(0).text() == QStringLiteral("Store: Market"));
    QCOMPARE(formatOf(0).fontWeight(), int(QFont::Bold));
    QCOMPARE(qRound(formatOf(0).fontPointSize() * w.rpt->logicalDpiY() / 72.0), basePixels + 8);
    QVERIFY(doc->findBlockByNumber(11).text().contains(QStringLiteral("Total spent")));
    QCOMPARE(formatOf(11).fontWeight(), int(QFont::Bold));
    QVERIFY(!formatOf(11).hasProperty(QTextFormat::FontPointSize));
    QVERIFY(formatOf(5).fontWeight() != int(QFont::Bold));
    QVERIFY(formatOf(2).fontWeight() != int(QFont::Bold));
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
    w.rpt->append(QStringLiteral("my note"));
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
        r.Checked = false;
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
    w.StoreAisleSort->trigger();
    QCOMPARE(ItemOrder(w), kAscending);
    QCOMPARE(StoreHeadings(w), (QStringList{"Deli", "Market"}));
    QVERIFY(w.Modified);
    QVERIFY(!w.ReportStale);
    w.StoreAisleSort->trigger();
    QCOMPARE(ItemOrder(w), kDescending);
    QCOMPARE(StoreHeadings(w), (QStringList{"Market", "Deli"}));
}

void TestGuiReport::addAndDeleteFollowThePage()
{
    MainFormFixture f;
    TMainForm& w = *f.form;
    f.idle();
    const bool mainMenuDelete = w.DeletetheSelectedItem1->isEnabled();
    QVERIFY(w.AddRow->isEnabled());
    QVERIFY(w.DeleteRow->isEnabled());
    ShowPage(w, w.tsReport);
    f.idle();
    QVERIFY(!w.AddRow->isEnabled());
    QVERIFY(!w.AddaNewItem2->isEnabled());
    QVERIFY(!w.DeleteRow->isEnabled());
    QCOMPARE(w.DeletetheSelectedItem1->isEnabled(), mainMenuDelete);
    QVERIFY(w.CreateShoppingList->isEnabled());
    QVERIFY(w.PrintShoppingList->isEnabled());
    ShowPage(w, w.tsList);
    f.idle();
    QVERIFY(w.AddRow->isEnabled());
    QVERIFY(w.AddaNewItem2->isEnabled());
    QVERIFY(w.DeleteRow->isEnabled());
}

void TestGuiReport::printToPdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the printout");
    MainFormFixture f;
    TMainForm& w = *f.form;
    LoadRows(f, TripRows());
    f.idle();
    ShowPage(w, w.tsReport);
    w.CreateShoppingList->trigger();
    // The user's edit is printed with the report.
    w.rpt->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.rpt, QStringLiteral("ask for bags"));
    const QString viewed = w.rpt->toPlainText();
    QCOMPARE(viewed, kTripReport + QStringLiteral("ask for bags"));
    PrintAsIs(*w.rpt->document(), QFileInfo(QStringLiteral("as-is.pdf")).absoluteFilePath());

    const QString pdf = QFileInfo(QStringLiteral("trip.pdf")).absoluteFilePath();
    f.dialogs.printerAnswers = {true};
    f.dialogs.onPrinterSetup = [pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    w.setWindowTitle(QStringLiteral("Shopping List Manager - trip.xml"));
    QTest::keyClick(w.rpt, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.dialogs.printerDialogs, 1);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QVERIFY(f.dialogs.asked.isEmpty());
    // The view is untouched.
    QCOMPARE(w.rpt->toPlainText(), viewed);

    QVERIFY(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(
        QRegularExpression(QStringLiteral("Title:\\s+Shopping List Manager - trip.xml\\n"))));
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Total spent in this store: +2.97\\n"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("____ +2 Milk +1.25 +2.50 +Market +3\\n +low fat\\n"))));
    QVERIFY(text.contains(QStringLiteral("ask for bags")));

    // Against the report printed as it is: two characters further right, two plain lines
    // further down, store headings still larger than the rest.
    const QList<Word> asIs = Words(QStringLiteral("as-is.pdf"));
    const QList<Word> printed = Words(pdf);
    const Word qty0 = First(asIs, QStringLiteral("Qty")), item0 = First(asIs, QStringLiteral("Item"));
    const Word dashes0 = First(asIs, QStringLiteral("---"));
    const double charWidth = (item0.x - qty0.x) / 4;
    const double lineHeight = dashes0.y - qty0.y;
    QVERIFY(charWidth > 1 && lineHeight > 1);
    for (const QString& word : {QStringLiteral("Store:"), QStringLiteral("Qty"), QStringLiteral("____"),
                                QStringLiteral("Total"), QStringLiteral("bags")}) {
        const Word before = First(asIs, word), after = First(printed, word);
        QVERIFY2(!after.text.isEmpty(), qPrintable(word));
        QVERIFY2(Near(after.x - before.x, 2 * charWidth, charWidth / 4), qPrintable(word));
        QVERIFY2(Near(after.y - before.y, 2 * lineHeight, lineHeight / 4), qPrintable(word));
    }
    QVERIFY(First(printed, QStringLiteral("Store:")).height > 1.2 * First(printed, QStringLiteral("Qty")).height);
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
    w.CreateShoppingList->trigger();
    const QString pdf = QFileInfo(QStringLiteral("latest.pdf")).absoluteFilePath();
    f.dialogs.printerAnswers = {true};
    f.dialogs.onPrinterSetup = [pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    QTest::keyClick(w.List, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(f.dialogs.printerDialogs, 1);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is needed to read the printout");
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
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
    w.PrintShoppingList->trigger();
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
    w.PrintShoppingList->trigger();
    // The next print offers the setup as the user left it.
    f.dialogs.printerAnswers = {true};
    w.PrintShoppingList->trigger();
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
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    w.PrintShoppingList->trigger();
    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("The shopping list could not be printed.")});
}

QTEST_MAIN(TestGuiReport)
#include "tst_gui_report.moc"
