#pragma once
// What a screen reader is told about the program's controls, where the toolkit's own
// accounts fall short, the keys that ask for a pop-up menu, and the link control of the
// About box.

#include <QAccessible>
#include <QLabel>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace platform {

// Installs the program's accessible descriptions (once; later calls do nothing):
// - an editable combo box is named by its accessible name or the label whose buddy it is,
//   and its text is its value (the toolkit would name it by its text, so a screen reader
//   heard "Bakery" where the box is the store);
// - a LinkLabel is a link that can be pressed;
// - a value display (below) reads as the read-only box it is, and offers its value as well.
void installAccessibility();

// Makes `box` a read-only box that shows a value the program works out (the amount spent):
// the keyboard reaches it by Tab as well as by a click, it never becomes editable, and
// screen readers are told what it shows as a value too, and of every new one.
void makeValueDisplay(QLineEdit* box);
// Shows `value` in such a box as `text`; when that changes what it shows, screen readers are
// told the new value.
void setDisplayedValue(QLineEdit* box, const QString& text, double value);

// Tells screen readers of a change (QAccessible::updateAccessibility). The toolkit hands its
// events to nobody while no screen reader listens, not even to a handler installed with
// QAccessible::installUpdateHandler; `tap`, when set, sees every event the program itself
// tells this way all the same (tests). Returns the tap set before.
void tellScreenReaders(QAccessibleEvent& event);
QAccessible::UpdateHandler setAccessibilityTapForTesting(QAccessible::UpdateHandler tap);

// Whether a key press asks for the focused control's pop-up menu: the Menu key, or
// Shift+F10.
bool isPopupMenuKey(const QKeyEvent* key);

// The name a label gives its buddy: its text without the access-letter marks.
QString labelName(const QLabel* label);

// A web address shown as a link: in the palette's link colour, underlined; it takes the
// keyboard focus by Tab and opens with Enter, or with a left click on its text.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // Opens the link, as Enter or a click does.
    void activate() { emit activated(); }

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
