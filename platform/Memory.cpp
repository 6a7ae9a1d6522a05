#include "platform/Memory.h"

#include <cstdlib> // tells whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>

namespace platform {

void keepLargeBlocksApart()
{
#if defined(__GLIBC__)
    // A fixed threshold also keeps the library from raising it as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void returnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void preferLargePages(void* block, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
    if (block == nullptr || bytes < 2 * kLargePage)
        return;
    // Only whole large pages inside the block: advice never reaches memory around it.
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLargePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // advice only
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace platform
