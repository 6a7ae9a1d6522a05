// The item list driven as a user would: presses, F2 and in-place edits, space, header
// sorts and the quick search.

#include "ItemsGui.h"
#include "KeyboardPopup.h"

#include "core/listformat/ListFile.h"
#include "gui/ReportView.h"
#include "platform/Beep.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>

namespace {
// The row order matters to the tests: Qty "2", "10", "9", "1", "3", "1" is out of order both as
// text and as numbers, two rows share Qty "1", "milk" is lower case among capitals, and "Decaf
// coffee" holds "coffee" without beginning with it. Checked and unchecked rows alternate, starting
// with unchecked Bread. Changing a value or the order here changes expected results in the sort,
// search and check-box tests.
std::vector<ItemRow> sampleRows()
{
    return {makeRow(false, "2", "Bread", "3.00", "Bakery", "1"),    makeRow(true, "10", "Mustard", "1.00", "Deli", "2"),
            makeRow(false, "9", "Olives", "1,250.00", "Deli", "3"), makeRow(true, "1", "milk", "99.00", "Market", "4"),
            makeRow(false, "3", "Decaf coffee", "5.00", "Market", "5"), makeRow(true, "1", "Coffee", "7.50", "Market", "5")};
}

// Types a key sequence such as "Down, Right, Ctrl+End" into `target`, a key at a time.
void typeKeys(QWidget* target, const QString& keys)
{
    for (const QString& part : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QKeySequence key = QKeySequence::fromString(part.trimmed(), QKeySequence::PortableText);
        QVERIFY2(key.count() == 1, qPrintable(part));
        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
    }
}

QStringList column(TMainForm& form, Cell cell)
{
    QStringList out;
    for (int r = 0; r < form.Items->size(); ++r)
        out << cellText(form, r, cell);
    return out;
}
} // namespace

class TestListView : public QObject {
    Q_OBJECT
private slots:
    // SortColumn lives outside the form, so it would carry over from one test to the next. A
    // leftover 1 could make the first header click in headerSorts() count as a second click on the
    // same column.
    void init() { SortColumn = -1; }

