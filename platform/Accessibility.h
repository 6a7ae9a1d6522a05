#pragma once
// What a screen reader is told about the program's controls, where the toolkit's own
// accounts fall short, and the link control of the About box.

#include <QLabel>

class QWidget;

namespace platform {

// Installs the program's accessible descriptions (once; later calls do nothing):
// - an editable combo box is named by its accessible name or the label whose buddy it is,
//   and its text is its value (the toolkit would name it by its text, so a screen reader
//   heard "Bakery" where the box is the store);
// - a LinkLabel is a link that can be pressed.
void installAccessibility();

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
