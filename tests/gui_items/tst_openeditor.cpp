// A cell editor still open is part of the list: whatever command comes next (by its key,
// its menu or the window's close box) sees the text typed into it, as if Enter had been
// pressed first.

#include "ItemsGui.h"
#include "ShownName.h"

#include "core/listformat/ListFile.h"
#include "gui/ReportView.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using platform::MsgResult;

namespace {

// Shared by the whole run: the tests write and read their lists by bare file names, so this folder
// has to be claimed before a test function touches the disk.
OwnTestFolder g_folder;

// Each row is picked to make one edit of Milk, row 1, visible. Bread and Olives sit on either side
// of it, so a sort that uses the new text has to move Milk up, and Olives starts unchecked so that
// checking everything changes something.
std::vector<ItemRow> sampleRows()
{
    return {makeRow(true, "2", "Bread", "3.00", "Bakery", "1"), makeRow(true, "1", "Milk", "1.00", "Market", "2"),
            makeRow(false, "3", "Olives", "4.00", "Deli", "3")};
}

// Goes through the program's own list writer, so the form opens a list in the format it saves
// itself.
QByteArray listBytes(const std::vector<ItemRow>& rows)
{
    return QByteArray::fromStdString(listfile::listFileText(rows));
}

// Opens the menu of the menu bar with this accelerator and picks an entry by its own, as
// the keyboard does; the menu, not the editor, has the keyboard meanwhile.
void pickFromMenu(QWidget* focus, Qt::Key menuKey, Qt::Key entryKey)
{
    QTest::keyClick(focus, menuKey, Qt::AltModifier);
    // The popup can appear after the key press has returned, hence the retry. If no menu comes,
    // the macro records the failure and returns from this helper, so the entry key is never sent
    // to a null widget.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), entryKey);
}

} // namespace

// One table-driven test types into an open editor and then gives a command; each row of the table
// picks its branch by the command string. A second test is the counterpart, where Escape has
// dropped the text before the command arrives.
class TestOpenEditor : public QObject {
    Q_OBJECT
private slots:
    // When this check fails, Qt Test runs none of the test functions, so no list is written
    // outside a claimed folder.
    void initTestCase() { QVERIFY2(g_folder.claim(), "run it through ctest: it empties its working directory"); }
    // Qt Test calls this before every data row too, so a copy.xml or picked.xml found by a check
    // was written by that same row.
    void init() { g_folder.empty(); }
    void cleanupTestCase() { g_folder.empty(); }

    // Milk's cell is clicked, F2 opens its editor, the new text is typed without Enter,
    // then the command comes. `seen` names where the typed text must show up.
    void commandSeesTypedText_data()
    {
        // The names and types here have to match the QFETCH lines of the test, and the values of
        // each row follow this order.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("seen");

        // The first value selects the branch in the test, so a new command needs a branch of its
        // own, or it ends in QFAIL.
        QTest::newRow("Ctrl+S, description") << "Ctrl+S" << 2 << "Oat milk" << "<Item>Oat milk</Item>";
        QTest::newRow("Ctrl+S, price") << "Ctrl+S" << 3 << "1.49" << "<Price>1.49</Price>";
        // Checks a derived value: Milk costs 1.00, so quantity 4 gives an amount of 4.00. No other
        // row can supply that text, as Bread comes to 6.00 and Olives to 12.00.
        QTest::newRow("Ctrl+S, quantity and its amount") << "Ctrl+S" << 1 << "4" << "<Amount>4.00</Amount>";
        QTest::newRow("Ctrl+O asks to save first") << "Ctrl+O" << 2 << "Oat milk" << "<Item>Oat milk</Item>";
        QTest::newRow("Ctrl+Alt+N asks to save first") << "Ctrl+Alt+N" << 2 << "Oat milk" << "<Item>Oat milk</Item>";
        QTest::newRow("Save As") << "Ctrl+Alt+A" << 7 << "organic" << "<Notes>organic</Notes>";
        QTest::newRow("Save As Default List") << "Ctrl+Alt+D" << 5 << "Corner" << "<Store>Corner</Store>";
        QTest::newRow("Save Selected Items") << "Ctrl+L" << 2 << "Oat milk" << "<Item>Oat milk</Item>";
        QTest::newRow("Exit from the menu asks to save") << "Exit" << 2 << "Oat milk" << "<Item>Oat milk</Item>";
        QTest::newRow("close box asks to save") << "close" << 6 << "12" << "<Aisle>12</Aisle>";
        // The name sorts before Bakery and Deli. Milk's old store, Market, would sort last, so
        // Milk reaches the top only if the typed store is used.
        QTest::newRow("F5 sorts and builds the report by it") << "F5" << 5 << "Aardvark Foods" << "Aardvark Foods";
        QTest::newRow("Ctrl+P prints it") << "Ctrl+P" << 2 << "Oat milk" << "Oat milk";
        QTest::newRow("page switch shows it") << "tab" << 2 << "Oat milk" << "Oat milk";
        // Apricots sorts before Bread and Olives, while the old text Milk would land between them.
        QTest::newRow("header sort orders by it") << "header" << 2 << "Apricots" << "Apricots";
        QTest::newRow("View Shopping Order orders by it") << "shop order" << 5 << "Aardvark Foods" << "Aardvark Foods";
        QTest::newRow("Duplicate offers it") << "Ctrl+Alt+C" << 2 << "Oat milk" << "Oat milk";
        QTest::newRow("Check all from the menu keeps it") << "check all" << 2 << "Oat milk" << "Oat milk";
        QTest::newRow("a list dropped on the window asks to save first")
            << "drop" << 2 << "Oat milk" << "<Item>Oat milk</Item>";
    }
    void commandSeesTypedText()
    {
        QFETCH(QString, command);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, seen);
        // Both lists have to be on disk before the fixture is built, because the form already
        // holds the three items of Pantrio.xml when it is first looked at.
        MainFormFixture::writeFile("Pantrio.xml", listBytes(sampleRows()));
        MainFormFixture::writeFile("other.xml", listBytes({makeRow(true, "1", "Tea", "2.00")}));
        MainFormFixture f;
        TMainForm& form = *f.form;
        QCOMPARE(form.Items->size(), 3);
        form.activateWindow();
        // Activation comes from the window system some time later, and without it the editor would
        // not get the keyboard focus that is checked below.
        QTRY_VERIFY(form.isActiveWindow());
        f.idle();

