#pragma once
// A small event filter built from a function, so that each subsystem can watch the
// events of the controls it owns without a class of its own.

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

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

// The filters a window installs on its controls with handlers of its own, held as a member
// of the window. They are removed when the window's destructor has run, before the base
// class destroys the controls (hiding them, moving the focus), so that no handler ever
// runs on a window that is no longer whole.
class EventFilters {
public:
    EventFilters() = default;
    ~EventFilters()
    {
        for (const QPointer<EventFilter>& f : filters_)
            delete f.data();
    }
    EventFilters(const EventFilters&) = delete;
    EventFilters& operator=(const EventFilters&) = delete;

    EventFilter* install(QObject* watched, EventFilter::Fn fn)
    {
        EventFilter* f = EventFilter::install(watched, std::move(fn));
        filters_.emplace_back(f);
        return f;
    }

private:
    std::vector<QPointer<EventFilter>> filters_;
};

} // namespace platform
