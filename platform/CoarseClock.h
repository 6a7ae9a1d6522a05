#pragma once
// A monotonic clock in milliseconds that is cheap to read, for checks made once per row
// (the system's coarse clock: a few milliseconds of resolution is enough for them).

#include <cstdint>

namespace platform {

std::int64_t coarseNowMs();

} // namespace platform
