/*
 * Pushes an override cursor and pops it at scope end; scopes nest.
 */
#include "platform/Cursors.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

OverrideCursor::OverrideCursor(Qt::CursorShape shape)
{
    // Without a GUI application nothing is pushed or popped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        active_ = true;
    }
}

OverrideCursor::~OverrideCursor()
{
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform
