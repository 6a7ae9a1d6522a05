#pragma once
// How the program asks the system for memory.

#include <cstddef>
#include <new>

namespace platform {

// Blocks from 4 MB up (a list file's bytes, a report's text, the rows of a huge list) are
// mapped from the system one by one and go back to it when freed, and growing one moves
// its pages instead of copying it; smaller ones come from the heap, whose freed memory the
// next block reuses. Left to itself, the C library would take every block up to the size
// of the last one freed from its heap, where blocks that grow step by step leave holes:
// filling a report after opening a large list took half as much memory again.
void keepLargeBlocksApart();

// Gives memory the program has freed back to the system. A buffer that grows step by step
// (a report's text as it goes into its document) leaves each smaller copy behind as free
// memory that still counts as the program's; long work that grows one calls this now and
// then, so that what it holds is what it uses.
void returnFreeMemory();

// Asks the system to back a large block the program is about to fill with large pages
// where it can. Taking fresh memory a 4 KB page at a time costs a fault each, and on a
// list of a million items those faults took longer than reading the file; a 2 MB page
// costs one. Only whole large pages inside the block are asked for; systems without large
// pages ignore the request.
void preferLargePages(void* block, std::size_t bytes);

// Memory for a large block that lives briefly and is filled at once (a sort's keys): from
// 2 MB up it starts on a large-page boundary, whole large pages long, asked for in large
// pages (see preferLargePages); smaller blocks come from the usual heap. Throws
// std::bad_alloc as new does.
void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block, std::size_t bytes) noexcept;

// The same for containers: std::vector<T, LargeBlockAllocator<T>>.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(allocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { freeLargeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

// For its lifetime, blocks up to 32 MB come from the heap and stay there when freed, as the
// C library would have it by default. Printing needs this: the PDF engine reads each page
// through a fresh 16 MB buffer, which would otherwise be mapped and unmapped page after page
// (half as long again for a long report). Afterwards the usual rule is back and the heap's
// free memory goes back to the system.
class LargeBlocksReused {
public:
    LargeBlocksReused();
    ~LargeBlocksReused();
    LargeBlocksReused(const LargeBlocksReused&) = delete;
    LargeBlocksReused& operator=(const LargeBlocksReused&) = delete;
};

} // namespace platform
