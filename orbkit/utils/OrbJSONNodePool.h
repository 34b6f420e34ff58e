#pragma once
// OrbJSONNodePool: where the reader places the shared blocks of the values it builds (a wrapper with its
// reference counts, a member table, an element list). A tree of thousands of small values would otherwise
// cost one general heap allocation and one free per value, and leave the heap fragmented enough that
// releasing a large tree spends most of its time merging free blocks.
//
// Blocks are cut in order from chunks of kChunkBytes, aligned to their size so that a block finds its chunk
// from its own address. A chunk counts the blocks still alive in it and goes back to the heap when the last
// one is released, from whichever thread releases it; each thread cuts from a chunk of its own. A block is
// never reused on its own: a value kept from a large tree keeps its chunk (at most kChunkBytes) alive. A few
// emptied chunks (1 MB) are kept for the next reads.
//
//   std::shared_ptr<OrbJSONObject> value =
//       std::allocate_shared<OrbJSONObject>(OrbJSONNodeAllocator<OrbJSONObject>(), 42);
#include <cstddef>
#include <new>

namespace OrbKit::Utils {

class OrbJSONNodePool {
public:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    // Larger requests go to the general heap (the shared blocks the reader makes are far smaller).
    static constexpr std::size_t kMaxBlockBytes = 256;

    // `alignment` is a power of two; blocks of a stricter one than std::max_align_t go to the heap.
    static void* Allocate(std::size_t bytes, std::size_t alignment);
    static void Release(void* block, std::size_t bytes, std::size_t alignment) noexcept;
};

// A stateless allocator over the pool, for std::allocate_shared.
template <typename T>
class OrbJSONNodeAllocator {
public:
    using value_type = T;

    OrbJSONNodeAllocator() = default;
    template <typename U>
    OrbJSONNodeAllocator(const OrbJSONNodeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(OrbJSONNodePool::Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { OrbJSONNodePool::Release(p, n * sizeof(T), alignof(T)); }

    template <typename U>
    bool operator==(const OrbJSONNodeAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace OrbKit::Utils
