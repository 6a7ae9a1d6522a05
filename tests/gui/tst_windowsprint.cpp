// Printing the report to a PDF file in the Windows build, read back as bytes (poppler, which
// the other print tests read printouts with, cannot run inside Wine): the file is whole,
// holds the report's page and is titled with the window's caption; a second print replaces
// the first and leaves no temporary file beside it. With SLM_PRINT_COPY set, the first PDF
// is also copied there (scripts/screenshot-windows.sh renders its first page). Windows only.

#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/listformat/ListFile.h"
#include "core/rows/ItemModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
OwnTestFolder g_folder;

ItemRow row(bool checked, const char* qty, const char* item, const char* price, const char* store,
            const char* aisle, const char* notes = "")
{
    return ItemRow(checked, true, {qty, item, price, "", store, aisle, notes});
}

// The list of the screenshots in the README.
const std::vector<ItemRow> kList = {
    row(true, "3", "Olives", "0.99", "Deli", "1"),        row(false, "1", "Coffee beans", "12.00", "Deli", "2"),
    row(true, "2", "Milk", "1.25", "Market", "3", "low fat"), row(true, "1", "Bread", "2.10", "Market", "7"),
    row(false, "6", "Eggs", "0.35", "Farm Stand", "", "free range"),
    row(true, "1", "Cr\xc3\xa8me fra\xc3\xae" "che", "1,250.00", "Market", "4")};

// Prints the report as Print to File (PDF) into `name` does, once the idle moment after
// opening has made the report.
void printTo(MainFormFixture& f, const QString& name)
{
    f.idle();
    PrintChoices choices;
    choices.pdf = QFileInfo(name).absoluteFilePath();
    f.dialogs.printerAnswers = {true};
    f.dialogs.printChoices = {choices};
    QTest::keyClick(f.form.get(), Qt::Key_P, Qt::ControlModifier);
}

// A PDF text string as Qt writes it: UTF-16 big-endian after a byte-order mark, with the
// bytes that are parentheses or backslashes escaped.
QByteArray pdfString(const QString& text)
{
    QByteArray out("(\xfe\xff");
    for (const QChar c : text) {
        for (const char byte : {char(c.unicode() >> 8), char(c.unicode() & 0xff)}) {
            if (byte == '(' || byte == ')' || byte == '\\')
                out.append('\\');
            out.append(byte);
        }
    }
    return out + ')';
}

int pageCount(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n")); }
} // namespace

class TestWindowsPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
        g_folder.empty();
        const QByteArray list = QByteArray::fromStdString(listfile::listFileText(kList));
        MainFormFixture::writeFile(QStringLiteral("Pantrio.xml"), list);
    }
    void cleanupTestCase() { g_folder.empty(); }

    void printsAWholeTitledPdf()
    {
        MainFormFixture f;
        printTo(f, QStringLiteral("list.pdf"));
        QVERIFY(f.dialogs.unexpected.isEmpty());
        const QByteArray pdf = MainFormFixture::readFile(QStringLiteral("list.pdf"));
        QVERIFY(pdf.startsWith("%PDF-1."));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        QCOMPARE(pageCount(pdf), 1);
        // Text was printed, in a font embedded in the file.
        QVERIFY(pdf.contains("/FontFile2"));
        QVERIFY(pdf.contains("/Title " + pdfString(f.form->windowTitle())));
        const QString copy = qEnvironmentVariable("SLM_PRINT_COPY");
        if (!copy.isEmpty()) {
            QFile::remove(copy);
            QVERIFY(QFile::copy(QStringLiteral("list.pdf"), copy));
        }
    }

    void aPrintReplacesAnOlderFile()
    {
        MainFormFixture f;
        MainFormFixture::writeFile(QStringLiteral("again.pdf"), QByteArray("an older file"));
        for (int i = 0; i < 2; ++i) {
            printTo(f, QStringLiteral("again.pdf"));
            const QByteArray pdf = MainFormFixture::readFile(QStringLiteral("again.pdf"));
            QVERIFY(pdf.startsWith("%PDF-1."));
            QVERIFY(pdf.trimmed().endsWith("%%EOF"));
            QCOMPARE(pageCount(pdf), 1);
            QVERIFY(pdf.contains("/FontFile2"));
        }
        QVERIFY(f.dialogs.unexpected.isEmpty());
        // No temporary file is left beside it.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                 (QStringList{"Pantrio.xml", "again.pdf", "list.pdf"}));
    }
};

QTEST_MAIN(TestWindowsPrint)
#include "tst_windowsprint.moc"
