/*
 * Describes editable combo boxes and LinkLabel to assistive technology, and implements that label.
 * Once installAccessibility has registered the factory, Qt calls it with a class name and an
 * object, and gets back an adapter that reads its widget afresh on each query. Creating a
 * LinkLabel registers the factory too; a window without one depends on an explicit call. Return, a
 * left click and the accessible press action all end in activate(), which emits activated().
 */
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace platform {

namespace {

// The name of a control: its own accessible name, else the text of its label.
QString nameOf(const QWidget* w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    // Only labels that share the control's parent are searched; a buddy label in another container
    // is not found, and the name is then empty.
    if (const QWidget* parent = w->parentWidget()) {
        for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == w)
                return labelName(label);
        }
    }
    return {};
}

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
        // Read from the popup list itself, so the state is right however the list was opened.
        s.expanded = combo()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        // A name listed here needs its own branch in doAction and keyBindingsForAction, as the
        // base class gets all other names.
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
        if (action == showMenuAction())
            return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The constructor takes only a QComboBox, so the cast needs no check.
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
};

class AccessibleLink final : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // With an accessible name set, Name falls through to the base class, while Value still
        // gives the shown text.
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

// Qt asks for the object's own class first and then for its base classes, so a subclass of
// QComboBox arrives here under the key "QComboBox" as well. Null leaves the object to Qt's other
// factories, which is how a combo box that is not editable keeps the standard description.
QAccessibleInterface* accessibleFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("QComboBox")) {
        auto* box = qobject_cast<QComboBox*>(object);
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
    // The initializer of a local static runs once, so the factory is never registered twice,
    // however many links are made.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

QString labelName(const QLabel* label)
{
    const QString text = label->text();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "R&&D" gives "R&D": the first mark is skipped and the second copied. A lone "&" at the
        // end has nothing to mark and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&&" stands for "&"; "&x" marks x
        out.append(text.at(i));
    }
    return out.trimmed();
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    installAccessibility();
    // Plain text keeps characters such as "<" from being taken for markup.
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::Link);
    // A QLabel takes no focus by default, and without it keyPressEvent would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad carries KeypadModifier, which would fail the test for no modifiers.
    // Ctrl+Return still goes to the base class.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        event->accept();
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The label receives the release even when the pointer has left it, so dragging off before
    // letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        activate();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    // The text is painted first, so that the focus frame lies on top of it.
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
