#pragma once
// Long operations (reading, writing, sorting and showing huge lists) keep the window
// painting and the status line moving without letting the user start another command
// halfway through.

#include <QElapsedTimer>

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

// How far work running on a thread of its own has got, in thousandths (-1: not told).
class WorkProgress {
public:
    void set(int permille)
    {
        value_.store(permille, std::memory_order_relaxed);
        if (told_)
            told_();
    }
    int get() const { return value_.load(std::memory_order_relaxed); }

private:
    friend class LongWork;
    std::atomic<int> value_{-1};
    // Set while the job runs on the window's thread: each report lets the window paint.
    std::function<void()> told_;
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
    // When the system starts no thread (the user's process limit, no room for its stack),
    // the job runs on this thread instead, and each progress it reports is a pump().
    void runAside(const std::function<void(WorkProgress&)>& job,
                  const std::function<void(int permille)>& shown = {});

    // Milliseconds since the long work began.
    qint64 elapsed() const { return begun_.elapsed(); }

    static bool active();

    // For tests, which assert that the window went on while long work ran rather than how
    // long the work took: how many times pending events have been processed during long
    // work so far (on any thread's asking);
    static std::uint64_t pumps();
    // the time between pumps (0: every pump() processes events; a negative value puts back
    // the program's own slice);
    static void setSliceForTesting(qint64 ms);
    // and something to run on the job's own thread before each job that runAside() runs
    // there (a job can be kept going until the window has pumped; empty: nothing).
    static void setAsideStartForTesting(std::function<void()> start);

private:
    QElapsedTimer since_;
    QElapsedTimer begun_;
};

} // namespace platform
