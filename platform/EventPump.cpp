/*
 * Counts the live LongWork objects, nested ones included, and lets each process pending events
 * once its own time slice has passed.
 */
#include "platform/EventPump.h"

#include "platform/CoarseClock.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

namespace {
int g_depth = 0;
constexpr qint64 kSliceMs = 30;
qint64 g_sliceMs = kSliceMs;
std::uint64_t g_pumps = 0;

void processPending()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ++g_pumps;
}
} // namespace

LongWork::LongWork()
{
    ++g_depth;
    sinceMs_ = coarseNowMs();
    begun_.start();
}

LongWork::~LongWork() { --g_depth; }

void LongWork::pump()
{
    // With a slice of 30, a call 29 ms after the last pump returns; 0 never does.
    if (g_sliceMs > 0 && coarseNowMs() - sinceMs_ < g_sliceMs)
        return;
    pumpNow();
    // Read again after the events ran, so that their handling time does not use up the next slice.
    sinceMs_ = coarseNowMs();
}

void LongWork::pumpNow()
{
    if (QCoreApplication::instance())
        processPending();
}

bool LongWork::active() { return g_depth > 0; }

std::uint64_t LongWork::pumps() { return g_pumps; }

void LongWork::setSliceForTesting(qint64 ms)
{
    g_sliceMs = ms < 0 ? kSliceMs : ms;
}

} // namespace platform
