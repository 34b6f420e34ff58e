/*
 * Hands out small memory blocks from per-thread free lists, one list for each 16-byte size class,
 * and uses the heap for larger requests. An allocation pops the list of its class first and carves
 * a new block from the thread's current chunk only when that list is empty. A freed block joins
 * the list of the thread that frees it. Blocks carry no size, so the count given on release must
 * select the same class as the one given on allocation. Under AddressSanitizer both functions go
 * straight to operator new and delete.
 */
#include "orbkit/actions/OrbStatePool.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ORB_STATE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_STATE_POOL_OFF 1
#endif
#endif

namespace OrbKit::Actions::detail {

#ifdef ORB_STATE_POOL_OFF

void* AllocateStateMemory(std::size_t bytes) {
    return ::operator new(bytes);
}
void FreeStateMemory(void* block, std::size_t) noexcept {
    ::operator delete(block);
}
bool StatePoolEnabled() {
    return false;
}

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // blocks of 16 .. 1024 bytes; larger states use the heap
constexpr std::size_t kLargest = kGranule * kClasses;
// One huge page: a hundred thousand states then sit in a few dozen TLB entries.
constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;

// The link lives in the first bytes of the freed block itself, so the lists need no memory of
// their own.
struct FreeBlock {
    FreeBlock* next;
};
// The alignment pads the header to a multiple of 16 bytes, which keeps the blocks carved after it
// 16-byte aligned.
struct alignas(kGranule) ChunkHeader {
    ChunkHeader* next;
};

// Chunks are never returned: a state may outlive any thread-exit or static-destruction order, and the
// chunk list keeps them reachable for leak checkers.
std::atomic<ChunkHeader*> g_chunks{nullptr};

thread_local FreeBlock* t_free[kClasses];
thread_local char* t_bump = nullptr;
thread_local std::size_t t_bumpLeft = 0;

void* Carve(std::size_t size) {
    if (t_bumpLeft < size) {
        void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
        if (!memory) throw std::bad_alloc();
        // Only a hint: the result is ignored, since the chunk works with ordinary pages too.
        madvise(memory, kChunkBytes, MADV_HUGEPAGE);
        auto* chunk = static_cast<ChunkHeader*>(memory);
        chunk->next = g_chunks.load(std::memory_order_relaxed);
        // A failed exchange reloads the current head into chunk->next, so the loop body has
        // nothing to do.
        while (!g_chunks.compare_exchange_weak(chunk->next, chunk, std::memory_order_release,
                                               std::memory_order_relaxed)) {
        }
        t_bump = reinterpret_cast<char*>(chunk) + sizeof(ChunkHeader);
        t_bumpLeft = kChunkBytes - sizeof(ChunkHeader);
    }
    void* p = t_bump;
    t_bump += size;
    t_bumpLeft -= size;
    return p;
}

}  // namespace

void* AllocateStateMemory(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    // Rounds up to a class: 16 bytes give class 0, 17 give class 1, and 40 give class 2, a 48-byte
    // block. Zero is excluded above because bytes - 1 would wrap around.
    const std::size_t cls = (bytes - 1) / kGranule;
    if (FreeBlock* b = t_free[cls]) {
        t_free[cls] = b->next;
        return b;
    }
    return Carve((cls + 1) * kGranule);
}

void FreeStateMemory(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    // Must stay the same test as in AllocateStateMemory, or heap blocks would end up in the lists.
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = (bytes - 1) / kGranule;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = t_free[cls];
    t_free[cls] = b;
}

bool StatePoolEnabled() {
    return true;
}

#endif

}  // namespace OrbKit::Actions::detail
