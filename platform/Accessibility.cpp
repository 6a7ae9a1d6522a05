/*
 * Tells screen readers about three kinds of control the toolkit describes differently: editable
 * combo boxes, link labels and read-only boxes that show a number. accessibleFactory picks the
 * description when the toolkit asks for one; it must be installed first, which makeValueDisplay
 * and the LinkLabel constructor see to. A value box is recognised by a dynamic property that also
 * stores its number, and setDisplayedValue updates property and text before it sends the change
 * event. Events sent through tellScreenReaders pass an optional tap on their way to the toolkit.
 * LinkLabel itself turns keys and clicks into activate().
 */
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <utility>

namespace platform {

namespace {

// The value a value display shows, kept on the box itself; its presence marks the box.
constexpr const char* kShownValue = "platformShownValue";

// Null means no tap. When set, it sees each event before the toolkit does.
QAccessible::UpdateHandler g_tap = nullptr;

// The name of a control: its own accessible name, else the text of its label.
QString nameOf(const QWidget* w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (const QWidget* parent = w->parentWidget()) {
        // Looks only at labels that share the control's direct parent; a buddy label placed in
        // another container is not found.
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == w)
                return labelName(label);
        }
    }
    return {};
}

// Describes an editable combo box as one control whose value is the text in its edit field, with
// opening the list as its first action.
class AccessibleEditableCombo final : public QAccessibleWidget {
public:
    explicit AccessibleEditableCombo(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return nameOf(widget());
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.expandable = true;
        // Follows the list itself, so it is right however the popup was opened or closed.
        s.expanded = combo()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        // This only names the shortcut for the reader; it binds no key.
        if (action == showMenuAction())
            return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

class AccessibleLink final : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the label wins and is left to the base class; the value below
        // is the visible text in either case.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return link()->text();
        if (t == QAccessible::Value)
            return link()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // The same call that Return and a mouse click make, so all three ways behave alike.
        if (action == pressAction())
            link()->activate();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
};

// A value display reads as the toolkit's read-only line edit reads (name, text, caret and
// selection), and offers the number it shows as its value as well: screen readers follow a
// value of a control and hear when it changes.
class AccessibleValueBox final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleValueInterface {
public:
    explicit AccessibleValueBox(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The result is a bare void*, so `this` must first be cast to the base asked for: with several
    // bases, each lies at its own address inside the object.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return nameOf(widget());
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.selectableText = true;
        return s;
    }

    // ---- Text ----
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The offsets are zeroed beforehand, so a caller that asks for a selection that does not
        // exist gets an empty range.
        if (selectionIndex != 0 || !box()->hasSelectedText())
            return;
        *startOffset = box()->selectionStart();
        *endOffset = *startOffset + box()->selectionLength();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    // A line edit has one selection, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        // The interface passes an end offset, the line edit wants a length: 2 to 5 becomes start
        // 2, length 3.
        box()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Where the box draws the character: its text, aligned in the box's text area, in
        // the box's font (the box never scrolls: it is as wide as its text).
        const QLineEdit* b = box();
        const QString shown = b->text();
        // The offset one past the last character, where the caret can stand, has no rectangle
        // either.
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics fm(b->font());
        const QRect area = b->contentsRect().marginsRemoved(b->textMargins());
        const QRect line = QStyle::alignedRect(b->layoutDirection(), b->alignment(),
                                               QSize(fm.horizontalAdvance(shown), fm.height()), area);
        // The left edge is the width of the text before the character: for offset 2 in "12.50",
        // the width of "12".
        const QRect glyph(line.left() + fm.horizontalAdvance(shown.left(offset)), line.top(),
                          fm.horizontalAdvance(shown.at(offset)), line.height());
        // Accessibility rectangles are in screen coordinates, not the box's own.
        return QRect(b->mapToGlobal(glyph.topLeft()), glyph.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // ---- Value ----
    QVariant currentValue() const override { return box()->property(kShownValue); }
    void setCurrentValue(const QVariant&) override {} // read-only
    // An invalid variant tells the reader that there is no limit or step.
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

// The toolkit asks with the object's class name and then with those of its base classes, so
// subclasses of QLineEdit and QComboBox arrive here too. Null lets it go on to its own
// description.
QAccessibleInterface* accessibleFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("QLineEdit")) {
        // Line edits without the mark keep the toolkit's description.
        if (object->property(kShownValue).isValid())
            return new AccessibleValueBox(static_cast<QLineEdit*>(object));
    } else if (key == QLatin1String("QComboBox")) {
        auto* box = qobject_cast<QComboBox*>(object);
        // A combo box without an edit field falls through to the toolkit's description.
        if (box && box->isEditable())
            return new AccessibleEditableCombo(box);
    } else if (key == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new AccessibleLink(static_cast<LinkLabel*>(object));
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The static makes the installation run once, however many controls call this.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

// Call once the box exists and before its first setDisplayedValue(). Until then the value reads as
// 0.
void makeValueDisplay(QLineEdit* box)
{
    installAccessibility();
    box->setReadOnly(true);
    // A read-only box must still take the focus by Tab and click, so that its text can be read and
    // selected.
    box->setFocusPolicy(Qt::StrongFocus);
    // Must come before the query below. That query creates a description if none exists, and the
    // factory chooses the value display only when this property is valid.
    box->setProperty(kShownValue, 0.0);
    // A screen reader that asked about the box before it was marked keeps the toolkit's
    // account of it; that one is dropped, and the next question gets the value display's.
    if (QAccessibleInterface* told = QAccessible::queryAccessibleInterface(box);
        told && !dynamic_cast<AccessibleValueBox*>(told))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(told));
}

void setDisplayedValue(QLineEdit* box, const QString& text, double value)
{
    // Stored even when the text stays the same: going from 2.001 to 2.004, both shown as "2.00",
    // updates the number without an event.
    box->setProperty(kShownValue, value);
    if (box->text() == text)
        return;
    box->setText(text);
    // Sent after property and text are both new, so a reader that asks back gets the values the
    // event speaks of.
    QAccessibleValueChangeEvent changed(box, value);
    tellScreenReaders(changed);
}

void tellScreenReaders(QAccessibleEvent& event)
{
    if (g_tap)
        g_tap(&event);
    QAccessible::updateAccessibility(&event);
}

// Returns the previous tap so that a test can put it back; null removes the tap.
QAccessible::UpdateHandler setAccessibilityTapForTesting(QAccessible::UpdateHandler tap)
{
    return std::exchange(g_tap, tap);
}

bool isPopupMenuKey(const QKeyEvent* key)
{
    // The keypad flag says where the key sits, not that a modifier is held, so it is masked out.
    // Other modifiers count: Ctrl+Menu is not accepted.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// Gives the text as it is seen on screen: "Sa&ve" becomes "Save" and "A && B" becomes "A & B". A
// single "&" at the very end marks nothing and is kept.
QString labelName(const QLabel* label)
{
    const QString text = label->text();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&&" stands for "&"; "&x" marks x
        out.append(text.at(i));
    }
    return out.trimmed();
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    installAccessibility();
    // Keeps a text with "<" or "&" from being taken for rich text.
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::Link);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Covers Return and the keypad's Enter without modifiers; all other keys go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        event->accept();
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release inside the label, so a press can still be called off by dragging away before
    // letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        activate();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    // The text is drawn first so that the focus frame lies on top; without the frame, keyboard
    // users could not see where the focus is.
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace platform
