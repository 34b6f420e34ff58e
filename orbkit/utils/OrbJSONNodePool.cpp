#include "orbkit/utils/OrbJSONNodePool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace OrbKit::Utils {

namespace {

// The head of a chunk. While a thread cuts blocks from the chunk, `live` carries a large bias instead of
// being counted up for every block: releases count it down meanwhile, and the thread settles the bias
// against the number of blocks it cut when it moves on. The chunk is freed when `live` reaches zero.
struct ChunkHead {
    std::atomic<std::int64_t> live;
};

constexpr std::int64_t kCuttingBias = std::int64_t{1} << 40;
constexpr std::size_t kFirstBlock = alignof(std::max_align_t);
static_assert(sizeof(ChunkHead) <= kFirstBlock);

ChunkHead* ChunkOf(void* block) {
    return reinterpret_cast<ChunkHead*>(reinterpret_cast<std::uintptr_t>(block) &
                                        ~(static_cast<std::uintptr_t>(OrbJSONNodePool::kChunkBytes) - 1));
}

// Emptied chunks kept for reuse, up to kSpareChunks: a program that reads many small documents would
// otherwise hand the same memory back to the system and fault it in again on every read. Never destroyed,
// since chunks may empty during the program's exit.
constexpr int kSpareChunks = 16;

struct SpareChunks {
    std::mutex mutex;
    void* chunks[kSpareChunks] = {};
    int count = 0;
};

SpareChunks& Spares() {
    static SpareChunks* const spares = new SpareChunks();
    return *spares;
}

void* TakeChunk() {
    SpareChunks& spares = Spares();
    {
        const std::lock_guard<std::mutex> lock(spares.mutex);
        if (spares.count > 0) return spares.chunks[--spares.count];
    }
    void* memory = std::aligned_alloc(OrbJSONNodePool::kChunkBytes, OrbJSONNodePool::kChunkBytes);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

void GiveBack(void* memory) noexcept {
    SpareChunks& spares = Spares();
    {
        const std::lock_guard<std::mutex> lock(spares.mutex);
        if (spares.count < kSpareChunks) {
            spares.chunks[spares.count++] = memory;
            return;
        }
    }
    std::free(memory);
}

void Settle(ChunkHead* chunk, std::int64_t amount) noexcept {
    if (chunk->live.fetch_sub(amount, std::memory_order_acq_rel) == amount) {
        chunk->~ChunkHead();
        GiveBack(chunk);
    }
}

// The chunk this thread cuts from.
class Cutter {
public:
    Cutter() = default;
    Cutter(const Cutter&) = delete;
    Cutter& operator=(const Cutter&) = delete;
    ~Cutter() { Retire(); }

    void* Cut(std::size_t bytes, std::size_t alignment) {
        std::size_t at = (_next + alignment - 1) & ~(alignment - 1);
        if (_chunk == nullptr || at + bytes > OrbJSONNodePool::kChunkBytes) {
            Renew();
            at = _next;
        }
        void* block = reinterpret_cast<char*>(_chunk) + at;
        _next = at + bytes;
        ++_cut;
        return block;
    }

private:
    void Renew() {
        Retire();
        _chunk = new (TakeChunk()) ChunkHead{kCuttingBias};
        _next = kFirstBlock;
        _cut = 0;
    }

    void Retire() noexcept {
        if (_chunk == nullptr) return;
        Settle(_chunk, kCuttingBias - _cut);
        _chunk = nullptr;
    }

    ChunkHead* _chunk = nullptr;
    std::size_t _next = 0;
    std::int64_t _cut = 0;
};

thread_local Cutter tCutter;

// A tree is released block after block, mostly many from one chunk in a row: this thread counts those here
// and settles them with the chunk at once, when it releases a block of another chunk or ends. The count
// held back keeps that one chunk alive meanwhile, which is all it delays. Both are trivially destructible,
// so releases during the thread's (or the program's) end, after the settler below is gone, still see
// them; those settle one by one.
struct HeldReleases {
    ChunkHead* chunk = nullptr;
    std::int64_t count = 0;
};
thread_local HeldReleases tHeld;
thread_local bool tSettlerGone = false;

void SettleHeld() noexcept {
    if (tHeld.chunk == nullptr) return;
    ChunkHead* const chunk = tHeld.chunk;
    const std::int64_t count = tHeld.count;
    tHeld = {};
    Settle(chunk, count);
}

class HeldSettler {
public:
    HeldSettler() = default;
    HeldSettler(const HeldSettler&) = delete;
    HeldSettler& operator=(const HeldSettler&) = delete;
    ~HeldSettler() {
        tSettlerGone = true;
        SettleHeld();
    }
    void Arm() {}
};
thread_local HeldSettler tSettler;

void ReleaseToChunk(ChunkHead* chunk) noexcept {
    if (chunk == tHeld.chunk) {
        ++tHeld.count;
        return;
    }
    if (tSettlerGone) {
        Settle(chunk, 1);
        return;
    }
    SettleHeld();
    tSettler.Arm();  // its first use on a thread arranges the settling at the thread's end
    tHeld = {chunk, 1};
}

}  // namespace

void* OrbJSONNodePool::Allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes > kMaxBlockBytes || alignment > kFirstBlock)
        return ::operator new(bytes, std::align_val_t(alignment));
    return tCutter.Cut(bytes, alignment);
}

void OrbJSONNodePool::Release(void* block, std::size_t bytes, std::size_t alignment) noexcept {
    if (bytes > kMaxBlockBytes || alignment > kFirstBlock) {
        ::operator delete(block, std::align_val_t(alignment));
        return;
    }
    ReleaseToChunk(ChunkOf(block));
}

}  // namespace OrbKit::Utils
