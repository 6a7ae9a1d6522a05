/*
 * Turns the kernel's coarse monotonic time into whole milliseconds: 2 s and 5999999 ns give 2005.
 */
#include "platform/CoarseClock.h"

#include <time.h>

namespace platform {

std::int64_t coarseNowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

} // namespace platform
