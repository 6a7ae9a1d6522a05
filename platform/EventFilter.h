#pragma once
// A small event filter built from a function, so that each subsystem can watch the
// events of the controls it owns without a class of its own.

#include <QObject>

#include <functional>

namespace platform {

class EventFilter final : public QObject {
    Q_OBJECT
public:
    using Fn = std::function<bool(QObject*, QEvent*)>;
    // Installs the filter on `watched`; it lives as long as `watched`.
    static EventFilter* install(QObject* watched, Fn fn)
    {
        auto* f = new EventFilter(std::move(fn), watched);
        watched->installEventFilter(f);
        return f;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return fn_(watched, event); }

private:
    EventFilter(Fn fn, QObject* parent) : QObject(parent), fn_(std::move(fn)) {}
    Fn fn_;
};

} // namespace platform
