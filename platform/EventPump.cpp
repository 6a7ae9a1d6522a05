#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

namespace platform {

namespace {
int g_depth = 0;
constexpr qint64 kSliceMs = 30;
constexpr qint64 kProgressAfterMs = 1000;
constexpr int kProgressEveryMs = 100;
qint64 g_sliceMs = kSliceMs;
std::atomic<std::uint64_t> g_pumps{0};
std::function<void()> g_asideStart;

void processPending(QEventLoop::ProcessEventsFlags flags)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | flags);
    g_pumps.fetch_add(1, std::memory_order_relaxed);
}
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
    if (since_.elapsed() < g_sliceMs)
        return;
    pumpNow();
    since_.restart();
}

void LongWork::pumpNow()
{
    if (QCoreApplication::instance())
        processPending(QEventLoop::AllEvents);
}

void LongWork::runAside(const std::function<void(WorkProgress&)>& job, const std::function<void(int)>& shown)
{
    WorkProgress progress;
    std::exception_ptr failure;
    auto run = [&] {
        try {
            job(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (!QCoreApplication::instance()) {
        run();
    } else {
        QTimer ticker;
        ticker.setInterval(kProgressEveryMs);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (shown && begun_.elapsed() >= kProgressAfterMs)
                shown(progress.get());
        });
        ticker.start();
        const std::function<void()> start = g_asideStart;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            if (start)
                start();
            run();
        }));
        bool done = false;
        // Queued to this thread: the wait below ends only once it runs, even if the job is done first.
        QObject::connect(
            thread.get(), &QThread::finished, &ticker, [&done] { done = true; }, Qt::QueuedConnection);
        thread->start();
        if (thread->isRunning() || thread->isFinished()) {
            while (!done)
                processPending(QEventLoop::WaitForMoreEvents);
            thread->wait();
        } else {
            // No thread to be had: nothing may wait for one, so the job runs here.
            since_.restart();
            progress.told_ = [this] { pump(); };
            run();
        }
    }
    since_.restart();
    if (failure)
        std::rethrow_exception(failure);
}

bool LongWork::active() { return g_depth > 0; }

std::uint64_t LongWork::pumps()
{
    return g_pumps.load(std::memory_order_relaxed);
}

void LongWork::setSliceForTesting(qint64 ms)
{
    g_sliceMs = ms < 0 ? kSliceMs : ms;
}

void LongWork::setAsideStartForTesting(std::function<void()> start)
{
    g_asideStart = std::move(start);
}

} // namespace platform
