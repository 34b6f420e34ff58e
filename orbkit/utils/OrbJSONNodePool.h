#pragma once
// OrbJSONNodePool: where the JSON tree's parts live: wrappers (with the text the reader puts behind them),
// member tables, element lists and long keys. A tree of thousands of small values would otherwise cost one
// general heap allocation and one free per value, and leave the heap fragmented enough that releasing a
// large tree spends most of its time merging free blocks.
//
// Blocks are cut in order from chunks of kChunkBytes, aligned to their size so that a block finds its chunk
// from its own address; a block carries no header. A chunk counts the blocks still alive in it and goes back
// to the heap when the last one is released, from whichever thread releases it; each thread cuts from a
// chunk of its own. A block is never reused on its own: a value kept from a large tree keeps its chunk (at
// most kChunkBytes) alive. A few emptied chunks (1 MB) are kept for the next reads. Larger blocks go to the
// general heap; the caller passes the same size and alignment to Release as to Allocate.
//
//   void* block = OrbJSONNodePool::Allocate(16, 8);
//   OrbJSONNodePool::Release(block, 16, 8);
#include <cstddef>
#include <cstdint>
#include <new>

namespace OrbKit::Utils {

namespace NodePoolDetail {
// Where this thread cuts blocks, and the releases it has counted but not yet settled with their chunk;
// both plain data, so that the inline paths below are a few instructions (the .cpp file explains them).
struct Cursor {
    char* chunk = nullptr;
    std::size_t next = 0;
    std::int64_t cut = 0;
};
struct Held {
    void* chunk = nullptr;
    std::int64_t count = 0;
};
extern thread_local Cursor tCursor;
extern thread_local Held tHeld;
}  // namespace NodePoolDetail

class OrbJSONNodePool {
public:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    // Larger requests go to the general heap (at most 1/64 of a chunk is lost at a chunk's end).
    static constexpr std::size_t kMaxBlockBytes = 1024;
    static constexpr std::size_t kMaxAlignment = alignof(std::max_align_t);

    // `alignment` is a power of two; blocks of a stricter one than std::max_align_t go to the heap.
    static void* Allocate(std::size_t bytes, std::size_t alignment) {
        if (bytes <= kMaxBlockBytes && alignment <= kMaxAlignment) {
            NodePoolDetail::Cursor& cursor = NodePoolDetail::tCursor;
            const std::size_t at = (cursor.next + alignment - 1) & ~(alignment - 1);
            if (cursor.chunk != nullptr && at + bytes <= kChunkBytes) {
                cursor.next = at + bytes;
                ++cursor.cut;
                return cursor.chunk + at;
            }
        }
        return AllocateSlow(bytes, alignment);
    }
    static void Release(void* block, std::size_t bytes, std::size_t alignment) noexcept {
        if (bytes <= kMaxBlockBytes && alignment <= kMaxAlignment) {
            NodePoolDetail::Held& held = NodePoolDetail::tHeld;
            const auto chunk = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(block) &
                                                       ~static_cast<std::uintptr_t>(kChunkBytes - 1));
            if (chunk == held.chunk) {
                ++held.count;
                return;
            }
        }
        ReleaseSlow(block, bytes, alignment);
    }

private:
    static void* AllocateSlow(std::size_t bytes, std::size_t alignment);
    static void ReleaseSlow(void* block, std::size_t bytes, std::size_t alignment) noexcept;
};

}  // namespace OrbKit::Utils
