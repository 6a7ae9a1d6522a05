#include "platform/Memory.h"

#include <cstdlib> // tells whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

} // namespace platform