    // Which cell F2 opens after the given presses on row 2: the pressed cell is the current
    // one. The amount is no text to edit, and F2 on it beeps.
    void pressThenF2OpensChosenCell_data()
    {
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<int>("opened"); // -1: no editor
        QTest::addColumn<int>("beeps");
        QTest::newRow("nothing pressed yet: the first cell, Qty") << QList<int>{} << 1 << 0;
        QTest::newRow("qty") << QList<int>{1} << 1 << 0;
        QTest::newRow("description") << QList<int>{2} << 2 << 0;
        QTest::newRow("price") << QList<int>{3} << 3 << 0;
        QTest::newRow("store") << QList<int>{5} << 5 << 0;
        QTest::newRow("aisle") << QList<int>{6} << 6 << 0;
        QTest::newRow("notes") << QList<int>{7} << 7 << 0;
        QTest::newRow("amount edits nothing") << QList<int>{4} << -1 << 1;
        QTest::newRow("amount after the price is current") << QList<int>{3, 4} << -1 << 1;
        QTest::newRow("a click on the check box keeps the description") << QList<int>{2, 0} << 2 << 0;
        QTest::newRow("last press wins") << QList<int>{7, 1} << 1 << 0;
    }
    void pressThenF2OpensChosenCell()
    {
        QFETCH(QList<int>, presses);
        QFETCH(int, opened);
        QFETCH(int, beeps);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        form.SelectRow(2);
        for (int c : presses)
            pressCell(form, 2, c);
        const int beepsBefore = platform::beepCount();
        QTest::keyClick(form.List, Qt::Key_F2);
        QCOMPARE(platform::beepCount() - beepsBefore, beeps);
        QLineEdit* editor = cellEditor(form);
        if (opened < 0) {
            QVERIFY(!editor);
            return;
        }
        QVERIFY(editor);
        QRect cell;
        QVERIFY(form.CellRect(2, opened, cell));
        QCOMPARE(editor->geometry(), QRect(cell.topLeft(), cell.size() + QSize(2, 2)));
        QCOMPARE(editor->text(), cellText(form, 2, *cellOf(columnAt(opened))));
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // A long cell shows its first line, and of that no more than a few thousand
    // characters (laying out megabytes to paint one row would freeze the window); the row
    // keeps the whole text, and the cell editor all of it (a line break as a space).
    void longCellShowsItsStart_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited"); // the editor holds no line break
        const QString many = QString(5000, QLatin1Char('x'));
        QTest::newRow("short: whole") << "buy two" << "buy two" << "buy two";
        QTest::newRow("long: cut, with an ellipsis") << many << many.left(4096) + QChar(0x2026) << many;
        QTest::newRow("line break: first line")
            << "first\nsecond" << QString("first") + QChar(0x2026) << "first second";
        const QString accents(5000, QChar(0x00e9));
        QTest::newRow("characters, not bytes")
            << accents << QString(4096, QChar(0x00e9)) + QChar(0x2026) << accents;
    }
    void longCellShowsItsStart()
    {
        QFETCH(QString, notes);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        std::vector<ItemRow> rows = sampleRows();
        rows[2].setCell(Cell::Notes, notes.toStdString());
        ItemsFixture f(rows);
        TMainForm& form = *f.form;
        const QModelIndex cell = form.Items->index(2, columnIndex(Column::Notes));
        QCOMPARE(form.Items->data(cell, Qt::DisplayRole).toString(), shown);
        QCOMPARE(form.Items->data(cell, Qt::EditRole).toString(), notes);
        form.SelectRow(2);
        pressCell(form, 2, columnIndex(Column::Notes));
        QTest::keyClick(form.List, Qt::Key_F2);
        QLineEdit* editor = cellEditor(form);
        QVERIFY(editor);
        QCOMPARE(editor->text(), edited);
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(cellText(form, 2, Cell::Notes), notes);
    }

    void f2WithoutSelectedRowDoesNothing()
    {
        ItemsFixture f(sampleRows());
        pressCell(*f.form, 1, 3);
        // Only the selection goes; clearSelection() leaves the view's current index alone, and
        // Price is still the chosen column. F2 therefore has to look at the selection, not at the
        // current row.
        f.form->List->selectionModel()->clearSelection();
        QTest::keyClick(f.form->List, Qt::Key_F2);
        QVERIFY(!cellEditor(*f.form));
    }