        QLineEdit* editor = openCellEditor(form, 1, column);
        QVERIFY(editor);
        QCOMPARE(form.SelectedRow(), 1);
        // The typed text replaces the old one instead of being added to it; a price of 1.00 would
        // otherwise not become exactly 1.49.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        // Makes sure the editor is still open when the command comes, since otherwise the row
        // would pass without testing anything.
        QVERIFY(editor->hasFocus());

        // Searches the raw bytes on disk, not the form, so it proves the text was saved. A failed
        // check returns from the lambda only: the test is marked as failed, but the lines after
        // the call still run.
        auto fileHolds = [&](const QString& name) {
            const QByteArray bytes = MainFormFixture::readFile(name);
            QVERIFY2(bytes.contains(seen.toUtf8()), qPrintable(name + ":\n" + QString::fromUtf8(bytes)));
        };
        const QString yesToSave = shown("Would you like to save changes to './Pantrio.xml'?");

        if (command == "Ctrl+S") {
            QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
            fileHolds("Pantrio.xml");
            // The message may be on display or still waiting behind another one, so both places
            // are searched.
            QVERIFY((QStringList{form.StatusText()} + form.StatusQueue).contains(shown("Saved list to ./Pantrio.xml")));
            QVERIFY(!form.Modified);
        } else if (command == "Ctrl+O") {
            // Answers are queued before the key press, because the questions are asked while the
            // key is being handled.
            f.dialogs.answers << MsgResult::Yes;
            f.dialogs.openAnswers << QDir::current().absoluteFilePath("other.xml");
            QTest::keyClick(editor, Qt::Key_O, Qt::ControlModifier);
            // Looks at the first question only; value(0) gives an empty string if nothing was
            // asked, which fails the comparison without reading past the end.
            QCOMPARE(f.dialogs.texts().value(0), yesToSave);
            fileHolds("Pantrio.xml");
            // Tea comes from other.xml, so the old list was saved with the edit and the new one
            // was then really opened.
            QCOMPARE(cellText(form, 0, Cell::Item), "Tea");
        } else if (command == "Ctrl+Alt+N") {
            f.dialogs.answers << MsgResult::Yes;
            QTest::keyClick(editor, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(f.dialogs.texts(), QStringList{yesToSave});
            fileHolds("Pantrio.xml");
            QCOMPARE(form.Items->size(), 0);
        } else if (command == "Ctrl+Alt+A") {
            f.dialogs.saveAnswers << QDir::current().absoluteFilePath("copy.xml");
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
            fileHolds("copy.xml");
        } else if (command == "Ctrl+Alt+D") {
            f.dialogs.answers << MsgResult::Yes;
            QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
            fileHolds("Pantrio.xml");
        } else if (command == "Ctrl+L") {
            f.dialogs.saveAnswers << QDir::current().absoluteFilePath("picked.xml");
            QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
            fileHolds("picked.xml");
        } else if (command == "Exit" || command == "close") {
            // Both ways out share the checks: one question, answered with Yes, and the edit in the
            // default list. The wait allows for a window that closes only after the event has been
            // handled.
            f.dialogs.answers << MsgResult::Yes;
            if (command == "Exit")
                pickFromMenu(editor, Qt::Key_F, Qt::Key_X);
            else
                form.close();
            QTRY_VERIFY(!form.isVisible());
            QCOMPARE(f.dialogs.texts(), QStringList{yesToSave});
            fileHolds("Pantrio.xml");
        } else if (command == "F5") {
            QTest::keyClick(editor, Qt::Key_F5);
            QCOMPARE(cellText(form, 0, Cell::Store), seen);
            form.PageControl->setCurrentWidget(form.tsReport);
            // The text has to start with this store, so the report was built after the sort and
            // not merely with the new name somewhere in it.
            QVERIFY2(form.rpt->toPlainText().startsWith("Store: " + seen), qPrintable(form.rpt->toPlainText()));
        } else if (command == "Ctrl+P") {
            const QString pdf = QDir::current().absoluteFilePath("printed.pdf");
            f.dialogs.printerAnswers << true;
            // Turns the job into a PDF in the test folder, so no real printer is needed. The path
            // is captured by value because the callback is stored in the fixture.
            f.dialogs.onPrinterSetup = [pdf](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf);
            };
            QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(f.dialogs.printerDialogs, 1);
            // What is printed is the report view's document.
            QVERIFY2(form.rpt->toPlainText().contains(seen), qPrintable(form.rpt->toPlainText()));
        } else if (command == "tab") {
            QTabBar* bar = form.PageControl->tabBar();
            // Clicks the tab itself, as a user would, instead of setting the page from code, so
            // the switch happens with the editor still open.
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
            QCOMPARE(form.PageControl->currentWidget(), form.tsReport);
            QVERIFY2(form.rpt->toPlainText().contains(seen), qPrintable(form.rpt->toPlainText()));
        } else if (command == "header") {
            clickHeader(form, 2);
            QCOMPARE(cellText(form, 0, Cell::Item), seen);
        } else if (command == "shop order") {
            QTest::mouseClick(form.btnStoreSort, Qt::LeftButton);
            QCOMPARE(cellText(form, 0, Cell::Store), seen);
        } else if (command == "Ctrl+Alt+C") {
            QString offered;
            // Has to exist before the key press, which opens the dialog. It notes the offered
            // description and rejects the dialog, so no item is added.
            ItemDialogDriver drive([&](TItemForm* d) {
                offered = d->edtItem->text();
                d->reject();
            });
            QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
            // Tells a dialog that never opened apart from one that offered the wrong text.
            QVERIFY(drive.shown);
            QCOMPARE(offered, seen);
        } else if (command == "drop") {
            f.dialogs.answers << MsgResult::Yes;
            // The events keep only a pointer to this data, so it has to outlive both of them.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(QDir::current().absoluteFilePath("other.xml"))});
            const QPoint at = form.rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &enter);
            // A drop follows only an accepted enter event in real use, so the drop is not sent
            // unless the form takes the file.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&form, &drop);
            // Opening may happen after the drop event returns, so the new list is waited for
            // first; by then the question has been asked and the old list written.
            QTRY_COMPARE(cellText(form, 0, Cell::Item), "Tea");
            QCOMPARE(f.dialogs.texts(), QStringList{yesToSave});
            fileHolds("Pantrio.xml");
        } else if (command == "check all") {
            pickFromMenu(editor, Qt::Key_I, Qt::Key_A);
            // Olives was unchecked at the start, so its check mark shows that the command ran
            // before Milk's text is looked at.
            QTRY_VERIFY(form.Items->row(2).checked());
            QCOMPARE(cellText(form, 1, Cell::Item), seen);
        } else {
            QFAIL("unknown command");
        }
        // The edit is over, and it was taken as Enter takes it.
        QVERIFY(!cellEditor(form));
        QVERIFY(f.dialogs.unexpected.isEmpty());
    }

    // Committing first changes nothing when no editor is open, and an editor left with
    // Escape stays undone.
    void nothingToCommit()
    {
        MainFormFixture::writeFile("Pantrio.xml", listBytes(sampleRows()));
        MainFormFixture f;
        TMainForm& form = *f.form;
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        QLineEdit* editor = openCellEditor(form, 1, 2);
        QVERIFY(editor);
        QTest::keyClicks(editor, "Oat milk");
        // Escape closes the editor and throws the text away, so the save that follows has nothing
        // to commit.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!cellEditor(form));
        // Sent to the list, as the editor that took the keys before is gone.
        QTest::keyClick(form.List, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!MainFormFixture::readFile("Pantrio.xml").contains("Oat milk"));
        QCOMPARE(cellText(form, 1, Cell::Item), "Milk");
        // A plain save to the file already open asks nothing, so a question here would mean the
        // command did something else.
        QVERIFY(f.dialogs.asked.isEmpty());
    }
};

// Creates the application object before the tests, which widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestOpenEditor)
#include "tst_openeditor.moc"
