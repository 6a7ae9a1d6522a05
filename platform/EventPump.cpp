#include "platform/EventPump.h"

#include <QCoreApplication>

namespace platform {

namespace {
int g_depth = 0;
constexpr qint64 kSliceMs = 30;
} // namespace

LongWork::LongWork()
{
    ++g_depth;
    since_.start();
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

bool LongWork::active() { return g_depth > 0; }

} // namespace platform
