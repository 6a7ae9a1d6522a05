// Undo and redo of every change to the rows, driven through the real keys, clicks and
// dialogs: the rows, the saved file and the flags after each step, the saved state, the
// history's start at Open and New, and the text boxes that keep their own Ctrl+Z.

#include "ItemsGui.h"

#include "gui/ReportView.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>

#include <functional>

namespace {
using Action = std::function<void(TMainForm&)>;

std::vector<ItemRow> sampleRows()
{
    return {makeRow(true, "3", "Olives", "4.00", "Deli", "3"), makeRow(true, "2", "Bread", "3.00", "Bakery", "1"),
            makeRow(false, "1", "Milk", "1.20", "Corner", "2")};
}

// Each row as its check mark, Qty, description, Price and Amount.
QStringList rowsOf(const TMainForm& form)
{
    QStringList out;
    for (const ItemRow& r : form.Items->rows())
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.checked() ? QLatin1Char('x') : QLatin1Char('-'))
                   .arg(toQString(r.cell(Cell::Qty)), toQString(r.cell(Cell::Item)), toQString(r.cell(Cell::Price)),
                        toQString(r.cell(Cell::Amount)));
    return out;
}

// The three flags as letters: Modified, ReportStale, RefreshPending.
QString flagsOf(const TMainForm& form)
{
    QString out;
    if (form.Modified)
        out += QLatin1Char('M');
    if (form.ReportStale)
        out += QLatin1Char('S');
    if (form.RefreshPending)
        out += QLatin1Char('R');
    return out;
}

void clickTab(TMainForm& form, int index)
{
    QTabBar* bar = form.PageControl->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// The default list opened from its file, as at start-up, with the window active.
struct UndoFixture : MainFormFixture {
    // Written before the window comes up and opens it.
    static bool writeDefaultList()
    {
        writeFile(QStringLiteral("Pantrio.xml"), listFileBytes(sampleRows()));
        return true;
    }

    UndoFixture() : MainFormFixture(writeDefaultList())
    {
        QCOMPARE(form->Items->size(), 3);
        activate();
        form->List->setFocus();
        settle();
    }
    void activate()
    {
        form->activateWindow();
        (void)QTest::qWaitFor([this] { return form->isActiveWindow(); }, 1000);
    }
    // The amount spent and the report have caught up: no flag but Modified is up.
    void settle()
    {
        idle();
        form->ReportStale = false;
        form->RefreshPending = false;
    }
    // Keys for the history, typed on the item list (its page shown first).
    void key(int k, Qt::KeyboardModifiers mods)
    {
        if (form->PageControl->currentWidget() != form->tsList)
            clickTab(*form, 0);
        form->List->setFocus();
        QTest::keyClick(form->List, static_cast<Qt::Key>(k), mods);
    }
    void undo() { key(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void save() { QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier); }
    QByteArray saved() const { return readFile(QStringLiteral("Pantrio.xml")); }
};

// Opens the Items menu with Alt+I and types access letters into it and its submenus.
void chooseFromItemsMenu(TMainForm& form, const QList<Qt::Key>& letters)
{
    auto* items = form.findChild<QMenu*>(QStringLiteral("Items1"));
    QVERIFY(items);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.List, Qt::Key_I,
                    Qt::AltModifier);
    QTRY_VERIFY(items->isVisible());
    for (Qt::Key letter : letters) {
        QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(open);
        QTest::keyClick(open, letter);
    }
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The offscreen platform does not always give the window back its activation.
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
}

// Answers the item dialog with `act` when `key` brings it up on the list.
void throughDialog(TMainForm& form, const std::function<void()>& key, const std::function<void(TItemForm*)>& act)
{
    ItemDialogDriver drive([&](TItemForm* d) {
        act(d);
        QTest::keyClick(d->edtItem, Qt::Key_Return);
    });
    key();
    QVERIFY(drive.shown);
    form.activateWindow();
    (void)QTest::qWaitFor([&form] { return form.isActiveWindow(); }, 1000);
}
} // namespace

