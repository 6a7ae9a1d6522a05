// Copy and paste of rows with the real keys and the real clipboard: Ctrl+C on the item
// list puts the selected rows on the clipboard as tab-separated lines, Ctrl+V adds such
// lines (from a spreadsheet or another list) as rows, in one step of the history; the
// text boxes keep their own Ctrl+C and Ctrl+V.

#include "ItemsGui.h"

#include "platform/Translations.h"
#include "gui/ReportView.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace {

OwnTestFolder g_folder;

ItemRow fullRow(bool checked, const std::string& qty, const std::string& item, const std::string& price,
                const std::string& amount, const std::string& store, const std::string& aisle,
                const std::string& notes)
{
    return ItemRow(checked, true, {qty, item, price, amount, store, aisle, notes});
}

// Olives and Bread checked (18.00 to spend), Milk not.
std::vector<ItemRow> sampleRows()
{
    return {fullRow(true, "3", "Olives", "4.00", "12.00", "Deli", "3", ""),
            fullRow(true, "2", "Bread", "3.00", "6.00", "Bakery", "1", "sliced"),
            fullRow(false, "1", "Milk", "1.20", "1.20", "Corner", "2", "")};
}

const QString kOlives = QStringLiteral("x|3|Olives|4.00|12.00|Deli|3|");
const QString kBread = QStringLiteral("x|2|Bread|3.00|6.00|Bakery|1|sliced");
const QString kMilk = QStringLiteral("-|1|Milk|1.20|1.20|Corner|2|");

// Each row as its check mark and seven cells.
QString rowText(const ItemRow& r)
{
    QStringList out{r.checked() ? QStringLiteral("x") : QStringLiteral("-")};
    for (const Cell c : kCells)
        out << toQString(r.cell(c));
    return out.join(QLatin1Char('|'));
}

QStringList rowsOf(const TMainForm& form)
{
    QStringList out;
    for (const ItemRow& r : form.Items->rows())
        out << rowText(r);
    return out;
}

QList<int> selectedRows(const TMainForm& form)
{
    QList<int> out;
    for (const QModelIndex& idx : form.List->selectionModel()->selectedRows())
        out << idx.row();
    std::sort(out.begin(), out.end());
    return out;
}

QList<int> range(int first, int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out << first + i;
    return out;
}

QClipboard* clipboard()
{
    return QGuiApplication::clipboard();
}

void copyKey(QWidget* w, Qt::Key key = Qt::Key_C)
{
    QTest::keyClick(w, key, Qt::ControlModifier);
}