    void escapeChangesNothingAndF2ReopensSameCell()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        pressCell(form, 0, 3);
        QTest::keyClick(form.List, Qt::Key_F2);
        QLineEdit* editor = cellEditor(form);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "42");
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!cellEditor(form));
        QCOMPARE(cellText(form, 0, Cell::Price), "3.00");
        QCOMPARE(form.EditColumn, 3);
        QVERIFY(!form.Modified);

        QTest::keyClick(form.List, Qt::Key_F2);
        editor = cellEditor(form);
        QVERIFY(editor);
        QCOMPARE(editor->text(), "3.00");
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // An accepted edit stores the text, recomputes the amount for Qty and Price, keeps
    // the label, and counts as a change of the list.
    void acceptedEditStoresText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("amount"); // empty: left as it was
        QTest::newRow("price, money text and amount") << 3 << "12.5" << "12.50" << "25.00";
        QTest::newRow("qty, amount follows") << 1 << "4" << "4" << "12.00";
        QTest::newRow("qty that is no number") << 1 << "abc" << "abc" << "0.00";
        QTest::newRow("description as typed") << 2 << "  White bread" << "  White bread" << "";
        QTest::newRow("store") << 5 << "Corner Shop" << "Corner Shop" << "";
        QTest::newRow("notes emptied") << 7 << "" << "" << "";
    }
    void acceptedEditStoresText()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, amount);
        std::vector<ItemRow> rows = sampleRows();
        rows[0].setCell(Cell::Notes, "wholemeal");
        ItemsFixture f(rows);
        TMainForm& form = *f.form;
        const int storesBefore = form.StoreList.count();
        const QString amountBefore = cellText(form, 0, Cell::Amount);
        pressCell(form, 0, column);
        QTest::keyClick(form.List, Qt::Key_F2);
        QLineEdit* editor = cellEditor(form);
        QVERIFY(editor);
        editor->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!cellEditor(form));

        QCOMPARE(cellText(form, 0, *cellOf(columnAt(column))), stored);
        QCOMPARE(cellText(form, 0, Cell::Amount), amount.isEmpty() ? amountBefore : amount);
        QCOMPARE(toQString(form.Items->row(0).label()), " ");
        // The edited cell stays the current one: F2 edits it again.
        QCOMPARE(form.EditColumn, column);
        QCOMPARE(form.List->currentIndex(), form.Items->index(0, column));
        QVERIFY(form.Modified);
        QVERIFY(form.ReportStale);
        QVERIFY(form.RefreshPending);
        QCOMPARE(form.StoreList.count(), storesBefore);
    }

    // Enter on an editor nobody typed in leaves the cell as it was, whatever its length.
    void unchangedEditIsNoChange_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short text") << 0;
        QTest::newRow("longer than a line edit holds by default") << 40000;
    }
    void unchangedEditIsNoChange()
    {
        QFETCH(int, length);
        std::vector<ItemRow> rows = sampleRows();
        if (length > 0)
            rows[0].setCell(Cell::Item, std::string(static_cast<std::size_t>(length), 'x') + "end");
        const std::string before(rows[0].cell(Cell::Item));
        ItemsFixture f(rows);
        pressCell(*f.form, 0, 2);
        QTest::keyClick(f.form->List, Qt::Key_F2);
        QLineEdit* editor = cellEditor(*f.form);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!cellEditor(*f.form));
        QVERIFY(f.form->Items->row(0).cell(Cell::Item) == before);
        QVERIFY(!f.form->Modified);
    }

    // A cell edit that leaves the row as it was is no change: nothing to undo or to save.
    void cellEditThatChangesNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("price written another way") << int(columnIndex(Column::Price)) << "3";
        QTest::newRow("price with its cents") << int(columnIndex(Column::Price)) << "3.0";
        QTest::newRow("the same description") << int(columnIndex(Column::Item)) << "Bread";
    }
    void cellEditThatChangesNothing()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        std::vector<ItemRow> rows = sampleRows();
        rows[0].setCell(Cell::Amount, "6.00"); // 2 at 3.00, as the program keeps it
        ItemsFixture f(rows);
        TMainForm& form = *f.form;
        const ItemRow before = form.Items->row(0);
        QLineEdit* editor = openCellEditor(form, 0, column);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!cellEditor(form));
        QVERIFY(form.Items->row(0) == before);
        QVERIFY(!form.Modified);
        QVERIFY(!form.History->canUndo());
    }

    // The ways an edit ends: accepted (Enter, Tab, a press elsewhere) or not (Escape).
    void editEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("stored");
        QTest::newRow("enter") << "enter" << true;
        QTest::newRow("tab accepts without moving on") << "tab" << true;
        QTest::newRow("press on another row") << "press" << true;
        QTest::newRow("escape") << "escape" << false;
    }
    void editEnds()
    {
        QFETCH(QString, how);
        QFETCH(bool, stored);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        pressCell(form, 0, 7);
        QTest::keyClick(form.List, Qt::Key_F2);
        QLineEdit* editor = cellEditor(form);
        QVERIFY(editor);
        QTest::keyClicks(editor, "fresh");
        if (how == "enter")
            QTest::keyClick(editor, Qt::Key_Return);
        else if (how == "tab")
            QTest::keyClick(editor, Qt::Key_Tab);
        else if (how == "escape")
            QTest::keyClick(editor, Qt::Key_Escape);
        else
            pressCell(form, 2, 2);
        QTRY_VERIFY(!cellEditor(form));
        QCOMPARE(cellText(form, 0, Cell::Notes), stored ? "fresh" : "");
        if (how == "press")
            QCOMPARE(form.EditColumn, 2);
    }

    // The keys move a current cell within the selected row (Left, Right, Home, End) and
    // between the rows in its column (Up, Down, the page keys, Ctrl+Home, Ctrl+End), from a
    // list that has just got the keyboard with no item selected.
    void keysMoveTheCurrentCell_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first Down: first item, its Qty") << "Down" << false << 0 << 1;
        QTest::newRow("first Up: first item too") << "Up" << false << 0 << 1;
        QTest::newRow("Right, Right: Price") << "Down, Right, Right" << false << 0 << 3;
        QTest::newRow("Left: the check mark") << "Down, Left" << false << 0 << 0;
        QTest::newRow("no further left") << "Down, Left, Left" << false << 0 << 0;
        QTest::newRow("End: Notes") << "Down, End" << false << 0 << 7;
        QTest::newRow("no further right") << "Down, End, Right" << false << 0 << 7;
        QTest::newRow("Home: the first cell") << "Down, Right, Right, Home" << false << 0 << 0;
        QTest::newRow("Down keeps the column") << "Down, Right, Right, Down, Down" << false << 2 << 3;
        QTest::newRow("Up keeps the column") << "Down, Down, Down, End, Up" << false << 1 << 7;
        QTest::newRow("Ctrl+End: last row, same column") << "Down, Right, Right, Ctrl+End" << false << 5 << 3;
        QTest::newRow("Ctrl+Home: first row, same column")
            << "Down, Down, Down, Right, Ctrl+Home" << false << 0 << 2;
        QTest::newRow("PgDown: last row here") << "Down, Right, PgDown" << false << 5 << 2;
        QTest::newRow("PgUp: first row") << "Down, Right, PgDown, PgUp" << false << 0 << 2;
        QTest::newRow("right to left: Left goes on to Description") << "Down, Left" << true << 0 << 2;
        QTest::newRow("right to left: Right back to the check mark") << "Down, Right" << true << 0 << 0;
    }
    void keysMoveTheCurrentCell()
    {
        QFETCH(QString, keys);
        QFETCH(bool, rightToLeft);
        QFETCH(int, row);
        QFETCH(int, column);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        if (rightToLeft)
            form.List->setLayoutDirection(Qt::RightToLeft);
        QVERIFY(!form.List->currentIndex().isValid());
        typeKeys(form.List, keys);
        QCOMPARE(form.List->currentIndex(), form.Items->index(row, column));
        QCOMPARE(form.SelectedRow(), row);
        QCOMPARE(form.EditColumn, column);
        // Moving along the row changes nothing in the list.
        QVERIFY(!form.Modified);
    }

    // F2 after keys alone edits the current cell; typing and Enter change that cell.
    void f2EditsTheCellTheKeysReached()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        typeKeys(form.List, "Down, Right, Right, F2");
        QLineEdit* editor = cellEditor(form);
        QVERIFY(editor);
        QRect cell;
        QVERIFY(form.CellRect(0, columnIndex(Column::Price), cell));
        QCOMPARE(editor->geometry(), QRect(cell.topLeft(), cell.size() + QSize(2, 2)));
        QCOMPARE(editor->text(), "3.00");
        retype(editor, "4.5");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!cellEditor(form));
        QCOMPARE(cellText(form, 0, Cell::Price), "4.50");
        QCOMPARE(cellText(form, 0, Cell::Amount), "9.00");
        QCOMPARE(cellText(form, 0, Cell::Item), "Bread");
        QVERIFY(form.Modified);
        // The keyboard is back on the list, on the same cell: Right and F2 go on from there.
        QTRY_VERIFY(form.List->hasFocus());
        typeKeys(form.List, "Right, Right, F2");
        editor = cellEditor(form);
        QVERIFY(editor);
        QCOMPARE(editor->text(), "Bakery");
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // A click makes the clicked cell current; the keys go on from there.
    void clickThenKeysShareTheCurrentCell()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        pressCell(form, 3, columnIndex(Column::Item));
        QCOMPARE(form.List->currentIndex(), form.Items->index(3, columnIndex(Column::Item)));
        typeKeys(form.List, "Right, Down, F2");
        QLineEdit* editor = cellEditor(form);
        QVERIFY(editor);
        QCOMPARE(editor->text(), "5.00"); // the price of row 4
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // Shift+F10, the Menu key and the window system's own request (the Menu key on some
    // systems) open the list's pop-up menu, the one the right button opens, at the current
    // cell; with no item current, at the list's top left corner.
    void popupMenuFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("keys"); // moving to the current cell first
        for (const char* how : {"Shift+F10", "Menu", "request"}) {
            QTest::newRow((QByteArray(how) + ", on Description of the third item").constData())
                << QString::fromLatin1(how) << "Down, Down, Down, Right";
            QTest::newRow((QByteArray(how) + ", no item current").constData())
                << QString::fromLatin1(how) << "";
        }
    }
    void popupMenuFromTheKeyboard()
    {
        QFETCH(QString, how);
        QFETCH(QString, keys);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        typeKeys(form.List, keys);
        // The mouse is far from the cell: the menu opens at the cell, not at the mouse.
        QCursor::setPos(form.mapToGlobal(QPoint(form.width() - 5, form.height() - 5)));
        OpenedPopup seen;
        requestPopupFromKeyboard(form.List, how, seen);
        QTRY_VERIFY(seen.menu);
        QCOMPARE(seen.menu.data(), static_cast<QWidget*>(form.puList));
        QVERIFY(!QApplication::activePopupWidget());
        if (keys.isEmpty()) {
            QCOMPARE(seen.at, form.List->viewport()->mapToGlobal(QPoint(0, 0)));
            return;
        }
        QRect cell;
        QVERIFY(form.CellRect(2, columnIndex(Column::Item), cell));
        const QRect onScreen(form.List->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        QVERIFY2(onScreen.contains(seen.at), qPrintable(QStringLiteral("menu at %1,%2").arg(seen.at.x()).arg(seen.at.y())));
        // Opening and closing it changed nothing.
        QCOMPARE(form.SelectedRow(), 2);
        QVERIFY(!form.Modified);
    }

    // Row 2 is clicked three times, with pauses longer than the double-click interval, because the
    // form can tell a slow second click from a double-click only once that interval has passed.
    void slowSecondClickOnSelectedRowEdits()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        const int interval = QApplication::doubleClickInterval();
        // A single click on a row that was not selected only selects it.
        pressCell(form, 2, 2);
        // The wait does two jobs: an editor opened late by the first press would show by now, and
        // the next press can no longer be taken as the second half of a double-click.
        QTest::qWait(interval + 100);
        QVERIFY(!cellEditor(form));
        QCOMPARE(form.SelectedRow(), 2);
        // A second click on it, not part of a double-click, edits the clicked cell.
        pressCell(form, 2, 3);
        // The editor must not open at the press itself, since a second press could still make it a
        // double-click.
        QVERIFY(!cellEditor(form));
        QTRY_VERIFY(cellEditor(form));
        QCOMPARE(cellEditor(form)->text(), "1,250.00");
        QTest::keyClick(cellEditor(form), Qt::Key_Escape);
        QTRY_VERIFY(!cellEditor(form));
        // A slow click on the check-box column toggles the box and edits nothing.
        pressCell(form, 2, 0);
        QTest::qWait(interval + 100);
        QVERIFY(!cellEditor(form));
    }

    // A click on the check box toggles it and leaves the current cell where it was; the
    // right button makes the check mark's cell the current one, as on any other cell.
    void checkBoxPressMarksListModified_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<int>("editColumn");
        QTest::newRow("left button toggles") << Qt::LeftButton << true << 2;
        QTest::newRow("right button, box untouched") << Qt::RightButton << false << 0;
    }
    void checkBoxPressMarksListModified()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, toggled);
        QFETCH(int, editColumn);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        pressCell(form, 0, 2);
        pressCell(form, 0, 0, button);
        // The right button also brings up the list's pop-up menu.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QCOMPARE(form.Items->row(0).checked(), toggled);
        QVERIFY(form.Modified);
        QVERIFY(form.ReportStale);
        QVERIFY(form.RefreshPending);
        QCOMPARE(form.EditColumn, editColumn);
        QCOMPARE(form.List->currentIndex(), form.Items->index(0, editColumn));
    }

    // A real click holds the button down for a moment: the idle handler runs between the
    // press and the release, which is when the box toggles.
    void checkBoxClickWithIdleMomentCountsTheItem()
    {
        std::vector<ItemRow> rows{makeRow(false, "2", "Bread", "3.00", "Bakery", "1"),
                                  makeRow(true, "1", "Milk", "1.25", "Market", "2")};
        rows[0].setCell(Cell::Amount, "6.00");
        rows[1].setCell(Cell::Amount, "1.25");
        ItemsFixture f(rows);
        TMainForm& form = *f.form;
        form.RefreshPending = true;
        f.idle();
        QCOMPARE(form.edtAmtSpent->text(), "1.25");

        const QPoint box = cellCenter(form, 0, 0);
        QTest::mousePress(form.List->viewport(), Qt::LeftButton, Qt::NoModifier, box);
        f.idle();
        QTest::mouseRelease(form.List->viewport(), Qt::LeftButton, Qt::NoModifier, box);
        f.idle();
        QVERIFY(form.Items->row(0).checked());
        QCOMPARE(form.edtAmtSpent->text(), "7.25");
        QVERIFY(form.Modified);
        form.PageControl->setCurrentWidget(form.tsReport);
        QVERIFY(form.rpt->toPlainText().contains("Bread"));

        // And the same click again takes it off.
        form.PageControl->setCurrentWidget(form.tsList);
        QTest::mousePress(form.List->viewport(), Qt::LeftButton, Qt::NoModifier, box);
        f.idle();
        QTest::mouseRelease(form.List->viewport(), Qt::LeftButton, Qt::NoModifier, box);
        f.idle();
        QCOMPARE(form.edtAmtSpent->text(), "1.25");
        form.PageControl->setCurrentWidget(form.tsReport);
        QVERIFY(!form.rpt->toPlainText().contains("Bread"));
    }

    // After a list is opened no row is current until the user picks one: Space does
    // nothing, the first Down selects the first row. Delete leaves no row to act on either.
    void noHiddenCurrentRow_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("default list at start") << true;
        QTest::newRow("open command") << false;
    }
    void noHiddenCurrentRow()
    {
        QFETCH(bool, atStart);
        const QString list = QDir::current().absoluteFilePath(atStart ? "Pantrio.xml" : "week.xml");
        MainFormFixture::writeFile(list, QByteArray::fromStdString(listfile::listFileText(sampleRows())));
        MainFormFixture f;
        QFile::remove(QDir::current().absoluteFilePath("Pantrio.xml"));
        TMainForm& form = *f.form;
        if (!atStart) {
            form.List->setFocus();
            f.dialogs.openAnswers << list;
            command(form, "OpenShoppingList1")->trigger();
        }
        QCOMPARE(form.Items->size(), 6);
        form.activateWindow();
        QTRY_VERIFY(form.List->hasFocus());
        auto checks = [&form] {
            QString out;
            for (const ItemRow& r : form.Items->rows())
                out += r.checked() ? 'x' : '-';
            return out;
        };
        const QString before = checks();

        QTest::keyClick(form.List, Qt::Key_Space);
        QCOMPARE(checks(), before);
        QVERIFY(!form.Modified);
        QVERIFY(!form.List->currentIndex().isValid());

        QTest::keyClick(form.List, Qt::Key_Down);
        QCOMPARE(form.SelectedRow(), 0);
        QCOMPARE(form.List->currentIndex().row(), 0);
        QTest::keyClick(form.List, Qt::Key_Space);
        QVERIFY(form.Items->row(0).checked() != (before[0] == 'x'));

        // Delete clears the selection: the row that moved up is not acted on.
        form.DeleteRowExecute();
        const QString afterDelete = checks();
        QTest::keyClick(form.List, Qt::Key_Space);
        QCOMPARE(checks(), afterDelete);
        // Focus leaving and coming back makes no row current behind the user's back.
        form.edtAmtSpent->setFocus();
        form.List->setFocus();
        QVERIFY(!form.List->currentIndex().isValid());
        QTest::keyClick(form.List, Qt::Key_Down);
        QCOMPARE(form.SelectedRow(), 0);
    }

    void spaceTogglesFocusedRowAsAChange()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        // Space acts on the current row, and SelectRow() makes the row current as well as
        // selected.
        form.SelectRow(0);
        QTest::keyClick(form.List, Qt::Key_Space);
        QVERIFY(form.Items->row(0).checked());
        QVERIFY(form.Modified);
        QVERIFY(form.ReportStale);
        QVERIFY(form.RefreshPending);
        QTest::keyClick(form.List, Qt::Key_Space);
        QVERIFY(!form.Items->row(0).checked());
        QCOMPARE(form.SelectedRow(), 0);
        // Space is a printable character, but on the list it belongs to the check box and must not
        // open the quick search as a letter would.
        QVERIFY(!form.pnlSearch->isVisible());
    }

    void headerSorts()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        form.ShopOrderSorted = true;
        form.SelectRow(2); // Olives
        clickHeader(form, 1);
        QCOMPARE(column(form, Cell::Qty), (QStringList{"1", "1", "10", "2", "3", "9"}));
        QCOMPARE(column(form, Cell::Item).mid(0, 2), (QStringList{"milk", "Coffee"})); // stable
        QVERIFY(!form.ShopOrderSorted);
        QCOMPARE(SortColumn, 1);
        QVERIFY(SortAscending);
        QCOMPARE(cellText(form, form.SelectedRow(), Cell::Item), "Olives");

        clickHeader(form, 1);
        QCOMPARE(column(form, Cell::Qty), (QStringList{"9", "3", "2", "10", "1", "1"}));
        QVERIFY(!SortAscending);

        clickHeader(form, 3);
        QVERIFY(SortAscending);
        const QStringList prices = column(form, Cell::Price);
        QVERIFY(prices.indexOf("1,250.00") < prices.indexOf("99.00"));
        QCOMPARE(prices.last(), "99.00");

        for (int click = 0; click < 2; ++click) {
            clickHeader(form, 0);
            QStringList checks;
            for (const ItemRow& r : form.Items->rows())
                checks << (r.checked() ? "x" : "-");
            QCOMPARE(checks, (QStringList{"x", "x", "x", "-", "-", "-"}));
        }
        // A sort is no change of the list.
        QVERIFY(!form.Modified);
        QVERIFY(!form.ReportStale);
        QVERIFY(!form.RefreshPending);
    }

    void quickSearchSelects_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("beeps");
        QTest::newRow("first row beginning with m or M") << "m" << "m" << "Mustard" << 0;
        QTest::newRow("next character narrows") << "mi" << "mi" << "milk" << 0;
        QTest::newRow("no such start: beep, text and row kept") << "mix" << "mi" << "milk" << 1;
        QTest::newRow("only the start counts") << "co" << "co" << "Coffee" << 0;
        QTest::newRow("nothing starts with it") << "qz" << "" << "Bread" << 2;
    }
    void quickSearchSelects()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, beeps);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        form.SelectRow(0);
        const int beepsBefore = platform::beepCount();
        QTest::keyClick(form.List, typed.at(0).toLatin1());
        QVERIFY(form.pnlSearch->isVisible());
        QCOMPARE(form.pnlSearch->x(), static_cast<int>(form.frameGeometry().width() - 1.5 * form.pnlSearch->width()));
        QTest::keyClicks(form.edtSearch, typed.mid(1));
        QCOMPARE(form.edtSearch->text(), text);
        QCOMPARE(form.SearchText, text);
        QCOMPARE(form.StatusText(), "Search: " + text);
        QCOMPARE(cellText(form, form.SelectedRow(), Cell::Item), selected);
        QCOMPARE(form.List->currentIndex().row(), form.SelectedRow());
        QCOMPARE(platform::beepCount() - beepsBefore, beeps);
    }

    void pastedTextMatchingNothingIsCutAway()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        QTest::keyClick(form.List, 'c');
        QCOMPARE(cellText(form, form.SelectedRow(), Cell::Item), "Coffee");
        const int beepsBefore = platform::beepCount();
        form.edtSearch->selectAll();
        form.edtSearch->insert("xyz");
        QCOMPARE(platform::beepCount() - beepsBefore, 3);
        QCOMPARE(form.edtSearch->text(), "");
        QCOMPARE(cellText(form, form.SelectedRow(), Cell::Item), "Coffee");
    }

    void closingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::newRow("tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers();
        QTest::newRow("enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("ctrl+enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    }
    void closingKeys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        QTest::keyClick(form.List, 'o');
        QVERIFY(form.edtSearch->hasFocus());
        QTest::keyClick(form.edtSearch, Qt::Key(key), mods);
        QVERIFY(!form.pnlSearch->isVisible());
        QCOMPARE(form.edtSearch->text(), "");
        QCOMPARE(form.StatusText(), "");
        QVERIFY(form.List->hasFocus());
        QCOMPARE(cellText(form, form.SelectedRow(), Cell::Item), "Olives");
        // The closing key started nothing on the list (no edit dialog, no new search).
        QVERIFY(!QApplication::activeModalWidget());
    }

    void closeLabelKeepsTextAndStatus()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        QTest::keyClick(form.List, 'm');
        QTest::mouseClick(form.lblSearchClose, Qt::LeftButton);
        QVERIFY(!form.pnlSearch->isVisible());
        QCOMPARE(form.edtSearch->text(), "m");
        QCOMPARE(form.StatusText(), "Search: m");
        QVERIFY(form.List->hasFocus());
        // A new character on the list starts afresh.
        QTest::keyClick(form.List, 'b');
        QCOMPARE(form.edtSearch->text(), "b");
        QCOMPARE(cellText(form, form.SelectedRow(), Cell::Item), "Bread");
    }

    void searchPanelFollowsRightEdge()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        QTest::keyClick(form.List, 'm');
        const int x = form.pnlSearch->x();
        form.resize(form.width() + 100, form.height());
        // The panel keeps its distance from the right edge, so 100 more pixels of width move it by
        // 100. The new position may arrive only with later events, hence the retry.
        QTRY_COMPARE(form.pnlSearch->x(), x + 100);
    }

    void typingOnListDuringCellEditGoesToTheEditor()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        pressCell(form, 0, 2);
        QTest::keyClick(form.List, Qt::Key_F2);
        QLineEdit* editor = cellEditor(form);
        QVERIFY(editor);
        QTest::keyClick(editor, 'm');
        // A letter that reached the list would open the quick search in the middle of the edit.
        QVERIFY(!form.pnlSearch->isVisible());
        QTest::keyClick(editor, Qt::Key_Escape);
    }
};

// QTEST_MAIN creates the QApplication these widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestListView)
#include "tst_listview.moc"
