#include "platform/CoarseClock.h"

#include <windows.h>

namespace platform {

// The tick count is Windows' coarse clock: read from memory the system keeps up to date.
std::int64_t coarseNowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

} // namespace platform
