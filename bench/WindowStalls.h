#pragma once
// How long a window goes without handling its events (painting, timers) while the
// benchmarked work runs: a timer due every 5 ms notes the longest gap between its
// firings, and the end of the work closes the last gap. Reported as the counter
// longest_stall_ms, the largest over all iterations.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace bench {

class WindowStalls {
public:
    WindowStalls()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { note(); });
    }

    // Runs `work` as the timed part of an iteration (timing running) and notes the gaps;
    // what stopping the watch costs is left out of the timing.
    template <class Work>
    void watch(benchmark::State& state, Work&& work)
    {
        since_.start();
        timer_.start();
        work();
        state.PauseTiming();
        note();
        timer_.stop();
        state.ResumeTiming();
    }
    void report(benchmark::State& state) const { state.counters["longest_stall_ms"] = longest_; }

private:
    void note()
    {
        longest_ = std::max(longest_, static_cast<double>(since_.nsecsElapsed()) / 1e6);
        since_.restart();
    }

    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};

} // namespace bench
