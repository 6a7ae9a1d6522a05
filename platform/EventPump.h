#pragma once
// Long operations (reading, writing, sorting and showing huge lists) keep the window
// painting and the status line moving without letting the user start another command
// halfway through.

#include <QElapsedTimer>

#include <cstdint>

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

    // Milliseconds since the long work began.
    qint64 elapsed() const { return begun_.elapsed(); }

    static bool active();

    // For tests, which assert that the window went on while long work ran rather than how
    // long the work took: how many times pending events have been processed during long
    // work so far;
    static std::uint64_t pumps();
    // and the time between pumps (0: every pump() processes events; a negative value puts
    // back the program's own slice).
    static void setSliceForTesting(qint64 ms);

private:
    // When pending events were last processed, in milliseconds of the system's coarse clock
    // (a few milliseconds fine, and a tenth of the cost of the precise one, which was 8 %
    // of opening a million-item list at a call per row).
    std::int64_t sinceMs_ = 0;
    QElapsedTimer begun_;
};

} // namespace platform
