#include "gui/pt_ItemForm.h"
#include "platform/Text.h"

#include "gui/CellTextValidator.h"
#include "core/listformat/NameList.h"
#include "platform/Accessibility.h"
#include "platform/Locale.h"
#include "platform/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Fills a combo box with the names in order and selects the first one equal to `name`
// without regard to case, showing the list's form. When none is, the box shows `name`
// itself, so that saving keeps the row's store or aisle.
void fillNames(QComboBox* box, const NameList& names, const QString& name)
{
    box->clear();
    box->clearEditText();
    QStringList items;
    items.reserve(names.count());
    for (const std::string& n : names.names())
        items.push_back(toQString(n));
    box->addItems(items);
    int found = -1;
    const platform::Locale& loc = platform::Locale::current();
    for (int i = 0; i < items.size(); ++i) {
        if (loc.compareNoCase(items.at(i), name) == 0) {
            found = i;
            break;
        }
    }
    box->setCurrentIndex(found);
    if (found < 0)
        box->setEditText(name);
}

// The boxes hold texts of any length, as the list file does (a line edit would cut them
// to 32,767 characters).
void allowAnyLength(QLineEdit* edit) { edit->setMaxLength(std::numeric_limits<int>::max()); }

QLineEdit* lineEditOf(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->lineEdit();
    return nullptr;
}
} // namespace

