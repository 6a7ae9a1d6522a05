#pragma once
// Long operations (reading, writing, sorting and showing huge lists) keep the window
// painting and the status line moving without letting the user start another command
// halfway through.

#include <QElapsedTimer>

#include <atomic>
#include <functional>

namespace platform {

// How far work running on a thread of its own has got, in thousandths (-1: not told).
class WorkProgress {
public:
    void set(int permille) { value_.store(permille, std::memory_order_relaxed); }
    int get() const { return value_.load(std::memory_order_relaxed); }

private:
    std::atomic<int> value_{-1};
};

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

    // Runs `job` on a thread of its own and returns when it is done (rethrowing what it
    // threw); meanwhile this thread paints and runs timers, user input waits. The job must
    // touch no widget and nothing those events may change. Once the long work has lasted
    // about a second, `shown` is called here every 100 ms or so with the job's progress.
    void runAside(const std::function<void(WorkProgress&)>& job,
                  const std::function<void(int permille)>& shown = {});

    // Milliseconds since the long work began.
    qint64 elapsed() const { return begun_.elapsed(); }

    static bool active();

private:
    QElapsedTimer since_;
    QElapsedTimer begun_;
};

} // namespace platform
