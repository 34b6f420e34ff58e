#pragma once
// Heap bytes in use, as the C library's allocator counts them (small blocks and mapped large ones). Every
// allocation in a benchmark program goes through it, operator new and the peers' own allocators alike, so
// the difference around building a structure is what that structure holds.
#include <malloc.h>

#include <cstddef>

namespace bench_support {

inline std::size_t HeapBytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace bench_support
