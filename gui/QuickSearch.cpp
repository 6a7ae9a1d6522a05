// Quick search: typing on the item list finds the first item whose description begins
// with the typed text.

#include "gui/pt_main.h"

#include "core/rows/ItemModel.h"
#include "core/rows/ItemSearch.h"
#include "platform/Beep.h"
#include "platform/EventFilter.h"
#include "platform/EventPump.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTreeView>

void TMainForm::InitQuickSearch()
{
    searchIndex_ = new ItemSearchIndex(Items, this);
    connect(edtSearch, &QLineEdit::textChanged, this, &TMainForm::edtSearchChange);

    filters_.install(edtSearch, [this](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        int ch = -1;
        switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            ch = mods == Qt::NoModifier ? 9 : -1;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ch = mods == Qt::ControlModifier ? 10 : (mods == Qt::NoModifier ? 13 : -1);
            break;
        case Qt::Key_Escape:
            ch = mods == Qt::NoModifier ? 27 : -1;
            break;
        default:
            break;
        }
        return ch >= 0 && edtSearchKeyPress(ch);
    });

    filters_.install(lblSearchClose, [this](QObject*, QEvent* e) {
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton && lblSearchClose->rect().contains(me->position().toPoint())) {
            Label3Click();
            return true;
        }
        return false;
    });

    // The panel is anchored to the top and right edges of its page.
    filters_.install(tsList, [this](QObject*, QEvent* e) {
        if (e->type() == QEvent::Resize) {
            auto* re = static_cast<QResizeEvent*>(e);
            if (re->oldSize().isValid())
                pnlSearch->move(pnlSearch->x() + re->size().width() - re->oldSize().width(), pnlSearch->y());
        }
        return false;
    });
}

void TMainForm::PlaceSearchPanel()
{
    // One and a half panel widths left of the window's outer right edge, cut toward zero.
    const double left = frameGeometry().width() - 1.5 * pnlSearch->width();
    pnlSearch->move(static_cast<int>(left), pnlSearch->y());
}

void TMainForm::OpenQuickSearch(QChar ch)
{
    PlaceSearchPanel();
    pnlSearch->show();
    pnlSearch->raise();
    // Searches at once, unless the box already holds exactly this character.
    edtSearch->setText(QString(ch));
    edtSearch->setFocus(Qt::OtherFocusReason);
    edtSearch->end(false);
}

void TMainForm::edtSearchChange(const QString& text)
{
    // SearchText follows the box, and the status line echoes it while the panel is open.
    SearchText = text;
    if (!pnlSearch->isHidden()) {
        searchEcho_ = tr("Search: %1").arg(text);
        SetStatusText(searchEcho_);
    }
    int row = -1;
    {
        // The first search prepares every description: the window keeps painting meanwhile.
        platform::LongWork work;
        row = searchIndex_->find(text, [&work] { work.pump(); });
    }
    if (row >= 0) {
        SelectRow(row);
        return;
    }
    if (text.isEmpty())
        return;
    // Refused: one beep, and the text loses its last character (searched again at once).
    platform::Beep();
    edtSearch->setText(text.chopped(1));
    edtSearch->end(false);
}

bool TMainForm::edtSearchKeyPress(int ch)
{
    if (ch != 9 && ch != 10 && ch != 13 && ch != 27)
        return false;
    edtSearch->clear();
    CloseQuickSearch();
    SetStatusText(QString());
    List->setFocus(Qt::OtherFocusReason);
    return true;
}

void TMainForm::CloseQuickSearch()
{
    pnlSearch->hide();
    edtSearch->clear();
    if (!searchEcho_.isEmpty() && StatusText() == searchEcho_)
        SetStatusText(QString());
    searchEcho_.clear();
}

void TMainForm::Label3Click()
{
    // The box and the status line keep their texts; the keyboard goes back to the list.
    const QWidget* focus = QApplication::focusWidget();
    const bool searchHadFocus = focus && pnlSearch->isAncestorOf(focus);
    pnlSearch->hide();
    if (searchHadFocus)
        List->setFocus(Qt::OtherFocusReason);
}
