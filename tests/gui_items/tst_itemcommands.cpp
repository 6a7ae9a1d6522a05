// The item commands and the item dialog, driven through the dialog as a user would.

#include "ItemsGui.h"

#include "platform/Locale.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Tests address these rows by index: 0 is Bread, 1 is the unchecked Milk, 2 is Olives without
// notes, so an added row lands at index 3. Changing the order, the count or Milk's check mark
// breaks literals in many tests.
std::vector<ItemRow> sampleRows()
{
    return {makeRow(true, "2", "Bread", "3.00", "Bakery", "1", "wholemeal"),
            makeRow(false, "1", "Milk", "1.20", "Deli", "2", "low fat"),
            makeRow(true, "3", "Olives", "4.00", "Deli", "3")};
}

// Store and aisle names as remembered at start-up.
ItemsFixture* withNames(ItemsFixture* f)
{
    // The names go straight into the form's lists after the fixture has been built. A test that
    // later counts a list starts from three entries, so one new store makes four.
    for (const char* s : {"Bakery", "Deli", "Market"})
        f->form->StoreList.add(s);
    for (const char* a : {"1", "2", "3"})
        f->form->AisleList.add(a);
    // Handing back the same pointer lets a caller wrap a new expression in one go. Ownership does
    // not move here: the caller must put the fixture into a unique_ptr itself.
    return f;
}

QStringList comboItems(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The texts come out in the order of kCells: quantity, item, price, amount, store, aisle, notes.
// Expected lists in the tests are written in that order, and the check mark is not part of them.
QStringList rowTexts(TMainForm& form, int row)
{
    QStringList out;
    for (const Cell c : kCells)
        out << cellText(form, row, c);
    return out;
}

// What the dialog showed when it opened.
struct Shown {
    // The texts are copies, so a snapshot stays as it was while the callback goes on typing or the
    // dialog is filled again.
    QString caption, qty, item, price, store, aisle, notes;
    QStringList stores, aisles;
    QWidget* focus = nullptr;
    // Also true when the item box is empty, since an empty selection equals an empty text. It
    // proves something only when the dialog was opened with an item name.
    bool itemSelected = false;
};

// Call this as the first thing in a driver callback, before any typing, or the snapshot holds the
// test's own input instead of what the dialog proposed.
Shown capture(TItemForm* d)
{
    // The values are matched to the fields by position. Seven of them in a row are strings, so
    // swapping two in the struct or here still compiles and only shows up as wrong comparisons.
    return {d->windowTitle(), d->edtQty->text(), d->edtItem->text(), d->edtPrice->text(), d->cbStores->currentText(),
            d->cbAisle->currentText(), d->edtNotes->text(), comboItems(d->cbStores), comboItems(d->cbAisle),
            d->focusWidget(), d->edtItem->selectedText() == d->edtItem->text()};
}
} // namespace

