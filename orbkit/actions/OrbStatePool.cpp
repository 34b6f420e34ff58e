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
std::size_t StateBlocksInUse() {
    return 0;
}

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // blocks of 16 .. 1024 bytes; larger states use the heap
constexpr std::size_t kLargest = kGranule * kClasses;
// One huge page: a hundred thousand states then sit in a few dozen TLB entries.
constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};
struct alignas(kGranule) ChunkHeader {
    ChunkHeader* next;       // all chunks, for leak checkers
    ChunkHeader* ownerNext;  // the owner's chunks, in the order it carves them
    std::uint64_t owner;     // the thread that carves from this chunk
};

// Chunks are never returned: a state may outlive any thread-exit or static-destruction order, and the
// chunk list keeps them reachable for leak checkers.
std::atomic<ChunkHeader*> g_chunks{nullptr};
std::atomic<std::uint64_t> g_nextThread{1};
// Set for good once a block is released by a thread other than the one that carved it: from then on no
// thread can know that nobody else holds its blocks, so none starts its chunks afresh.
std::atomic<bool> g_sharedAcrossThreads{false};

thread_local FreeBlock* t_free[kClasses];
thread_local char* t_bump = nullptr;
thread_local std::size_t t_bumpLeft = 0;
thread_local ChunkHeader* t_firstChunk = nullptr;
thread_local ChunkHeader* t_chunk = nullptr;  // the one being carved
// Blocks this thread carved or took from its lists and has not released: at zero (every state gone, as
// after a scene's or a benchmark's teardown) the lists are dropped and carving starts again at the first
// chunk. Otherwise free lists that have been through many runs hand out blocks scattered over every chunk,
// and the tick of the next run reads each value's entry and states from far-apart places; started afresh,
// they sit side by side in the order they were made, as in a new process.
thread_local std::size_t t_live = 0;
thread_local std::uint64_t t_thread = 0;

std::uint64_t ThisThread() {
    if (t_thread == 0) t_thread = g_nextThread.fetch_add(1, std::memory_order_relaxed);
    return t_thread;
}

ChunkHeader* ChunkOf(const void* block) {
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1));
}

void StartChunk(ChunkHeader* chunk) {
    t_chunk = chunk;
    t_bump = reinterpret_cast<char*>(chunk) + sizeof(ChunkHeader);
    t_bumpLeft = kChunkBytes - sizeof(ChunkHeader);
}

void* Carve(std::size_t size) {
    if (t_bumpLeft < size) {
        if (t_chunk && t_chunk->ownerNext) {
            StartChunk(t_chunk->ownerNext);
        } else {
            void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
            if (!memory) throw std::bad_alloc();
            madvise(memory, kChunkBytes, MADV_HUGEPAGE);
            auto* chunk = static_cast<ChunkHeader*>(memory);
            chunk->ownerNext = nullptr;
            chunk->owner = ThisThread();
            chunk->next = g_chunks.load(std::memory_order_relaxed);
            while (!g_chunks.compare_exchange_weak(chunk->next, chunk, std::memory_order_release,
                                                   std::memory_order_relaxed)) {
            }
            if (t_chunk)
                t_chunk->ownerNext = chunk;
            else
                t_firstChunk = chunk;
            StartChunk(chunk);
        }
    }
    void* p = t_bump;
    t_bump += size;
    t_bumpLeft -= size;
    return p;
}

void StartAfresh() {
    for (FreeBlock*& list : t_free) list = nullptr;
    StartChunk(t_firstChunk);
}

}  // namespace

void* AllocateStateMemory(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t cls = (bytes - 1) / kGranule;
    ++t_live;
    if (FreeBlock* b = t_free[cls]) {
        t_free[cls] = b->next;
        return b;
    }
    return Carve((cls + 1) * kGranule);
}

void FreeStateMemory(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    if (ChunkOf(block)->owner == t_thread && t_thread != 0) {
        if (--t_live == 0 && !g_sharedAcrossThreads.load(std::memory_order_relaxed)) {
            StartAfresh();
            return;
        }
    } else {
        g_sharedAcrossThreads.store(true, std::memory_order_relaxed);
    }
    const std::size_t cls = (bytes - 1) / kGranule;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = t_free[cls];
    t_free[cls] = b;
}

bool StatePoolEnabled() {
    return true;
}
std::size_t StateBlocksInUse() {
    return t_live;
}

#endif

}  // namespace OrbKit::Actions::detail