TItemForm::TItemForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ItemForm"));
    setWindowTitle(tr("Edit an Item"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    platform::installAccessibility();
    setAutoFillBackground(true);
    // Money green in a light theme; in a dark one the same green as dark as the theme's
    // windows. The labels read on it at 4.5:1 or better.
    QPalette moneyGreen = platform::readablePalette(palette());
    const QColor green = platform::themed(QColor(192, 220, 192), moneyGreen);
    moneyGreen.setColor(QPalette::Window, green);
    moneyGreen.setColor(QPalette::WindowText, platform::readableOn(moneyGreen.color(QPalette::WindowText), green));
    setPalette(moneyGreen);
    // Designed with 11-pixel letters; they grow with the user's font.
    setFont(platform::scaledFont(font(), platform::pointsOfPixels(11)));
    CreateControls();
    // A shortcut (a label's letter, Alt+S, Alt+C) may take the focus from a store or aisle
    // box while its names pop-up is open. The pop-up would go on taking the keys and hand
    // them to the box it belongs to, so it closes as the focus leaves: what is typed next
    // goes where the focus is. The box's own focus-out is no help, as the completer keeps
    // it from the box while its pop-up shows.
    // The boxes are held apart from the dialog: the signal also comes while the dialog is
    // being destroyed (hidden as it goes), when its own members are out of reach.
    const std::array<QPointer<QComboBox>, 2> boxes{cbStores, cbAisle};
    connect(qApp, &QApplication::focusChanged, this, [boxes](QWidget* old, QWidget* now) {
        for (QComboBox* c : boxes) {
            if (!c)
                continue;
            QAbstractItemView* popup = c->completer()->popup();
            const bool left = (old == c || old == c->lineEdit()) && now != c && now != c->lineEdit();
            if (left && popup->isVisible())
                popup->hide();
        }
    });
}

void TItemForm::CreateControls()
{
    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        allowAnyLength(e);
        // What the box shows is what the list file keeps.
        e->setValidator(new CellTextValidator(e));
        return e;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        // Typing never adds to the list, and the list keeps the order it is given.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setDuplicatesEnabled(true);
        allowAnyLength(c->lineEdit());
        c->setValidator(new CellTextValidator(c));
        // Known names that begin with the typed text are offered in a pop-up list, never
        // completed in the box: the text is what was typed unless an entry is picked.
        auto* completer = new QCompleter(c->model(), c);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchStartsWith);
        c->setCompleter(completer);
        completer->popup()->installEventFilter(this);
        return c;
    };
    // The labels name their boxes, for a screen reader too, and Alt with the underlined
    // letter moves there (S and C belong to the buttons).
    Label1 = label("Label1", tr("&Qty"));
    Label2 = label("Label2", tr("&Item"));
    Label3 = label("Label3", tr("&Price"));
    Label4 = label("Label4", tr("S&tore"));
    Label5 = label("Label5", tr("&Aisle"));
    edtQty = edit("edtQty");
    edtItem = edit("edtItem");
    edtPrice = edit("edtPrice");
    btnSave = new QPushButton(tr("&Save!"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    cbStores = combo("cbStores");
    cbAisle = combo("cbAisle");
    edtNotes = edit("edtNotes");
    Label6 = label("Label6", tr("&Notes:"));
    Label1->setBuddy(edtQty);
    Label2->setBuddy(edtItem);
    Label3->setBuddy(edtPrice);
    Label4->setBuddy(cbStores);
    Label5->setBuddy(cbAisle);
    Label6->setBuddy(edtNotes);
    // The text part of a combo box answers to the same name as the box.
    cbStores->lineEdit()->setAccessibleName(platform::labelName(Label4));
    cbAisle->lineEdit()->setAccessibleName(platform::labelName(Label5));

    btnSave->setDefault(true);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The designed places at the user's font, grown downwards where this platform's
    // controls are taller still.
    using platform::scaled;
    const int labelH = std::max({scaled(13), Label1->sizeHint().height(), Label6->sizeHint().height()});
    const int rowH = std::max({scaled(21), edtItem->sizeHint().height(), cbStores->sizeHint().height()});
    const int buttonH = std::max({scaled(19), btnSave->sizeHint().height(), btnCancel->sizeHint().height()});
    const int row1 = std::max(scaled(15), labelH - 1);
    const int row2 = row1 + rowH + scaled(3);
    const int buttonsY = row2 + scaled(3);
    // The five columns as designed: label and box. A label wider than its box (a longer
    // word in another language) widens its box, and the columns after it move right.
    struct Column {
        QLabel* label;
        QWidget* box;
        int labelX, labelW, boxX, boxW;
    };
    const Column columns[] = {{Label1, edtQty, 4, 16, 4, 33},
                              {Label2, edtItem, 42, 20, 41, 178},
                              {Label3, edtPrice, 223, 24, 222, 83},
                              {Label4, cbStores, 307, 25, 309, 119},
                              {Label5, cbAisle, 429, 22, 430, 122}};
    int shift = 0;
    for (const Column& c : columns) {
        const int labelW = std::max(scaled(c.labelW), c.label->sizeHint().width());
        const int boxW = std::max(scaled(c.boxW), scaled(c.labelX - c.boxX) + labelW + scaled(2));
        c.label->setGeometry(scaled(c.labelX) + shift, -1, labelW, labelH);
        c.box->setGeometry(scaled(c.boxX) + shift, row1, boxW, rowH);
        shift += boxW - scaled(c.boxW);
    }
    // The buttons keep their right edges and grow leftwards for a longer caption.
    auto buttonWidth = [](const QPushButton* b) {
        const QFontMetrics fm = b->fontMetrics();
        return std::max(scaled(57), fm.horizontalAdvance(b->text().remove(QLatin1Char('&'))) + fm.height());
    };
    const int cancelW = buttonWidth(btnCancel);
    const int saveW = buttonWidth(btnSave);
    btnSave->setGeometry(scaled(553) + shift - saveW, buttonsY, saveW, buttonH);
    btnCancel->setGeometry(std::min(scaled(430) + shift, btnSave->x() - scaled(9) - cancelW), buttonsY, cancelW,
                           buttonH);
    // The notes box starts after its label and ends before the buttons.
    const int notesLabelW = std::max(scaled(31), Label6->sizeHint().width());
    Label6->setGeometry(scaled(5), row2 + scaled(2), notesLabelW, labelH);
    const int notesLabelEnd = Label6->x() + notesLabelW;
    const int notesX = notesLabelEnd <= scaled(41) ? scaled(41) : notesLabelEnd + scaled(4);
    const int notesRight = std::min(scaled(41 + 352) + shift, btnCancel->x() - scaled(6));
    edtNotes->setGeometry(notesX, row2, notesRight - notesX, rowH);
    setFixedSize(scaled(559) + shift, std::max(scaled(65), std::max(row2 + rowH, buttonsY + buttonH) + scaled(4)));

    // The quantity comes last, after the buttons.
    setTabOrder(edtItem, edtPrice);
    setTabOrder(edtPrice, cbStores);
    setTabOrder(cbStores, cbAisle);
    setTabOrder(cbAisle, edtNotes);
    setTabOrder(edtNotes, btnCancel);
    setTabOrder(btnCancel, btnSave);
    setTabOrder(btnSave, edtQty);

    // Alt+S and Alt+C take the focus to their button, as a label's letter takes it to its
    // box, while the button shows its press: a names pop-up closes with it, and nothing
    // typed meanwhile goes into a box.
    btnSave->installEventFilter(this);
    btnCancel->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(edtQty), static_cast<QWidget*>(edtItem), static_cast<QWidget*>(edtPrice),
                       static_cast<QWidget*>(cbStores), static_cast<QWidget*>(cbAisle), static_cast<QWidget*>(edtNotes)}) {
        w->installEventFilter(this);
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->lineEdit()->installEventFilter(this);
    }
}

