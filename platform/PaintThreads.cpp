#include "platform/PaintThreads.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace platform {

namespace {
constexpr int kMostPaintingThreads = 4;
// A thread that did start runs its first instruction within microseconds; this bound only
// matters should the system refuse the pool's thread just after it granted the probe.
constexpr int kStartBoundMs = 10000;

QString refusedText()
{
    return QCoreApplication::translate("PaintThreads",
                                       "The system would not start another thread for the program: too many "
                                       "processes are running, or too little memory is left.");
}

// True when a thread with the pool's stack size can be started now. A QThread says at once
// whether it started; the pool does not, so it is asked only after this has said yes.
bool threadStarts(uint stackSize)
{
    std::unique_ptr<QThread> probe(QThread::create([] {}));
    probe->setStackSize(stackSize);
    probe->start();
    const bool started = probe->isRunning() || probe->isFinished();
    probe->wait();
    return started;
}

// How many threads painting keeps: the processor's, at most four (a window's fills are
// small; more threads would only take more of the user's process limit).
int paintingThreadCount() { return std::clamp(QThread::idealThreadCount(), 1, kMostPaintingThreads); }

bool startThreads()
{
    QThreadPool* const pool = QThreadPool::globalInstance();
    const int count = paintingThreadCount();
    // Threads that never expire, and never more of them than are started here: the pool
    // then always hands work to a thread it has.
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(count);
    // Each task waits until all have begun, so that every one of them has a thread of its own.
    struct Gate {
        QSemaphore begun;
        QSemaphore done;
    };
    const auto gate = std::make_shared<Gate>();
    int given = 0;
    for (; given < count && threadStarts(pool->stackSize()); ++given)
        pool->start([gate] {
            gate->begun.release();
            gate->done.acquire();
        });
    const bool all = given == count && gate->begun.tryAcquire(count, kStartBoundMs);
    gate->done.release(given);
    return all;
}

} // namespace

bool startPaintingThreads(QString* failure)
{
    static QPointer<QCoreApplication> startedFor;
    static bool started = false;
    QCoreApplication* const app = QCoreApplication::instance();
    if (app == nullptr || startedFor != app) {
        startedFor = app;
        started = startThreads();
    }
    if (!started && failure)
        *failure = refusedText();
    return started;
}

} // namespace platform
