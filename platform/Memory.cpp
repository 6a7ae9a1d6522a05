#include "platform/Memory.h"

#include <cstdlib> // tells whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {
// Blocks from this size up are mapped apart. Blocks under it come from the heap, whose
// freed memory the next one takes again without faulting in fresh pages (showing the report
// again took twice as long when every block from 256 KB up was mapped afresh); as much free
// memory stays at its top.
constexpr int kMappedApart = 4 * 1024 * 1024;
constexpr std::size_t kLargePage = 2 * 1024 * 1024;
int g_reused = 0; // LargeBlocksReused objects alive
} // namespace

void keepLargeBlocksApart()
{
#if defined(__GLIBC__)
    // A fixed threshold also keeps the library from raising it as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, kMappedApart);
    mallopt(M_TRIM_THRESHOLD, kMappedApart);
#endif
}

LargeBlocksReused::LargeBlocksReused()
{
#if defined(__GLIBC__)
    if (g_reused++ == 0) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    }
#endif
}

LargeBlocksReused::~LargeBlocksReused()
{
#if defined(__GLIBC__)
    if (--g_reused == 0) {
        keepLargeBlocksApart();
        malloc_trim(0);
    }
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
    if (block == nullptr || bytes < kLargePage)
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

void* allocateLargeBlock(std::size_t bytes)
{
    if (bytes < kLargePage)
        return ::operator new(bytes);
    if (bytes > static_cast<std::size_t>(-1) - kLargePage)
        throw std::bad_alloc();
    const std::size_t whole = (bytes + kLargePage - 1) & ~(kLargePage - 1);
    void* block = std::aligned_alloc(kLargePage, whole);
    if (block == nullptr)
        throw std::bad_alloc();
    preferLargePages(block, whole);
    return block;
}

void freeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (bytes < kLargePage)
        ::operator delete(block);
    else
        std::free(block);
}

} // namespace platform
