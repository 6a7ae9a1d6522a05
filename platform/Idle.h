#pragma once
// The idle event: runs a handler when the event queue has run empty and there is work
// for it, never re-entered while the handler runs (for instance while it shows a question),
// and never while long work is pumping events (see EventPump.h).

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

class IdleEvent final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(IdleEvent)
public:
    // `wanted` is asked each time the loop is about to block and must be cheap: true when
    // the handler has something to do. `handler` then runs from a zero-time timer, outside
    // the dispatcher's callback, so it may open modal dialogs.
    IdleEvent(std::function<bool()> wanted, std::function<void()> handler, QObject* parent = nullptr);

    // Runs the handler now unless it is already running. Tests call it directly.
    void runNow();
    bool running() const { return running_; }

private:
    void aboutToBlock();

    std::function<bool()> wanted_;
    std::function<void()> handler_;
    QTimer timer_;
    bool running_ = false;
};

} // namespace platform
