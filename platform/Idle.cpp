/*
 * Turns the moment before the event loop sleeps into a handler call: aboutToBlock() asks wanted_
 * and starts a zero-time timer, whose timeout calls runNow(). Both check running_ and active long
 * work, as either may begin between the two.
 */
#include "platform/Idle.h"

#include "platform/EventPump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace platform {

IdleEvent::IdleEvent(std::function<bool()> wanted, std::function<void()> handler, QObject* parent)
    : QObject(parent), wanted_(std::move(wanted)), handler_(std::move(handler))
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &IdleEvent::runNow);
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &IdleEvent::aboutToBlock);
}

void IdleEvent::aboutToBlock()
{
    if (running_ || timer_.isActive() || LongWork::active())
        return;
    if (wanted_())
        timer_.start();
}

void IdleEvent::runNow()
{
    // Long work lets timers run part-way; the idle work waits until it has ended.
    if (running_ || LongWork::active())
        return;
    running_ = true;
    // Clears running_ even when the handler throws; left set, it would block every later run.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    handler_();
}

} // namespace platform
