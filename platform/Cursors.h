#pragma once
// Scoped cursors: the hourglass while a list is written or rows are sorted, the
// working-in-background cursor while a list is read.

#include <Qt>

namespace platform {

class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor();
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;

private:
    bool active_ = false;
};

struct WaitCursor : OverrideCursor {
    WaitCursor() : OverrideCursor(Qt::WaitCursor) {}
};
struct BusyCursor : OverrideCursor {
    BusyCursor() : OverrideCursor(Qt::BusyCursor) {}
};

} // namespace platform
