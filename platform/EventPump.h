#pragma once
// Long operations (reading and writing huge lists) keep the window painting and the
// status line moving without letting the user start another command halfway through.

#include <QElapsedTimer>

namespace platform {

// Marks a stretch of long work. While one is alive, pump() lets repaints and timers run,
// user input stays queued until the work ends, and the idle handler does not run.
class LongWork {
public:
    LongWork();
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Processes pending events (no user input) when about 30 ms have passed since the
    // last time, so calling it once per row costs next to nothing.
    void pump();
    // Processes pending events (no user input) now.
    static void pumpNow();

    static bool active();

private:
    QElapsedTimer since_;
};

} // namespace platform
