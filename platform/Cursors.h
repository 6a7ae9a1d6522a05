#pragma once
// Scoped cursors: the hourglass while a list is written or rows are sorted, the
// working-in-background cursor while a list is read.
//
// The cursor changes only once the work has lasted a tenth of a second: the window system
// sees a new cursor only when the event loop runs, which long work does between its slices
// (platform::LongWork), so shorter work would show nothing anyway, and it then costs
// nothing (the first cursor loads the desktop's cursor theme).

#include <Qt>

#include <memory>

class QTimer;

namespace platform {

class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor();
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;

private:
    std::unique_ptr<QTimer> timer_;
    bool active_ = false;
};

struct WaitCursor : OverrideCursor {
    WaitCursor() : OverrideCursor(Qt::WaitCursor) {}
};
struct BusyCursor : OverrideCursor {
    BusyCursor() : OverrideCursor(Qt::BusyCursor) {}
};

} // namespace platform