void pasteKey(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

// Selects a row as the user would: "down" (the first row, by the key), "click R C" (a
// press on cell C of row R); "" leaves none selected.
void selectByUser(TMainForm& form, const QString& how)
{
    const QStringList words = how.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    if (words[0] == QLatin1String("down")) {
        form.List->setFocus();
        QTest::keyClick(form.List, Qt::Key_Down);
    } else if (words[0] == QLatin1String("click")) {
        pressCell(form, words[1].toInt(), words[2].toInt());
    }
}

// The status line says `expected` now or next; with "" it says nothing of pasting.
bool statusSays(const TMainForm& form, const QString& expected)
{
    const QStringList texts = statusTexts(form);
    if (!expected.isEmpty())
        return texts.contains(expected);
    return std::none_of(texts.begin(), texts.end(), [](const QString& t) {
        return t.contains(QLatin1String("paste"), Qt::CaseInsensitive);
    });
}

struct ClipboardFixture : ItemsFixture {
    explicit ClipboardFixture(std::vector<ItemRow> rows = sampleRows()) : ItemsFixture(std::move(rows))
    {
        clipboard()->setText(QStringLiteral("left alone"));
    }
    // Brings the main window back after a dialog or menu, the list with the keyboard.
    void backToList()
    {
        activate();
        form->List->setFocus();
    }
};

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory");
    }
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    // Ctrl+C (or Ctrl+Insert) on the list: the selected row's seven cells, tab-separated,
    // one line; with no row selected the clipboard is left alone and Copy is greyed.
    void copySelectedRow_data()
    {
        QTest::addColumn<QStringList>("extra"); // the cells of a fourth row, if any
        QTest::addColumn<QString>("select");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first row, selected with Down")
            << QStringList{} << "down" << int(Qt::Key_C) << "3\tOlives\t4.00\t12.00\tDeli\t3\t\n";
        QTest::newRow("row clicked on its price")
            << QStringList{} << "click 1 3" << int(Qt::Key_C) << "2\tBread\t3.00\t6.00\tBakery\t1\tsliced\n";
        QTest::newRow("Ctrl+Insert") << QStringList{} << "click 2 2" << int(Qt::Key_Insert)
                                     << "1\tMilk\t1.20\t1.20\tCorner\t2\t\n";
        QTest::newRow("empty cells") << QStringList{"", "Salt", "", "", "", "", ""} << "click 3 2"
                                     << int(Qt::Key_C) << "\tSalt\t\t\t\t\t\n";
        const QStringList foreign{"½",           "Crème fraîche 20 %", "1.99",
                                  "1.99",        "Bäckerei Müller",    "Gang 5 – Kühlregal",
                                  "日本の緑茶 🍵"};
        QTest::newRow("non-ASCII text")
            << foreign << "click 3 7" << int(Qt::Key_C) << foreign.join('\t') + "\n";
        QTest::newRow("nothing selected") << QStringList{} << "" << int(Qt::Key_C) << "left alone";
    }
    void copySelectedRow()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, select);
        QFETCH(int, key);
        QFETCH(QString, expected);
        std::vector<ItemRow> rows = sampleRows();
        if (!extra.isEmpty())
            rows.push_back(fullRow(true, toUtf8(extra[0]), toUtf8(extra[1]), toUtf8(extra[2]),
                                   toUtf8(extra[3]), toUtf8(extra[4]), toUtf8(extra[5]), toUtf8(extra[6])));
        ClipboardFixture f(std::move(rows));
        TMainForm& form = *f.form;
        const QStringList before = rowsOf(form);
        selectByUser(form, select);
        form.List->setFocus();
        copyKey(form.List, Qt::Key(key));
        QCOMPARE(clipboard()->text(), expected);
        QAction* copy = command(form, "CopyRows");
        QVERIFY(copy);
        QCOMPARE(copy->isEnabled(), !select.isEmpty());
        // Copying changes nothing.
        QCOMPARE(rowsOf(form), before);
        QCOMPARE(form.History->count(), 0);
        QVERIFY(!form.Modified);
    }

    // Ctrl+V on the list: the rows of the text after the selected row (at the end with
    // none), checked and selected; the Amount from Qty and Price; prices read as typed;
    // a header line, blank lines and lines without a tab left out; the names learnt. One
    // step takes them all back and brings them again.
    void pasteRows_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("stores");
        QTest::addColumn<QStringList>("aisles");
        QTest::addColumn<QString>("spent");

        QTest::newRow("spreadsheet: English header, CR LF, amounts not taken")
            << "Qty\tDescription\tPrice\tAmount\tStore\tAisle\tNotes\r\n2\tTea\t1.50\t99."
               "00\tDeli\t4\tgreen\r\n"
               "1\tJam\t2.00\t\tFarm shop\t\t\r\n"
            << "down"
            << QStringList{kOlives, "x|2|Tea|1.50|3.00|Deli|4|green", "x|1|Jam|2.00|2.00|Farm shop||", kBread,
                           kMilk}
            << 1 << 2 << QStringList{} << "" << QStringList{"Deli", "Farm shop"} << QStringList{"", "4"}
            << "23.00";
        QTest::newRow("missing and extra cells, none selected: at the end")
            << "4\tEggs\n1\tFlour\t0.80\t\tMill\t7\tfine\textra\tcells"
            << ""
            << QStringList{kOlives, kBread, kMilk, "x|4|Eggs|0.00|0.00|||", "x|1|Flour|0.80|0.80|Mill|7|fine"}
            << 3 << 2 << QStringList{} << "" << QStringList{"", "Mill"} << QStringList{"", "7"} << "18.80";
        QTest::newRow("blank lines, a header in capitals, after the last row")
            << "\n\nQTY\tdescription\tPRICE\n\n2\tSoap\t1.00\n \t \t\n\r\n1\tSponge\t0.50\n\n"
            << "click 2 2"
            << QStringList{kOlives, kBread, kMilk, "x|2|Soap|1.00|2.00|||", "x|1|Sponge|0.50|0.50|||"} << 3
            << 2 << QStringList{} << "" << QStringList{""} << QStringList{""} << "20.50";
        QTest::newRow("a price in the other convention")
            << "2\tButter\t2,50\tx\tDairy\t5\n"
            << "click 0 2" << QStringList{kOlives, "x|2|Butter|2.50|5.00|Dairy|5|", kBread, kMilk} << 1 << 1
            << QStringList{} << "" << QStringList{"Dairy"} << QStringList{"5"} << "23.00";
        QTest::newRow("two prices refused: one message")
            << "1\tCake\tcheap\n2\tPie\t1,234\n3\tTart\t1.00\n"
            << "" << QStringList{kOlives,
                                 kBread,
                                 kMilk,
                                 "x|1|Cake|0.00|0.00|||",
                                 "x|2|Pie|0.00|0.00|||",
                                 "x|3|Tart|1.00|3.00|||"}
            << 3 << 3
            << QStringList{"2 pasted prices could not be read (the first: 'cheap').\nThey are set to 0.00."}
            << "" << QStringList{""} << QStringList{""} << "21.00";
        QTest::newRow("one price refused")
            << "1\tCake\t-3\t\tBakery\n"
            << "" << QStringList{kOlives, kBread, kMilk, "x|1|Cake|0.00|0.00|Bakery||"} << 3 << 1
            << QStringList{"1 pasted price could not be read: '-3'.\nIt is set to 0.00."} << ""
            << QStringList{"Bakery"} << QStringList{""} << "18.00";
        QTest::newRow("cells cleaned as the boxes clean them")
            << QString("1\tTea\x01 bags\t1.00\t\tDe\uFFFFli\t\x1b"
                       "4\n")
            << "" << QStringList{kOlives, kBread, kMilk, "x|1|Tea bags|1.00|1.00|Deli|4|"} << 3 << 1
            << QStringList{} << "" << QStringList{"Deli"} << QStringList{"4"} << "19.00";
        QTest::newRow("a title line without a tab")
            << "Weekly list\n1\tTea\t2.00\n"
            << "" << QStringList{kOlives, kBread, kMilk, "x|1|Tea|2.00|2.00|||"} << 3 << 1 << QStringList{}
            << "1 line without a tab was not pasted." << QStringList{""} << QStringList{""} << "20.00";
    }
    void pasteRows()
    {
        QFETCH(QString, clip);
        QFETCH(QString, select);
        QFETCH(QStringList, after);
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(QStringList, messages);
        QFETCH(QString, status);
        QFETCH(QStringList, stores);
        QFETCH(QStringList, aisles);
        QFETCH(QString, spent);
        ClipboardFixture f;
        TMainForm& form = *f.form;
        const QStringList before = rowsOf(form);
        selectByUser(form, select);
        clipboard()->setText(clip);
        form.List->setFocus();
        pasteKey(form.List);

        QCOMPARE(rowsOf(form), after);
        QCOMPARE(selectedRows(form), range(first, count));
        QCOMPARE(form.List->currentIndex().row(), first);
        QCOMPARE(f.dialogs.texts(), messages);
        QVERIFY(f.dialogs.unexpected.isEmpty());
        QVERIFY2(statusSays(form, status), qPrintable(statusTexts(form).join(" / ")));
        for (const QString& s : stores)
            QVERIFY2(form.StoreList.indexOf(toUtf8(s)) >= 0, qPrintable(s));
        for (const QString& a : aisles)
            QVERIFY2(form.AisleList.indexOf(toUtf8(a)) >= 0, qPrintable(a));
        QVERIFY(form.Modified);
        QVERIFY(form.ReportStale);
        f.idle();
        QCOMPARE(form.edtAmtSpent->text(), spent);

        // One step: Ctrl+Z takes every pasted row back, Ctrl+Shift+Z brings them again.
        QCOMPARE(form.History->count(), 1);
        QCOMPARE(command(form, "Undo1")->text(), "Und&o Paste");
        QTest::keyClick(form.List, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowsOf(form), before);
        QVERIFY(selectedRows(form).isEmpty());
        QVERIFY(!form.Modified);
        QCOMPARE(command(form, "Redo1")->text(), "&Redo Paste");
        f.idle();
        QCOMPARE(form.edtAmtSpent->text(), "18.00");
        QTest::keyClick(form.List, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rowsOf(form), after);
        QCOMPARE(selectedRows(form), range(first, count));
        QVERIFY(form.Modified);
        f.idle();
        QCOMPARE(form.edtAmtSpent->text(), spent);
        // No message again on the way.
        QCOMPARE(f.dialogs.texts(), messages);
    }

    // Under the German translation the header the view shows in German is a header too.
    // The pasted rows are selected with the current cell in the column it was in.
    void pasteKeepsTheCurrentColumn()
    {
        ClipboardFixture f;
        TMainForm& form = *f.form;
        form.List->setFocus();
        QTest::keyClick(form.List, Qt::Key_Down);
        QTest::keyClick(form.List, Qt::Key_Right);
        QCOMPARE(form.List->currentIndex().column(), int(columnIndex(Column::Item)));
        clipboard()->setText(QStringLiteral("1\tTea\n2\tJam\n"));
        pasteKey(form.List);
        QCOMPARE(form.List->currentIndex().row(), 1);
        QCOMPARE(form.List->currentIndex().column(), int(columnIndex(Column::Item)));
    }

    void germanHeaderUnderGermanTranslation()
    {
        platform::Translations german(QStringList{QStringLiteral("de")});
        ClipboardFixture f;
        TMainForm& form = *f.form;
        QCOMPARE(form.Items->headerData(columnIndex(Column::Qty), Qt::Horizontal).toString(), "Menge");
        clipboard()->setText(QStringLiteral("Menge\tBeschreibung\tPreis\tBetrag\tLaden\tGang\tNotizen\n"
                                            "2\tBrezel\t0,80\t\tBäcker\t1\t\n"));
        pasteKey(form.List);
        QCOMPARE(rowsOf(form), (QStringList{kOlives, kBread, kMilk, "x|2|Brezel|0.80|1.60|Bäcker|1|"}));
        QCOMPARE(command(form, "Undo1")->text(), QString::fromUtf8("&Rückgängig: Einfügen"));
    }

    // Text that holds no row changes nothing: a picture greys Paste (the keys do nothing),
    // text without a tab-separated row says so on the status line.
    void nothingToPaste_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        const QString why = QStringLiteral(
            "Nothing to paste: the clipboard holds no rows (lines of cells separated by tabs).");
        QTest::addColumn<QString>("status");
        QTest::newRow("a picture") << true << QString() << false << "";
        QTest::newRow("empty text") << false << "" << true << why;
        QTest::newRow("one word") << false << "Milk" << true << why;
        QTest::newRow("lines without a tab") << false << "Milk\nBread\n" << true << why;
        QTest::newRow("blank lines and empty cells") << false << "\r\n\t\t\n \n" << true << why;
        QTest::newRow("only a header") << false << "Qty\tDescription\tPrice\n" << true << why;
    }
    void nothingToPaste()
    {
        QFETCH(bool, picture);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(QString, status);
        ClipboardFixture f;
        TMainForm& form = *f.form;
        const QStringList before = rowsOf(form);
        if (picture) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            clipboard()->setImage(image);
        } else {
            clipboard()->setText(text);
        }
        pasteKey(form.List);
        QCOMPARE(rowsOf(form), before);
        QCOMPARE(form.History->count(), 0);
        QVERIFY(!form.Modified);
        QVERIFY2(statusSays(form, status), qPrintable(statusTexts(form).join(" / ")));
        QAction* paste = command(form, "PasteRows");
        QVERIFY(paste);
        QCOMPARE(paste->isEnabled(), enabled);
        QVERIFY(f.dialogs.asked.isEmpty());
    }

    // Rows copied and pasted again come back with the same cells; pasted rows are
    // selected, so Ctrl+C copies them all, in list order, one line each.
    void copyAndPasteRoundTrip()
    {
        ClipboardFixture f(
            {fullRow(false, "½", "Crème fraîche", "1.99", "0.00", "Bäckerei Müller", "", "日本 🍵"),
             fullRow(true, "2", "Bread", "3.00", "6.00", "Bakery", "1", "sliced")});
        TMainForm& form = *f.form;
        pressCell(form, 1, columnIndex(Column::Item));
        copyKey(form.List);
        pasteKey(form.List);
        QCOMPARE(form.Items->size(), 3);
        QCOMPARE(rowText(form.Items->row(2)), rowText(form.Items->row(1)));
        QCOMPARE(selectedRows(form), QList<int>{2});

        // The first row alone, after it: the same cells, checked as a new item.
        pressCell(form, 0, columnIndex(Column::Item));
        copyKey(form.List);
        pasteKey(form.List);
        QCOMPARE(form.Items->size(), 4);
        QCOMPARE(rowText(form.Items->row(1)), "x|½|Crème fraîche|1.99|0.00|Bäckerei Müller||日本 🍵");

        // Several rows from outside, then copied back: the text as the rows hold it.
        form.List->selectionModel()->clearSelection();
        clipboard()->setText(QStringLiteral("1\tTea\t1.5\r\n3\tJam\t2,00\tignored\tFarm\t2\tstrawberry\r\n"));
        pasteKey(form.List);
        QCOMPARE(selectedRows(form), (QList<int>{4, 5}));
        QVERIFY(command(form, "CopyRows")->isEnabled());
        copyKey(form.List);
        const QString copied =
            QStringLiteral("1\tTea\t1.50\t1.50\t\t\t\n3\tJam\t2.00\t6.00\tFarm\t2\tstrawberry\n");
        QCOMPARE(clipboard()->text(), copied);
        // Pasted again, after the block: the same rows once more.
        pasteKey(form.List);
        QCOMPARE(form.Items->size(), 8);
        QCOMPARE(rowText(form.Items->row(6)), rowText(form.Items->row(4)));
        QCOMPARE(rowText(form.Items->row(7)), rowText(form.Items->row(5)));
        QCOMPARE(selectedRows(form), (QList<int>{6, 7}));
        QCOMPARE(form.History->count(), 4);
    }

    // The names a paste learnt are offered by the item dialog and saved with the list; the
    // pasted item is in the file and on the report.
    void pastedRowsReachDialogFilesAndReport()
    {
        ClipboardFixture f;
        TMainForm& form = *f.form;
        clipboard()->setText(QStringLiteral("1\tCheese\t5.00\t\tFarm shop\tCold room\n"));
        pasteKey(form.List);

        QStringList stores;
        QStringList aisles;
        ItemDialogDriver drive([&](TItemForm* d) {
            for (int i = 0; i < d->cbStores->count(); ++i)
                stores << d->cbStores->itemText(i);
            for (int i = 0; i < d->cbAisle->count(); ++i)
                aisles << d->cbAisle->itemText(i);
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(drive.shown);
        QVERIFY2(stores.contains("Farm shop"), qPrintable(stores.join(", ")));
        QVERIFY2(aisles.contains("Cold room"), qPrintable(aisles.join(", ")));
        f.backToList();

        f.dialogs.saveAnswers << QDir::current().absoluteFilePath(QStringLiteral("list.xml"));
        QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!form.Modified);
        QVERIFY(MainFormFixture::readFile(QStringLiteral("Stores.txt")).contains("Farm shop\r\n"));
        QVERIFY(MainFormFixture::readFile(QStringLiteral("Aisles.txt")).contains("Cold room\r\n"));
        QVERIFY(MainFormFixture::readFile(QStringLiteral("list.xml")).contains("Cheese"));

        form.PageControl->setCurrentWidget(form.tsReport);
        f.idle();
        const QString report = form.rpt->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("Farm shop")) && report.contains(QStringLiteral("Cheese")),
                 qPrintable(report));
    }

    // In a cell editor, the search box, the item dialog and the report page's text Ctrl+C
    // and Ctrl+V work on the box's text and leave the rows alone; back on the list they
    // copy and paste rows.
    void textBoxesKeepTheirOwnKeys_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("copied"); // what Ctrl+C in the box put on the clipboard
        QTest::addColumn<QString>("inBox");  // the box's text after Ctrl+V of "Milk\t2", a row
        QTest::newRow("cell editor (F2)") << "cell"
                                          << "Bread"
                                          << "Milk 2";
        // The search box keeps what finds an item.
        QTest::newRow("search box") << "search"
                                    << "bre"
                                    << "Milk";
        QTest::newRow("item dialog") << "dialog"
                                     << "Plums"
                                     << "Milk 2";
        QTest::newRow("report page") << "report"
                                     << "Plums"
                                     << "Milk\t2";
    }
    void textBoxesKeepTheirOwnKeys()
    {
        QFETCH(QString, box);
        QFETCH(QString, copied);
        QFETCH(QString, inBox);
        ClipboardFixture f;
        TMainForm& form = *f.form;
        pressCell(form, 1, columnIndex(Column::Item));
        QStringList before;
        int steps = -1;
        QString gotCopied;
        QString gotInBox;
        // Ctrl+C on the box's whole text, then Ctrl+V of a row's text over it.
        const auto useBox = [&](QWidget* e, const std::function<QString()>& text) {
            before = rowsOf(form);
            steps = form.History->count();
            QMetaObject::invokeMethod(e, "selectAll");
            copyKey(e);
            gotCopied = clipboard()->text();
            clipboard()->setText(QStringLiteral("Milk\t2"));
            QMetaObject::invokeMethod(e, "selectAll");
            pasteKey(e);
            gotInBox = text();
            QCOMPARE(rowsOf(form), before);
        };
        if (box == QLatin1String("cell")) {
            QTest::keyClick(form.List, Qt::Key_F2);
            QLineEdit* editor = cellEditor(form);
            QVERIFY(editor);
            useBox(editor, [editor] { return editor->text(); });
            QTest::keyClick(editor, Qt::Key_Escape);
            QTRY_VERIFY(!cellEditor(form));
        } else if (box == QLatin1String("search")) {
            QTest::keyClick(form.List, 'b');
            QVERIFY(form.edtSearch->isVisible());
            QTest::keyClicks(form.edtSearch, QStringLiteral("re"));
            QCOMPARE(form.edtSearch->text(), "bre");
            useBox(form.edtSearch, [&form] { return form.edtSearch->text(); });
            QTest::keyClick(form.edtSearch, Qt::Key_Escape);
            QVERIFY(form.pnlSearch->isHidden());
        } else if (box == QLatin1String("dialog")) {
            ItemDialogDriver drive([&](TItemForm* d) {
                retype(d->edtItem, QStringLiteral("Plums"));
                useBox(d->edtItem, [d] { return d->edtItem->text(); });
                QTest::mouseClick(d->btnCancel, Qt::LeftButton);
            });
            QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
            QVERIFY(drive.shown);
            f.backToList();
        } else {
            form.PageControl->setCurrentWidget(form.tsReport);
            f.idle();
            form.rpt->setFocus();
            form.rpt->selectAll();
            QTest::keyClicks(form.rpt, QStringLiteral("Plums"));
            useBox(form.rpt, [&form] { return form.rpt->toPlainText(); });
            form.PageControl->setCurrentWidget(form.tsList);
            f.idle();
            form.List->setFocus();
        }
        QCOMPARE(gotCopied, copied);
        QCOMPARE(gotInBox, inBox);
        QCOMPARE(rowsOf(form), before);
        QCOMPARE(form.History->count(), steps);

        // On the list the keys copy and paste rows.
        const int bread = static_cast<int>(before.indexOf(kBread));
        pressCell(form, bread, columnIndex(Column::Item));
        copyKey(form.List);
        QCOMPARE(clipboard()->text(), "2\tBread\t3.00\t6.00\tBakery\t1\tsliced\n");
        clipboard()->setText(QStringLiteral("4\tPears"));
        pasteKey(form.List);
        QStringList after = before;
        after.insert(bread + 1, QStringLiteral("x|4|Pears|0.00|0.00|||"));
        QCOMPARE(rowsOf(form), after);
    }

    // Items > Copy and Paste beside Undo and Redo, and in the list's pop-up menu: greyed
    // while no row is selected, or while the clipboard holds no text.
    void menuEntriesFollowSelectionAndClipboard()
    {
        ClipboardFixture f;
        TMainForm& form = *f.form;
        QAction* copy = command(form, "CopyRows");
        QAction* paste = command(form, "PasteRows");
        QVERIFY(copy && paste);
        QVERIFY(!copy->isEnabled());
        QVERIFY(paste->isEnabled());
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        clipboard()->setImage(image);
        QVERIFY(!paste->isEnabled());
        clipboard()->setText(QStringLiteral("1\tTea\n"));
        QVERIFY(paste->isEnabled());

        pressCell(form, 2, columnIndex(Column::Item));
        QVERIFY(copy->isEnabled());
        // Deleting the selected row leaves none: Copy is greyed again.
        QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!copy->isEnabled());
        // So it is after a new list replaced the rows.
        pressCell(form, 0, columnIndex(Column::Item));
        QVERIFY(copy->isEnabled());
        f.dialogs.answers << platform::MsgResult::No;
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(form.Items->size(), 0);
        QVERIFY(!copy->isEnabled());
    }

    // The pop-up menu's entries copy and paste as the keys do; the Items menu's from the
    // keyboard too (Alt+I, then C or P).
    void menusCopyAndPaste_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::newRow("Items menu") << false;
        QTest::newRow("pop-up menu of the list") << true;
    }
    void menusCopyAndPaste()
    {
        QFETCH(bool, popup);
        ClipboardFixture f;
        TMainForm& form = *f.form;
        pressCell(form, 1, columnIndex(Column::Item));
        QMenu* menu = popup ? form.puList : form.findChild<QMenu*>(QStringLiteral("Items1"));
        QVERIFY(menu);
        const auto choose = [&](Qt::Key letter) {
            if (popup) {
                // The right button, and the context-menu event the window system makes of it.
                const QPoint at = cellCenter(form, 1, columnIndex(Column::Item));
                pressCell(form, 1, columnIndex(Column::Item), Qt::RightButton);
                QContextMenuEvent request(QContextMenuEvent::Mouse, at, form.List->viewport()->mapToGlobal(at));
                QApplication::sendEvent(form.List->viewport(), &request);
            } else
                QTest::keyClick(form.List, Qt::Key_I, Qt::AltModifier);
            QTRY_VERIFY(menu->isVisible());
            QTest::keyClick(menu, letter);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            f.backToList();
        };
        choose(Qt::Key_C);
        QCOMPARE(clipboard()->text(), "2\tBread\t3.00\t6.00\tBakery\t1\tsliced\n");
        choose(Qt::Key_P);
        QCOMPARE(rowsOf(form), (QStringList{kOlives, kBread, "x|2|Bread|3.00|6.00|Bakery|1|sliced", kMilk}));
        QCOMPARE(selectedRows(form), QList<int>{2});
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
