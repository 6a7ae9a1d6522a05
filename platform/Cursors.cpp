/*
 * A one-shot timer pushes the override cursor from the event loop; the destructor pops it if it
 * was pushed.
 */
#include "platform/Cursors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace platform {

namespace {
constexpr int kShownAfterMs = 100;
} // namespace

OverrideCursor::OverrideCursor(Qt::CursorShape shape)
{
    // Without a GUI application timer_ stays null.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    timer_ = std::make_unique<QTimer>();
    timer_->setSingleShot(true);
    QObject::connect(timer_.get(), &QTimer::timeout, [this, shape] {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        active_ = true;
    });
    timer_->start(kShownAfterMs);
}

OverrideCursor::~OverrideCursor()
{
    timer_.reset();
    // Override cursors stack, so an unmatched restore would remove an enclosing scope's cursor.
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace platform
