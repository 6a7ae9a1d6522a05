/*
 * Keeps events flowing during long work in two ways: the working code calls pump() between steps,
 * or runAside() moves the job to a thread while a local event loop turns here. Both leave user
 * input queued. Live objects are counted, and active() tells the idle handler whether one exists.
 */
#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace platform {

namespace {
// Counts nested objects, so active() stays true until the outermost ends.
int g_depth = 0;
constexpr qint64 kSliceMs = 30;
constexpr qint64 kProgressAfterMs = 1000;
constexpr int kProgressEveryMs = 100;
} // namespace

LongWork::LongWork()
{
    ++g_depth;
    since_.start();
    begun_.start();
}

LongWork::~LongWork() { --g_depth; }

void LongWork::pump()
{
    if (since_.elapsed() < kSliceMs)
        return;
    pumpNow();
    since_.restart();
}

void LongWork::pumpNow()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LongWork::runAside(const std::function<void(WorkProgress&)>& job, const std::function<void(int)>& shown)
{
    WorkProgress progress;
    std::exception_ptr failure;
    auto run = [&] {
        try {
            job(progress);
        } catch (...) {
            // An exception leaving the thread would end the program, so it is kept and rethrown on
            // the calling thread.
            failure = std::current_exception();
        }
    };
    if (!QCoreApplication::instance()) {
        run();
    } else {
        QEventLoop loop;
        std::unique_ptr<QThread> thread(QThread::create(run));
        // Queued to this thread: the loop quits only once it runs, even if the job is done first.
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QTimer ticker;
        ticker.setInterval(kProgressEveryMs);
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
            if (shown && begun_.elapsed() >= kProgressAfterMs)
                shown(progress.get());
        });
        ticker.start();
        thread->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // finished is emitted just before the thread ends, and destroying a running QThread
        // aborts.
        thread->wait();
    }
    since_.restart();
    if (failure)
        std::rethrow_exception(failure);
}

bool LongWork::active() { return g_depth > 0; }

} // namespace platform