// Each test builds its own fixture, sets up an ItemDialogDriver, then sends a key or triggers a
// command. The command does not come back until the dialog has closed, so the driver must exist
// beforehand and its callback has to save or cancel. After that the test compares the snapshot,
// the rows and the form's flags. Slots ending in _data supply the rows that QFETCH reads in the
// slot of the same name.
class TestItemCommands : public QObject {
    Q_OBJECT
private slots:
    void addWithUnchangedDialog()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        Shown shown;
        // The dialog opens and closes inside the key press that follows, so a driver created after
        // it would come too late. The local variables captured by reference are filled by the time
        // the key press returns.
        ItemDialogDriver drive1([&](TItemForm* d) {
            shown = capture(d);
            QTest::keyClick(d->edtItem, Qt::Key_Return);
        });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(shown.caption, "Add A New Item");
        QCOMPARE(shown.qty, "1");
        QCOMPARE(shown.item, "");
        QCOMPARE(shown.focus, form.ItemForm->edtItem);
        QCOMPARE(form.Items->size(), 4);
        // An item without a name is still added. The untouched price becomes 0.00, and 1 times
        // 0.00 gives the amount 0.00.
        QCOMPARE(rowTexts(form, 3), (QStringList{"1", "", "0.00", "0.00", "", "", ""}));
        QVERIFY(form.Items->row(3).checked());
        // An added row has this flag clear, whereas saving an edit sets it, as
        // editChecksAndUpdatesRow verifies.
        QVERIFY(!form.Items->row(3).blankLabel());
        QCOMPARE(form.SelectedRow(), 3);
        QCOMPARE(form.List->currentIndex().row(), 3);
        QVERIFY(form.Modified);
        QVERIFY(form.ReportStale);
        QVERIFY(form.RefreshPending);
    }

    void addTypedItemRemembersNames()
    {
        // The reference is only for convenient access. The unique_ptr on the next line destroys
        // the fixture on every way out, including the early return that a failing QCOMPARE makes.
        ItemsFixture& f = *withNames(new ItemsFixture(sampleRows()));
        std::unique_ptr<ItemsFixture> owner(&f);
        TMainForm& form = *f.form;
        ItemDialogDriver drive2([&](TItemForm* d) {
            retype(d->edtQty, "2");
            retype(d->edtItem, "Flour");
            retype(d->edtPrice, "1.5");
            d->cbStores->setEditText("Corner Shop");
            d->cbAisle->setEditText("baking");
            retype(d->edtNotes, "strong");
            QTest::mouseClick(d->btnSave, Qt::LeftButton);
        });
        command(form, "AddRow")->trigger();
        // The price typed as 1.5 is stored with two decimals, and the amount is worked out from
        // it: 2 times 1.50 is 3.00.
        QCOMPARE(rowTexts(form, 3), (QStringList{"2", "Flour", "1.50", "3.00", "Corner Shop", "baking", "strong"}));
        QVERIFY(form.StoreList.indexOf("Corner Shop") >= 0);

        // Offered next time; a name differing only in case is not added twice.
        Shown shown;
        ItemDialogDriver drive3([&](TItemForm* d) {
            shown = capture(d);
            d->cbStores->setEditText("corner shop");
            QTest::keyClick(d->edtNotes, Qt::Key_Return);
        });
        command(form, "AddRow")->trigger();
        QVERIFY(shown.stores.contains("Corner Shop"));
        // The new store is offered in the drop-down but not preselected: a new item starts with no
        // store.
        QCOMPARE(shown.store, "");
        // Three names from withNames plus Corner Shop make four. The spelling in small letters
        // found the existing entry and added nothing.
        QCOMPARE(form.StoreList.count(), 4);
        // Only the remembered list ignores case. The row itself keeps the spelling typed in the
        // dialog.
        QCOMPARE(cellText(form, 4, Cell::Store), "corner shop");
    }

    void addProposesOpenSearchText_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    // Whatever is in the search box becomes the proposed item name. The search closes whether the
    // dialog is saved or cancelled, but only saving adds a row and marks the list as modified.
    void addProposesOpenSearchText()
    {
        QFETCH(bool, save);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        // The first letter goes to the list and opens the search panel, so the second one has to
        // be sent to the search box.
        QTest::keyClick(form.List, 'o');
        QTest::keyClick(form.edtSearch, 'l');
        QVERIFY(form.pnlSearch->isVisible());
        Shown shown;
        ItemDialogDriver drive4([&](TItemForm* d) {
            shown = capture(d);
            QTest::mouseClick(save ? d->btnSave : d->btnCancel, Qt::LeftButton);
        });
        command(form, "AddRow")->trigger();
        QCOMPARE(shown.item, "ol"); // as typed, not upper-cased
        QVERIFY(!form.pnlSearch->isVisible());
        QCOMPARE(form.edtSearch->text(), "");
        QCOMPARE(form.StatusText(), "");
        QCOMPARE(form.Items->size(), save ? 4 : 3);
        QCOMPARE(form.Modified, save);
        if (save)
            QCOMPARE(cellText(form, 3, Cell::Item), "ol");
    }

    void duplicateAppendsCheckedCopy()
    {
        ItemsFixture& f = *withNames(new ItemsFixture(sampleRows()));
        std::unique_ptr<ItemsFixture> owner(&f);
        TMainForm& form = *f.form;
        form.SelectRow(1); // Milk, unchecked
        // Kept as a copy by value, so the later comparison shows that neither the new quantity nor
        // the check mark of the duplicate reached the source row.
        const ItemRow source = form.Items->row(1);
        QTest::keyClick(form.List, 'm'); // an open search is closed and its text dropped
        Shown shown;
        ItemDialogDriver drive5([&](TItemForm* d) {
            shown = capture(d);
            retype(d->edtQty, "4");
            QTest::keyClick(d->edtItem, Qt::Key_Return);
        });
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        // Duplicating opens the dialog with the edit caption, naming the source item, and not with
        // the caption for a new item.
        QCOMPARE(shown.caption, "Edit \"Milk\"");
        QCOMPARE(shown.item, "Milk");
        QCOMPARE(shown.store, "Deli");
        QCOMPARE(shown.notes, "low fat");
        QVERIFY(!form.pnlSearch->isVisible());
        QCOMPARE(form.Items->size(), 4);
        QCOMPARE(form.Items->row(1), source);
        QVERIFY(form.Items->row(3).checked());
        // The amount follows the quantity changed in the dialog: 4 times 1.20 is 4.80. The other
        // texts are those of the source row.
        QCOMPARE(rowTexts(form, 3), (QStringList{"4", "Milk", "1.20", "4.80", "Deli", "2", "low fat"}));
        QCOMPARE(form.SelectedRow(), 3);
        QVERIFY(form.Modified);
        QVERIFY(form.RefreshPending);

        // The main menu's entry and its own shortcut.
        f.activate();
        // The first duplicate left row 3 selected. Without moving the selection to Bread, the
        // second shortcut would copy Milk again.
        form.SelectRow(0);
        ItemDialogDriver drive6([](TItemForm* d) { QTest::keyClick(d->edtItem, Qt::Key_Return); });
        QTest::keyClick(&form, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(form.Items->size(), 5);
        QCOMPARE(cellText(form, 4, Cell::Item), "Bread");
    }

    // Duplicate, edit and delete have to be silent without a selection: no dialog, no row gained
    // or lost, and no change recorded.
    void commandsOnSelectedRowNeedOne()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        form.List->selectionModel()->clearSelection();
        // Not expected to run. If a command does open the dialog, the guard closes it, so the test
        // ends with a failed check on guard.shown and does not hang.
        ItemDialogDriver guard([](TItemForm* d) { d->reject(); });
        command(form, "DuplicateRow")->trigger();
        QTest::keyClick(form.List, Qt::Key_Return);
        command(form, "DeleteRow")->trigger();
        QVERIFY(!guard.shown);
        QCOMPARE(form.Items->size(), 3);
        QVERIFY(!form.Modified);
    }

    // Edit: Enter, Ctrl+Enter or a double-click on the selected row.
    void editChecksAndUpdatesRow_data()
    {
        QTest::addColumn<QString>("how");
        // False covers both ways of backing out, the Cancel button and Escape inside a box. Both
        // must leave the row exactly as it was.
        QTest::addColumn<bool>("save");
        QTest::newRow("enter, saved") << "enter" << true;
        QTest::newRow("ctrl+enter, saved") << "ctrl+enter" << true;
        QTest::newRow("double-click, saved") << "dblclick" << true;
        QTest::newRow("enter, cancelled") << "enter" << false;
        QTest::newRow("escape in a box") << "escape" << false;
    }
    void editChecksAndUpdatesRow()
    {
        QFETCH(QString, how);
        QFETCH(bool, save);
        ItemsFixture& f = *withNames(new ItemsFixture(sampleRows()));
        std::unique_ptr<ItemsFixture> owner(&f);
        TMainForm& form = *f.form;
        form.SelectRow(1); // Milk, unchecked
        const ItemRow before = form.Items->row(1);
        Shown shown;
        // The boxes are retyped in the cancelled cases too. Otherwise an unchanged row would not
        // prove that the typed text was thrown away.
        ItemDialogDriver drive8([&](TItemForm* d) {
            shown = capture(d);
            retype(d->edtItem, "Oat milk");
            retype(d->edtPrice, "2");
            d->cbAisle->setEditText("7");
            if (how == "escape")
                QTest::keyClick(d->edtPrice, Qt::Key_Escape);
            else
                QTest::mouseClick(save ? d->btnSave : d->btnCancel, Qt::LeftButton);
        });
        if (how == "dblclick")
            QTest::mouseDClick(form.List->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(form, 1, 2));
        else
            QTest::keyClick(form.List, Qt::Key_Return,
                            how == "ctrl+enter" ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(shown.caption, "Edit \"Milk\"");
        QCOMPARE(form.Items->size(), 3);
        // Enter and a double-click could also start editing in the cell. No cell editor may be
        // left once the dialog has closed.
        QVERIFY(!cellEditor(form));
        if (!save) {
            QCOMPARE(form.Items->row(1), before);
            QVERIFY(!form.Modified);
            return;
        }
        // Milk starts out unchecked, so this shows that saving an edit checks the row.
        QVERIFY(form.Items->row(1).checked());
        // The typed price 2 becomes 2.00 and, with the quantity still 1, the amount is 2.00 as
        // well. Store and notes were not touched and keep their values.
        QCOMPARE(rowTexts(form, 1), (QStringList{"1", "Oat milk", "2.00", "2.00", "Deli", "7", "low fat"}));
        QVERIFY(form.Items->row(1).blankLabel());
        QVERIFY(form.Modified);
        QVERIFY(form.ReportStale);
        QVERIFY(form.RefreshPending);
        // Aisle 7 is not among the three names from withNames, so finding it shows that saving the
        // dialog remembers a new aisle.
        QVERIFY(form.AisleList.indexOf("7") >= 0);
    }

    // Store and aisle names are shown in the list's form, or not at all.
    void storeAndAisleSelection_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("shown");
        QTest::newRow("other case shows the listed form") << "dELI" << "Deli";
        QTest::newRow("not listed shows the row's own text") << "Farm Stand" << "Farm Stand";
    }
    void storeAndAisleSelection()
    {
        QFETCH(QString, store);
        QFETCH(QString, shown);
        ItemsFixture& f = *withNames(new ItemsFixture(sampleRows()));
        std::unique_ptr<ItemsFixture> owner(&f);
        TMainForm& form = *f.form;
        // Writing the cell directly bypasses the dialog, so the store can differ from the
        // remembered names in case or be absent from them.
        form.Items->setCell(1, Cell::Store, store.toStdString());
        form.SelectRow(1);
        Shown seen;
        ItemDialogDriver drive9([&](TItemForm* d) {
            seen = capture(d);
            QTest::keyClick(d->edtItem, Qt::Key_Return);
        });
        QTest::keyClick(form.List, Qt::Key_Return);
        QCOMPARE(seen.store, shown);
        QCOMPARE(seen.stores, (QStringList{"Bakery", "Deli", "Market"}));
        // Saving stores what the dialog showed, even though nobody typed: dELI turns into Deli,
        // while Farm Stand comes back unchanged.
        QCOMPARE(cellText(form, 1, Cell::Store), shown);
    }

    // Save! on a dialog nobody typed in gives the row back as it was: texts of any length,
    // and a store or aisle that is not among the remembered names (an in-place edit does
    // not add them).
    void untouchedDialogKeepsEveryText()
    {
        ItemsFixture& f = *withNames(new ItemsFixture(sampleRows()));
        std::unique_ptr<ItemsFixture> owner(&f);
        TMainForm& form = *f.form;
        // Both texts are longer than the 32767 characters a Qt line edit accepts by default, and
        // the notes also exceed 65535. The different ending makes a cut-off tail visible.
        const std::string longItem = std::string(40000, 'i') + "end";
        const std::string longNotes = std::string(70000, 'n') + "end";
        form.Items->setCell(2, Cell::Item, longItem);
        form.Items->setCell(2, Cell::Notes, longNotes);
        form.Items->setCell(2, Cell::Store, "Farm Stand");
        form.Items->setCell(2, Cell::Aisle, "top shelf");
        const QStringList before = rowTexts(form, 2);
        form.SelectRow(2);
        ItemDialogDriver drive([](TItemForm* d) { QTest::mouseClick(d->btnSave, Qt::LeftButton); });
        QTest::keyClick(form.List, Qt::Key_Return);
        QVERIFY(drive.shown);
        const QStringList after = rowTexts(form, 2);
        // These are the six texts the dialog has a box for. The amount has none, so it is left
        // out.
        for (const Cell c : {Cell::Qty, Cell::Item, Cell::Price, Cell::Store, Cell::Aisle, Cell::Notes})
            QVERIFY2(after[cellIndex(c)] == before[cellIndex(c)],
                     qPrintable(QString("cell %1 changed").arg(cellIndex(c))));
        QCOMPARE(after[cellIndex(Cell::Item)].size(), 40003);
        QCOMPARE(after[cellIndex(Cell::Notes)].size(), 70003);
    }

    // A price the program refuses, typed in the item dialog (Add, Duplicate, Edit) or in the
    // cell in place, under the locale's separators: the message names it after the dialog
    // has closed and while the list still shows what it showed before; then the row holds
    // 0.00 in the locale's spelling, and so does its amount.
    void refusedPriceToldBeforeTheRowShowsIt_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("command"); // add, duplicate, edit, cell
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("zero");

        struct Case {
            const char* locale;
            const char* typed;
            const char* why;
        };
        // "1,234" may mean 1234 or a decimal 1.234, and "2.500" may mean 2500 or 2.5, so both are
        // refused. An amount like -0.004 rounds to zero at two decimals, which means the sign has
        // to be noticed before rounding.
        const Case cases[] = {
            {"en_US", "abc", "letters"},
            {"en_US", "12abc", "a number, then letters"},
            {"en_US", "-5", "negative"},
            {"en_US", "-0.004", "negative below half a cent"},
            {"en_US", "1,234", "reads two ways"},
            {"de_DE", "abc", "letters"},
            {"de_DE", "-5", "negative"},
            {"de_DE", "-0,004", "negative below half a cent"},
            {"de_DE", "2.500", "reads two ways"},
            {"fr_FR", "abc", "letters"},
            {"fr_FR", "-5", "negative"},
            {"fr_FR", "-0,001", "negative below half a cent"},
            {"fr_FR", "1.234", "reads two ways"},
        };
        for (const Case& c : cases) {
            const QString zero = QString::fromLatin1(c.locale).startsWith("en") ? "0.00" : "0,00";
            // Each of the 13 inputs runs through all four ways of entering a price, which gives 52
            // test rows.
            for (const char* command : {"add", "duplicate", "edit", "cell"})
                QTest::addRow("%s, %s, %s", c.locale, command, c.why) << c.locale << command << c.typed << zero;
        }
    }
    void refusedPriceToldBeforeTheRowShowsIt()
    {
        QFETCH(QString, locale);
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, zero);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        // The locale has to be set before the first snapshot is taken. Otherwise the two snapshots
        // could differ merely in their decimal separator.
        platform::Locale::set(QLocale(locale));
        // What the list shows, row by row.
        auto shown = [&form] {
            // Reads the text the model gives its views, not the stored cell, and joins each row
            // into one string. Two snapshots are equal only if no displayed cell and no row count
            // changed.
            QStringList out;
            for (int r = 0; r < form.Items->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < kColumnCount; ++c)
                    cells << form.Items->index(r, c).data().toString();
                out << cells.join('|');
            }
            return out;
        };
        const QStringList before = shown();
        QStringList shownAtMessage;
        // Starts as true so that a message that never appears fails the later check as well. The
        // callback overwrites it with the real state.
        bool dialogOpenAtMessage = true;
        // Runs at the moment the message is raised, the only point where the order of closing,
        // telling and updating can be observed.
        f.dialogs.onMessage = [&](const AskedMessage&) {
            shownAtMessage = shown();
            dialogOpenAtMessage = form.ItemForm->isVisible();
        };
        ItemDialogDriver drive([&](TItemForm* d) {
            retype(d->edtPrice, typed);
            QTest::keyClick(d->edtPrice, Qt::Key_Return);
        });
        // Duplicate and edit need a selected row. The row variable says where the result is
        // expected: index 3 for an appended row, 0 for Bread changed in place.
        form.SelectRow(0);
        int row = 0;
        if (command == "add") {
            QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
            row = 3;
        } else if (command == "duplicate") {
            QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
            row = 3;
        } else if (command == "edit") {
            QTest::keyClick(form.List, Qt::Key_Return);
        } else {
            // No dialog takes part in this case, so the starting value must not count as an open
            // one. A missing message is still caught by the comparison of the message texts.
            dialogOpenAtMessage = false;
            QLineEdit* editor = openCellEditor(form, 0, columnIndex(Column::Price));
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            // Keeps the event loop running until the editor is gone, so the checks below see the
            // finished edit.
            QTRY_VERIFY(!cellEditor(form));
        }
        QCOMPARE(drive.shown, command != "cell");
        // Comparing the whole list also proves that the message came exactly once, with the text
        // as typed.
        QCOMPARE(f.dialogs.texts(), QStringList{"Sorry, but '" + typed + "' is not a valid price!"});
        QVERIFY(!dialogOpenAtMessage);
        QCOMPARE(shownAtMessage, before);
        // Refusing the price does not refuse the row: add and duplicate still append one.
        QCOMPARE(form.Items->size(), command == "add" || command == "duplicate" ? 4 : 3);
        QCOMPARE(cellText(form, row, Cell::Price), zero);
        QCOMPARE(cellText(form, row, Cell::Amount), zero);
        QCOMPARE(form.Items->index(row, columnIndex(Column::Price)).data().toString(), zero);
        QCOMPARE(form.Items->index(row, columnIndex(Column::Amount)).data().toString(), zero);
        QVERIFY(form.Modified);
    }

    void deleteRemovesSelectedRowAsAChange()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        form.SelectRow(1);
        QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(form.Items->size(), 2);
        // Olives moves up from index 2 to 1, which shows that Milk was the row removed.
        QCOMPARE(cellText(form, 1, Cell::Item), "Olives");
        QVERIFY(form.Modified);
        QVERIFY(form.ReportStale);
        QVERIFY(form.RefreshPending);
        // Nothing selected afterwards: a second Ctrl+D deletes nothing.
        QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(form.Items->size(), 2);
    }

    void checkAndUncheckAll_data()
    {
        QTest::addColumn<bool>("check");
        QTest::addColumn<int>("key");
        QTest::newRow("check all") << true << int(Qt::Key_A);
        QTest::newRow("uncheck all") << false << int(Qt::Key_U);
    }
    void checkAndUncheckAll()
    {
        QFETCH(bool, check);
        QFETCH(int, key);
        {
            ItemsFixture f(sampleRows());
            TMainForm& form = *f.form;
            QTest::keyClick(&form, Qt::Key(key), Qt::ControlModifier);
            // The sample mixes checked and unchecked rows, so either command has something to
            // change and the list counts as modified.
            for (const ItemRow& r : form.Items->rows())
                QCOMPARE(r.checked(), check);
            QVERIFY(form.Modified);
            QVERIFY(form.ReportStale);
            QVERIFY(form.RefreshPending);
        }
        {
            // An empty list: nothing changes, but the refresh is still asked for.
            ItemsFixture f;
            QTest::keyClick(f.form.get(), Qt::Key(key), Qt::ControlModifier);
            QVERIFY(!f.form->Modified);
            QVERIFY(f.form->RefreshPending);
        }
    }

    void reportPageDisablesAddAndPopupDelete()
    {
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        form.SelectRow(0);
        form.PageControl->setCurrentWidget(form.tsReport);
        // The enabled states are read only after idle(), both here and after switching back to the
        // list page.
        f.idle();
        QVERIFY(!command(form, "AddRow")->isEnabled());
        QVERIFY(!command(form, "DeleteRow")->isEnabled());
        QVERIFY(command(form, "DeletetheSelectedItem1")->isEnabled());
        ItemDialogDriver guard([](TItemForm* d) { d->reject(); });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!guard.shown);
        QCOMPARE(form.Items->size(), 3);
        // Ctrl+D still deletes on the report page although the DeleteRow action is disabled there,
        // because the other delete command remains enabled.
        QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(form.Items->size(), 2);
        command(form, "DeletetheSelectedItem1")->trigger();

        form.PageControl->setCurrentWidget(form.tsList);
        f.idle();
        QVERIFY(command(form, "AddRow")->isEnabled());
        QVERIFY(command(form, "DeleteRow")->isEnabled());
    }

    // ---- The dialog itself ----

    void dialogTabOrderEndsWithQty()
    {
        ItemsFixture f;
        QList<QWidget*> order;
        // Records the focused widget before each Tab, so the first entry is where the dialog
        // starts and the eighth is the quantity box, reached last.
        ItemDialogDriver drive12([&](TItemForm* d) {
            for (int i = 0; i < 8; ++i) {
                order << d->focusWidget();
                QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            }
            d->reject();
        });
        f.command("AddRow")->trigger();
        TItemForm* d = f.form->ItemForm;
        auto box = [](QComboBox* c) -> QWidget* { return c; };
        QList<QWidget*> expected{d->edtItem, d->edtPrice, box(d->cbStores), box(d->cbAisle), d->edtNotes,
                                 d->btnCancel, d->btnSave, d->edtQty};
        // The widgets can still be examined after the dialog has closed, since the form keeps the
        // same dialog object for every use.
        for (int i = 0; i < order.size(); ++i) {
            // A combo box's text field stands for the combo box.
            if (order[i] && qobject_cast<QComboBox*>(order[i]->parentWidget()))
                order[i] = order[i]->parentWidget();
        }
        QCOMPARE(order, expected);
    }

    void dialogTabSelectsWholeText()
    {
        ItemsFixture f;
        QString selected;
        // Four Tabs lead from item through price, store and aisle to notes. The selection is read
        // before the dialog is closed, and it must cover text that was set without being typed.
        ItemDialogDriver drive13([&](TItemForm* d) {
            d->edtNotes->setText("keep cold");
            QTest::keyClick(d->edtItem, Qt::Key_Tab); // price
            QTest::keyClick(d->edtPrice, Qt::Key_Tab);
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab); // notes
            selected = d->edtNotes->selectedText();
            d->reject();
        });
        f.command("AddRow")->trigger();
        QCOMPARE(selected, "keep cold");
    }

    // The dialog's own keys: what closes it, and with which result.
    void dialogKeys_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        // Saving returns 1 and cancelling returns 2. The 0 is a marker of this test and not
        // something Execute is expected to return.
        QTest::addColumn<int>("result"); // 0: stays open
        const auto none = Qt::KeyboardModifiers();
        QTest::newRow("enter in notes saves") << "edtNotes" << int(Qt::Key_Return) << none << 1;
        QTest::newRow("enter in the store box saves") << "cbStores" << int(Qt::Key_Return) << none << 1;
        QTest::newRow("escape in notes cancels") << "edtNotes" << int(Qt::Key_Escape) << none << 2;
        QTest::newRow("escape in qty cancels") << "edtQty" << int(Qt::Key_Escape) << none << 2;
        QTest::newRow("escape in the aisle box cancels") << "cbAisle" << int(Qt::Key_Escape) << none << 2;
        QTest::newRow("escape on a button does nothing") << "btnSave" << int(Qt::Key_Escape) << none << 0;
        QTest::newRow("alt+s saves") << "edtItem" << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << 1;
        QTest::newRow("alt+c cancels") << "edtItem" << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::AltModifier) << 2;
    }
    void dialogKeys()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, result);
        ItemsFixture& f = *withNames(new ItemsFixture);
        std::unique_ptr<ItemsFixture> owner(&f);
        bool stillOpen = false;
        int got = 0;
        ItemDialogDriver drive([&](TItemForm* d) {
            auto* w = d->findChild<QWidget*>(box);
            QVERIFY(w);
            w->setFocus();
            // The key goes to whichever widget holds the focus after setFocus(), which for a combo
            // box may be its inner text field.
            QTest::keyClick(d->focusWidget(), Qt::Key(key), mods);
            // An accelerator clicks its button a moment later, as a visible press.
            stillOpen = !QTest::qWaitFor([d] { return !d->isVisible(); }, 500);
            // A dialog that ignored the key must be closed here, or Execute would never return.
            // This case uses up the full 500 ms of waiting.
            if (stillOpen)
                d->reject();
        });
        // Calls the dialog directly, without a command or a row, because only its return value
        // matters. When the key was expected to do nothing, that value merely reflects the
        // reject() above and is not compared.
        got = f.form->ItemForm->Execute("1", "Tea", "2.00", "Deli", "2", "", f.form->StoreList, f.form->AisleList,
                                        "Edit \"Tea\"");
        if (result == 0) {
            QVERIFY(stillOpen);
        } else {
            QVERIFY(!stillOpen);
            QCOMPARE(got, result);
        }
    }

    // While the item dialog is open, the window's own shortcuts do nothing behind it (the
    // dialog is modal: Qt hands a tool window's unused keys on to its parent otherwise), so
    // the dialog's edit is neither lost nor saved half made.
    void windowShortcutsWaitBehindTheDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Ctrl+Z, undo") << int(Qt::Key_Z) << ctrl;
        QTest::newRow("Ctrl+S, save") << int(Qt::Key_S) << ctrl;
        QTest::newRow("Ctrl+O, open") << int(Qt::Key_O) << ctrl;
        QTest::newRow("Ctrl+Alt+N, new list") << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Ctrl+N, add") << int(Qt::Key_N) << ctrl;
        QTest::newRow("Ctrl+D, delete") << int(Qt::Key_D) << ctrl;
        QTest::newRow("F5, refresh") << int(Qt::Key_F5) << Qt::KeyboardModifiers();
    }
    void windowShortcutsWaitBehindTheDialog()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        ItemsFixture f(sampleRows());
        TMainForm& form = *f.form;
        // Milk is unchecked, so selecting all really changes the list and leaves a step to undo.
        // Without one, Ctrl+Z would have no effect even if it did reach the window.
        command(form, "SelectAll")->trigger(); // a step that Ctrl+Z would take back
        const int steps = form.History->index();
        const std::vector<ItemRow> before = form.Items->rows();
        form.SelectRow(0);
        // Stays false unless the callback runs and every condition holds, so a dialog that never
        // opened cannot pass.
        bool untouched = false;
        ItemDialogDriver drive([&](TItemForm* d) {
            d->btnCancel->setFocus(); // a button, which claims none of these keys
            QTest::keyClick(d->btnCancel, Qt::Key(key), mods);
            // Lets anything the key has queued take effect before the state is examined.
            QCoreApplication::processEvents();
            // Covers the effects of the listed shortcuts: changed rows, a moved undo position, a
            // question asked, an open or save dialog shown, and a file written to the working
            // directory.
            untouched = d->isVisible() && form.Items->rows() == before && form.History->index() == steps &&
                        f.dialogs.asked.isEmpty() && f.dialogs.openInitialNames.isEmpty() &&
                        f.dialogs.saveDialogs == 0 && !QFile::exists(QStringLiteral("Pantrio.xml"));
            d->reject();
        });
        QTest::keyClick(form.List, Qt::Key_Return);
        QVERIFY(drive.shown);
        QVERIFY(untouched);
        QVERIFY(form.Items->rows() == before);
    }

    void dialogRefilledEveryTime()
    {
        ItemsFixture& f = *withNames(new ItemsFixture);
        std::unique_ptr<ItemsFixture> owner(&f);
        TItemForm* d = f.form->ItemForm;
        QList<Shown> seen;
        // Every round leaves typed text behind and cancels. The second and third snapshots then
        // show whether any of it survives into the next opening.
        for (int i = 0; i < 3; ++i) {
            ItemDialogDriver drive14([&](TItemForm* dlg) {
                seen << capture(dlg);
                dlg->cbAisle->setEditText("typed");
                dlg->edtNotes->setText("left over");
                dlg->reject();
            });
            QCOMPARE(d->Execute("1", "Tea", "", "", "2", "", f.form->StoreList, f.form->AisleList, "x"), 2);
        }
        for (const Shown& s : seen) {
            // Three openings must neither repeat the names in the drop-down nor keep the cancelled
            // text among them.
            QCOMPARE(s.aisles, (QStringList{"1", "2", "3"}));
            QCOMPARE(s.aisle, "2");
            QCOMPARE(s.notes, "");
            QCOMPARE(s.focus, d->edtItem);
            // The item passed in is Tea, not an empty text, so this really shows that the whole
            // name is selected.
            QVERIFY(s.itemSelected);
        }
        QCOMPARE(d->size(), d->minimumSize());
        QCOMPARE(d->palette().color(QPalette::Window), QColor(192, 220, 192));
        QCOMPARE(d->btnSave->text(), "&Save!");
        QCOMPARE(d->btnCancel->text(), "&Cancel");
        // Qt presses a dialog's default button when Enter is pressed in a text box, which is how
        // Enter comes to save.
        QVERIFY(d->btnSave->isDefault());
    }
};

// Supplies main() with the application object the widgets need and runs the slots. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestItemCommands)
#include "tst_itemcommands.moc"
