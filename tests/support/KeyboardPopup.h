#pragma once
// Opening a widget's pop-up menu from the keyboard, as a user does, and seeing which menu
// opened where. The menu is closed again as soon as it shows.

#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

struct OpenedPopup {
    QPointer<QWidget> menu; // the pop-up that opened, once it has
    QPoint at;              // its top-left corner on the screen
};

// Asks `target` for its pop-up menu: `how` is "Shift+F10", "Menu" (the Menu key) or
// "request" (the window system's own request, as some systems send for the Menu key).
// `seen` is filled in while the menu shows; it must live until the caller has waited for it.
inline void requestPopupFromKeyboard(QWidget* target, const QString& how, OpenedPopup& seen)
{
    QTimer::singleShot(0, [&seen] {
        seen.menu = QApplication::activePopupWidget();
        if (seen.menu) {
            seen.at = seen.menu->pos();
            seen.menu->close();
        }
    });
    if (how == QLatin1String("request")) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), target->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(target, &request);
    } else if (how == QLatin1String("Menu")) {
        QTest::keyClick(target, Qt::Key_Menu);
    } else {
        QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    }
}