int TItemForm::Execute(const QString& qty, const QString& item, const QString& price, const QString& store,
                       const QString& aisle, const QString& notes, const NameList& storeNames,
                       const NameList& aisleNames, const QString& caption)
{
    setWindowTitle(caption);
    edtQty->setText(qty);
    edtItem->setText(item);
    edtPrice->setText(price);
    edtNotes->setText(notes);
    fillNames(cbStores, storeNames, store);
    fillNames(cbAisle, aisleNames, aisle);
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

QString TItemForm::QtyText() const { return edtQty->text(); }
QString TItemForm::ItemText() const { return edtItem->text(); }
QString TItemForm::PriceText() const { return edtPrice->text(); }
QString TItemForm::StoreText() const { return cbStores->currentText(); }
QString TItemForm::AisleText() const { return cbAisle->currentText(); }
QString TItemForm::NotesText() const { return edtNotes->text(); }

void TItemForm::FormActivate()
{
    edtItem->setFocus(Qt::OtherFocusReason);
    edtItem->selectAll();
}

bool TItemForm::event(QEvent* e)
{
    // Once per showing: coming back from another window keeps the user's place.
    if (e->type() == QEvent::WindowActivate && !activatedSinceShow_) {
        activatedSinceShow_ = true;
        FormActivate();
    }
    return QDialog::event(e);
}

void TItemForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    escapePressedInBox_ = false;
    activatedSinceShow_ = isActiveWindow();
    // Some window systems never activate a dialog; the focus is placed all the same.
    FormActivate();
}

void TItemForm::keyPressEvent(QKeyEvent* e)
{
    // Escape cancels through the input boxes' key release only, so a button with the
    // focus ignores it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TItemForm::isInputBox(QObject* o) const
{
    return o == edtQty || o == edtItem || o == edtPrice || o == edtNotes || o == cbStores || o == cbAisle ||
           o == cbStores->lineEdit() || o == cbAisle->lineEdit();
}

bool TItemForm::edtQtyKeyUp(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape || !escapePressedInBox_)
        return false;
    escapePressedInBox_ = false;
    btnCancel->click();
    return true;
}

bool TItemForm::eventFilter(QObject* watched, QEvent* e)
{
    // Enter while the names pop-up is open saves, as in the boxes, unless an entry of the
    // pop-up is highlighted: then Enter picks it.
    if (e->type() == QEvent::KeyPress &&
        (watched == cbStores->completer()->popup() || watched == cbAisle->completer()->popup())) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* popup = static_cast<QAbstractItemView*>(watched);
        const bool plain = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && plain && !popup->currentIndex().isValid()) {
            popup->hide();
            btnSave->click();
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() == QEvent::Shortcut && (watched == btnSave || watched == btnCancel)) {
        static_cast<QWidget*>(watched)->setFocus(Qt::ShortcutFocusReason);
        return QDialog::eventFilter(watched, e);
    }
    if (!isInputBox(watched))
        return QDialog::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape)
            escapePressedInBox_ = true;
        // An editable combo box keeps Enter to itself; here it saves, as in the other boxes.
        const bool plain = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool inCombo = watched == cbStores || watched == cbAisle || watched == cbStores->lineEdit() ||
                             watched == cbAisle->lineEdit();
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && plain && inCombo) {
            btnSave->click();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (edtQtyKeyUp(static_cast<QKeyEvent*>(e)))
            return true;
        break;
    case QEvent::FocusIn: {
        // The whole text is selected when the focus comes from the keyboard or the
        // program; a click places the caret where it lands.
        auto* f = static_cast<QFocusEvent*>(e);
        if (f->reason() != Qt::MouseFocusReason && f->reason() != Qt::PopupFocusReason) {
            if (QLineEdit* le = lineEditOf(watched))
                le->selectAll();
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}
