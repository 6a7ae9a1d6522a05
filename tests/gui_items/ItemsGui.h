#pragma once
// Small helpers for driving the item list and the item dialog as a user would.

#include "MainFormFixture.h"
#include "gui/pt_main.h"
#include "core/rows/ItemModel.h"
#include "gui/pt_ItemForm.h"
#include "platform/Text.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

inline ItemRow makeRow(bool checked, const std::string& qty, const std::string& item, const std::string& price,
                       const std::string& store = {}, const std::string& aisle = {}, const std::string& notes = {})
{
    return ItemRow(checked, true, {qty, item, price, "0.00", store, aisle, notes});
}

inline QString cellText(TMainForm& form, int row, Cell cell)
{
    return toQString(form.Items->row(row).cell(cell));
}

inline QPoint cellCenter(TMainForm& form, int row, int column)
{
    QRect r;
    if (!form.CellRect(row, column, r))
        return {};
    return r.center();
}

inline void pressCell(TMainForm& form, int row, int column, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(form.List->viewport(), button, Qt::NoModifier, cellCenter(form, row, column));
}

inline void clickHeader(TMainForm& form, int column)
{
    QHeaderView* h = form.List->header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// The in-place editor open over the list, if any.
inline QLineEdit* cellEditor(TMainForm& form)
{
    for (QLineEdit* e : form.List->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible())
            return e;
    }
    return nullptr;
}

// Presses the cell and opens its in-place editor with F2 (null when none opened).
inline QLineEdit* openCellEditor(TMainForm& form, int row, int column)
{
    pressCell(form, row, column);
    QTest::keyClick(form.List, Qt::Key_F2);
    return cellEditor(form);
}

// Runs `act` on the item dialog the first time it is shown modally while the driver
// lives; `shown` tells whether that happened. Its pending polls end with it, so a driver
// for a dialog that never came cannot reach into a later test.
class ItemDialogDriver final : public QObject {
public:
    explicit ItemDialogDriver(std::function<void(TItemForm*)> act) : act_(std::move(act)) { poll(); }
    bool shown = false;

private:
    void poll()
    {
        QTimer::singleShot(0, this, [this] {
            auto* dlg = qobject_cast<TItemForm*>(QApplication::activeModalWidget());
            if (!dlg) {
                poll();
                return;
            }
            shown = true;
            // As on a desktop, the dialog has the keyboard (its accelerators need that).
            dlg->activateWindow();
            (void)QTest::qWaitFor([dlg] { return dlg->isActiveWindow(); }, 1000);
            act_(dlg);
        });
    }
    std::function<void(TItemForm*)> act_;
};

// Types into a box of the dialog, replacing its text as a user who selected it all would.
inline void retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The main window shown and active, with the given rows and no pending refresh.
struct ItemsFixture : MainFormFixture {
    // Waits until the main window has the keyboard again (after a dialog), so that its
    // shortcuts work.
    void activate()
    {
        form->activateWindow();
        (void)QTest::qWaitFor([this] { return form->isActiveWindow(); }, 1000);
    }

    explicit ItemsFixture(std::vector<ItemRow> rows = {})
    {
        form->Items->setRows(std::move(rows));
        activate();
        form->List->setFocus();
        idle();
        form->Modified = false;
        form->ReportStale = false;
        form->RefreshPending = false;
    }
};