Q_DECLARE_METATYPE(Action)

class TestUndo : public QObject {
    Q_OBJECT
    OwnTestFolder folder_;
private slots:
    void initTestCase() { QVERIFY(folder_.claim()); }
    void init() { folder_.empty(); }
    void cleanupTestCase() { folder_.empty(); }

    // Each action, then Ctrl+Z, then Ctrl+Shift+Z: the rows, the flags (the action's own,
    // then the ones undoing and redoing it raise), and the saved file on either side.
    void eachActionUndoneAndRedone_data()
    {
        QTest::addColumn<Action>("setup");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("actionFlags");
        QTest::addColumn<QString>("stepFlags");
        const Action none = [](TMainForm&) {};
        const QString olives = QStringLiteral("x 3 Olives 4.00 12.00");
        const QString bread = QStringLiteral("x 2 Bread 3.00 6.00");
        const QString milk = QStringLiteral("- 1 Milk 1.20 1.20");
        QTest::newRow("add") << none
                             << Action([](TMainForm& f) {
                                    throughDialog(
                                        f, [&f] { QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier); },
                                        [](TItemForm* d) { retype(d->edtItem, QStringLiteral("Tea")); });
                                })
                             << "Add Item" << QStringList{olives, bread, milk, "x 1 Tea 0.00 0.00"} << "MSR"
                             << "MSR";
        QTest::newRow("duplicate") << Action([](TMainForm& f) { f.SelectRow(1); })
                                   << Action([](TMainForm& f) {
                                          throughDialog(
                                              f,
                                              [&f] {
                                                  QTest::keyClick(&f, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
                                              },
                                              [](TItemForm*) {});
                                      })
                                   << "Duplicate Item" << QStringList{olives, bread, milk, bread} << "MSR" << "MSR";
        QTest::newRow("edit in the dialog")
            << Action([](TMainForm& f) { f.SelectRow(2); })
            << Action([](TMainForm& f) {
                   throughDialog(
                       f, [&f] { QTest::keyClick(f.List, Qt::Key_Return); },
                       [](TItemForm* d) { retype(d->edtQty, QStringLiteral("4")); });
               })
            << "Edit Item" << QStringList{olives, bread, "x 4 Milk 1.20 4.80"} << "MSR" << "MSR";
        QTest::newRow("delete") << Action([](TMainForm& f) { f.SelectRow(0); })
                                << Action([](TMainForm& f) { QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier); })
                                << "Delete Item" << QStringList{bread, milk} << "MSR" << "MSR";
        QTest::newRow("cell edit of a price, with its amount")
            << none << Action([](TMainForm& f) {
                   QLineEdit* editor = openCellEditor(f, 1, columnIndex(Column::Price));
                   QVERIFY(editor);
                   retype(editor, QStringLiteral("5"));
                   QTest::keyClick(editor, Qt::Key_Return);
                   QTRY_VERIFY(!cellEditor(f));
               })
            << "Edit Price" << QStringList{olives, "x 2 Bread 5.00 10.00", milk} << "MSR" << "MSR";
        QTest::newRow("check box clicked")
            << none << Action([](TMainForm& f) { pressCell(f, 2, columnIndex(Column::Check)); }) << "Check Item"
            << QStringList{olives, bread, "x 1 Milk 1.20 1.20"} << "MSR" << "MSR";
        QTest::newRow("space unchecks") << Action([](TMainForm& f) { f.SelectRow(0); })
                                        << Action([](TMainForm& f) { QTest::keyClick(f.List, Qt::Key_Space); })
                                        << "Uncheck Item" << QStringList{"- 3 Olives 4.00 12.00", bread, milk} << "MSR"
                                        << "MSR";
        QTest::newRow("check all") << none
                                   << Action([](TMainForm& f) { QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier); })
                                   << "Check All" << QStringList{olives, bread, "x 1 Milk 1.20 1.20"} << "MSR" << "MSR";
        QTest::newRow("uncheck all")
            << none << Action([](TMainForm& f) { QTest::keyClick(&f, Qt::Key_U, Qt::ControlModifier); })
            << "Uncheck All" << QStringList{"- 3 Olives 4.00 12.00", "- 2 Bread 3.00 6.00", milk} << "MSR" << "MSR";
        // Sorts change nothing that counts as a change, except View Shopping Order.
        QTest::newRow("header sort") << none << Action([](TMainForm& f) { clickHeader(f, columnIndex(Column::Item)); })
                                     << "Sort by Description" << QStringList{bread, milk, olives} << "" << "";
        QTest::newRow("Items, Sort by, Price from the keyboard")
            << none << Action([](TMainForm& f) { chooseFromItemsMenu(f, {Qt::Key_S, Qt::Key_P}); }) << "Sort by Price"
            << QStringList{milk, bread, olives} << "" << "";
        QTest::newRow("view shopping order")
            << none
            << Action([](TMainForm& f) { QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier); })
            << "Shopping Order" << QStringList{bread, milk, olives} << "MS" << "MS";
        // F5 and the page switch rebuild the report at once; undone or redone, the
        // report follows the rows at the next idle moment.
        QTest::newRow("F5") << none << Action([](TMainForm& f) { QTest::keyClick(&f, Qt::Key_F5); }) << "Refresh"
                            << QStringList{bread, milk, olives} << "" << "SR";
        QTest::newRow("switch to a stale report") << none << Action([](TMainForm& f) {
            f.ReportStale = true;
            clickTab(f, 1);
            QCOMPARE(f.PageControl->currentWidget(), f.tsReport);
        }) << "Refresh" << QStringList{bread, milk, olives} << "" << "SR";
        // On the report page View Shopping Order sorts twice (its order, then the
        // refresh's, here the other way): one step takes both back.
        QTest::newRow("view shopping order on the report page")
            << Action([](TMainForm& f) {
                   clickHeader(f, columnIndex(Column::Price));
                   QTest::keyClick(&f, Qt::Key_F5);
                   clickHeader(f, columnIndex(Column::Price));
                   QCOMPARE(cellText(f, 0, Cell::Item), "Olives");
                   clickTab(f, 1);
               })
            << Action([](TMainForm& f) { QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier); })
            << "Shopping Order" << QStringList{olives, milk, bread} << "M" << "MSR";
    }
    void eachActionUndoneAndRedone()
    {
        QFETCH(Action, setup);
        QFETCH(Action, action);
        QFETCH(QString, step);
        QFETCH(QStringList, after);
        QFETCH(QString, actionFlags);
        QFETCH(QString, stepFlags);
        const bool modifies = stepFlags.contains(QLatin1Char('M'));
        const QString raised = QString(stepFlags).remove(QLatin1Char('M'));
        UndoFixture f;
        TMainForm& form = *f.form;
        setup(form);
        if (QTest::currentTestFailed())
            return;
        // The list as saved before the action.
        f.save();
        QVERIFY(!form.Modified);
        const QStringList before = rowsOf(form);
        const QByteArray savedBefore = f.saved();
        f.settle();

        action(form);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rowsOf(form), after);
        QCOMPARE(flagsOf(form), actionFlags);
        QVERIFY(command(form, "Undo1")->isEnabled());
        QCOMPARE(command(form, "Undo1")->text(), "Und&o " + step);
        QVERIFY(!command(form, "Redo1")->isEnabled());

        // Back to the saved list: not modified.
        f.settle();
        f.undo();
        QCOMPARE(rowsOf(form), before);
        QCOMPARE(flagsOf(form), raised);
        QVERIFY(command(form, "Redo1")->isEnabled());
        QCOMPARE(command(form, "Redo1")->text(), "&Redo " + step);

        f.settle();
        f.redo();
        QCOMPARE(rowsOf(form), after);
        QCOMPARE(flagsOf(form), (modifies ? QStringLiteral("M") : QString()) + raised);
        QVERIFY(!command(form, "Redo1")->isEnabled());

        // Saved after the action, undone and saved again: the file is the one before.
        f.save();
        const QByteArray savedAfter = f.saved();
        QVERIFY(savedAfter != savedBefore);
        f.undo();
        QCOMPARE(form.Modified, modifies);
        f.save();
        QCOMPARE(f.saved(), savedBefore);
        // Ctrl+Y redoes as well.
        f.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rowsOf(form), after);
        QCOMPARE(form.Modified, modifies);
    }

    // Where the list stands against its saved file after each step. Ops: check (Space on
    // the first row), sort (a click on the Price header), order (View Shopping Order), refresh (F5),
    // save, undo, redo; each followed by the expected Modified (1 or 0).
    void modifiedFollowsTheSavedPoint_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("change, undo, redo") << "check 1, undo 0, redo 1";
        QTest::newRow("save, change, undo") << "check 1, save 0, check 1, undo 0, undo 1, redo 0";
        QTest::newRow("header sort between the saved point and now")
            << "sort 0, check 1, undo 0, undo 0, redo 0, redo 1";
        QTest::newRow("save, header sort, undo, redo") << "check 1, save 0, sort 0, undo 0, redo 0, undo 0, undo 1";
        QTest::newRow("refresh is no change") << "refresh 0, undo 0, redo 0, check 1, undo 0";
        QTest::newRow("shopping order is a change") << "order 1, undo 0, redo 1, sort 1, undo 1, undo 0";
        // A new step after undoing past the saved point: that point is gone for good.
        QTest::newRow("saved point cut off") << "check 1, save 0, undo 1, sort 1, undo 1, redo 1";
    }
    void modifiedFollowsTheSavedPoint()
    {
        QFETCH(QString, script);
        UndoFixture f;
        TMainForm& form = *f.form;
        const QStringList steps = script.split(QStringLiteral(", "));
        for (const QString& s : steps) {
            const QString op = s.section(QLatin1Char(' '), 0, 0);
            const bool expected = s.section(QLatin1Char(' '), 1, 1) == QLatin1String("1");
            if (op == QLatin1String("check")) {
                form.SelectRow(0);
                QTest::keyClick(form.List, Qt::Key_Space);
            } else if (op == QLatin1String("sort")) {
                clickHeader(form, columnIndex(Column::Price));
            } else if (op == QLatin1String("order")) {
                QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
            } else if (op == QLatin1String("refresh")) {
                QTest::keyClick(&form, Qt::Key_F5);
            } else if (op == QLatin1String("save")) {
                f.save();
            } else if (op == QLatin1String("undo")) {
                QVERIFY(command(form, "Undo1")->isEnabled());
                f.undo();
            } else if (op == QLatin1String("redo")) {
                QVERIFY(command(form, "Redo1")->isEnabled());
                f.redo();
            }
            f.settle();
            QVERIFY2(form.Modified == expected, qPrintable(s));
        }
    }

    // Opening or creating a list starts its history afresh.
    void openAndNewClearTheHistory_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << true;
        QTest::newRow("new") << false;
    }
    void openAndNewClearTheHistory()
    {
        QFETCH(bool, open);
        UndoFixture f;
        TMainForm& form = *f.form;
        f.writeFile(QStringLiteral("other.xml"), f.listFileBytes({makeRow(true, "1", "Tea", "2.00")}));
        QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
        clickHeader(form, columnIndex(Column::Item));
        f.undo();
        QVERIFY(command(form, "Undo1")->isEnabled() && command(form, "Redo1")->isEnabled());
        // The save question first: No.
        f.dialogs.answers << platform::MsgResult::No;
        if (open) {
            f.dialogs.openAnswers << QStringLiteral("other.xml");
            QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        } else {
            QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        }
        QCOMPARE(form.Items->size(), open ? 1 : 0);
        QCOMPARE(form.History->count(), 0);
        QVERIFY(!command(form, "Undo1")->isEnabled());
        QVERIFY(!command(form, "Redo1")->isEnabled());
        QCOMPARE(command(form, "Undo1")->text(), "Und&o");
        QCOMPARE(command(form, "Redo1")->text(), "&Redo");
        // Ctrl+Z has nothing to take back.
        const bool modified = form.Modified;
        f.undo();
        QCOMPARE(form.Items->size(), open ? 1 : 0);
        QCOMPARE(form.Modified, modified);
    }

    // In an open cell editor Ctrl+Z is the editor's own; the Undo entry (there once a step
    // is) takes the edit as Enter would, then undoes it.
    void undoWithACellEditorOpen()
    {
        UndoFixture f;
        TMainForm& form = *f.form;
        QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
        QLineEdit* editor = openCellEditor(form, 1, columnIndex(Column::Item));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral(" roll"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(cellEditor(form), editor);
        QCOMPARE(editor->text(), "Bread");
        QCOMPARE(form.History->count(), 1);
        QTest::keyClicks(editor, QStringLiteral(" roll"));
        QCOMPARE(editor->text(), "Bread roll");

        chooseFromItemsMenu(form, {Qt::Key_O});
        QTRY_VERIFY(!cellEditor(form));
        QCOMPARE(cellText(form, 1, Cell::Item), "Bread");
        QCOMPARE(command(form, "Redo1")->text(), "&Redo Edit Description");
        QCOMPARE(command(form, "Undo1")->text(), "Und&o Check All");
        f.redo();
        QCOMPARE(cellText(form, 1, Cell::Item), "Bread roll");
    }

    // The search box and the report keep their own Ctrl+Z.
    void textBoxesKeepTheirOwnUndo()
    {
        UndoFixture f;
        TMainForm& form = *f.form;
        // A step to undo, which neither box may take.
        QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
        const QStringList checked = rowsOf(form);

        form.SelectRow(0);
        QTest::keyClick(form.List, 'm');
        QVERIFY(form.edtSearch->isVisible());
        QTest::keyClicks(form.edtSearch, QStringLiteral("i"));
        const QString typed = form.edtSearch->text();
        QCOMPARE(typed.size(), 2);
        QTest::keyClick(form.edtSearch, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form.edtSearch->text() != typed);
        QCOMPARE(rowsOf(form), checked);
        QVERIFY(command(form, "Undo1")->isEnabled());
        QTest::keyClick(form.edtSearch, Qt::Key_Escape);

        clickTab(form, 1);
        f.settle();
        const int steps = form.History->index();
        const QStringList shown = rowsOf(form);
        form.rpt->setFocus();
        const QString report = form.rpt->toPlainText();
        QTest::keyClicks(form.rpt, QStringLiteral("note"));
        QVERIFY(form.rpt->toPlainText() != report);
        QTest::keyClick(form.rpt, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form.rpt->toPlainText(), report);
        QCOMPARE(form.History->index(), steps);
        QCOMPARE(rowsOf(form), shown);
    }

    // An undone sort leaves the sort directions as they were: the next click on the same
    // header sorts as the undone one did.
    void undoneSortLeavesTheDirections()
    {
        UndoFixture f;
        TMainForm& form = *f.form;
        clickHeader(form, columnIndex(Column::Item));
        const QStringList ascending = rowsOf(form);
        f.undo();
        clickHeader(form, columnIndex(Column::Item));
        QCOMPARE(rowsOf(form), ascending);
        // Redone, the next click goes the other way.
        f.undo();
        f.redo();
        clickHeader(form, columnIndex(Column::Item));
        QCOMPARE(cellText(form, 0, Cell::Item), "Olives");
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
