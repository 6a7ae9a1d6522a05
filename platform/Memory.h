#pragma once
// How the program asks the system for memory.

#include <cstddef>

namespace platform {

// Large blocks (a list file's bytes, a report's text, the rows of a huge list) are mapped
// from the system one by one and go back to it when freed, and growing one moves its pages
// instead of copying it. The C library would otherwise, once such a block is freed, take
// every block up to that size from its heap, where blocks that grow step by step leave
// holes: filling a report after opening a large list took half as much memory again.
void keepLargeBlocksApart();

// Gives memory the program has freed back to the system. A buffer that grows step by step
// (a report's text as it goes into its document) leaves each smaller copy behind as free
// memory that still counts as the program's; long work that grows one calls this now and
// then, so that what it holds is what it uses.
void returnFreeMemory();

// Asks the system to back a large block the program is about to fill with large pages
// where it can. Taking fresh memory a 4 KB page at a time costs a fault each, and on a
// list of a million items those faults took longer than reading the file; a 2 MB page
// costs one. Blocks under a few megabytes and systems without large pages are left alone.
void preferLargePages(void* block, std::size_t bytes);

} // namespace platform
