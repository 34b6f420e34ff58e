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

using NodePoolDetail::tCursor;
using NodePoolDetail::tHeld;

// The chunk this thread cuts from is settled when the thread ends (or moves on to a new chunk). Its state
// is plain data (NodePoolDetail::Cursor) so that cutting is inline; this object only arranges the end.
// Blocks wanted after it is gone (during the thread's end) each get a chunk that is settled at once.
thread_local bool tCutterGone = false;

void RetireCursor() noexcept {
    if (tCursor.chunk == nullptr) return;
    Settle(reinterpret_cast<ChunkHead*>(tCursor.chunk), kCuttingBias - tCursor.cut);
    tCursor = {};
}

// Calls `AtEnd` when its thread ends. A thread-local one is made on its first use (Arm), so each thread
// that uses the pool has its work finished as it ends.
template <void (*AtEnd)() noexcept>
class AtThreadEnd {
public:
    AtThreadEnd() = default;
    AtThreadEnd(const AtThreadEnd&) = delete;
    AtThreadEnd& operator=(const AtThreadEnd&) = delete;
    ~AtThreadEnd() { AtEnd(); }
    void Arm() {}
};

void CutterEnds() noexcept {
    tCutterGone = true;
    RetireCursor();
}
thread_local AtThreadEnd<CutterEnds> tRetirer;

// A tree is released block after block, mostly many from one chunk in a row: this thread counts those in
// tHeld and settles them with the chunk at once, when it releases a block of another chunk or ends. The
// count held back keeps that one chunk alive meanwhile, which is all it delays. Releases during the
// thread's (or the program's) end, after the settler below is gone, settle one by one.
thread_local bool tSettlerGone = false;

void SettleHeld() noexcept {
    if (tHeld.chunk == nullptr) return;
    auto* const chunk = static_cast<ChunkHead*>(tHeld.chunk);
    const std::int64_t count = tHeld.count;
    tHeld = {};
    Settle(chunk, count);
}

void SettlerEnds() noexcept {
    tSettlerGone = true;
    SettleHeld();
}
thread_local AtThreadEnd<SettlerEnds> tSettler;

}  // namespace

namespace NodePoolDetail {
thread_local Cursor tCursor;
thread_local Held tHeld;
}  // namespace NodePoolDetail

void* OrbJSONNodePool::AllocateSlow(std::size_t bytes, std::size_t alignment) {
    if (bytes > kMaxBlockBytes || alignment > kMaxAlignment)
        return ::operator new(bytes, std::align_val_t(alignment));
    RetireCursor();
    tCursor.chunk = reinterpret_cast<char*>(new (TakeChunk()) ChunkHead{kCuttingBias});
    tCursor.next = kFirstBlock + bytes;
    tCursor.cut = 1;
    void* block = tCursor.chunk + kFirstBlock;
    if (tCutterGone)
        RetireCursor();
    else
        tRetirer.Arm();  // its first use on a thread arranges the settling at the thread's end
    return block;
}

void OrbJSONNodePool::ReleaseSlow(void* block, std::size_t bytes, std::size_t alignment) noexcept {
    if (bytes > kMaxBlockBytes || alignment > kMaxAlignment) {
        ::operator delete(block, std::align_val_t(alignment));
        return;
    }
    ChunkHead* const chunk = ChunkOf(block);
    if (tSettlerGone) {
        Settle(chunk, 1);
        return;
    }
    SettleHeld();
    tSettler.Arm();
    tHeld = {chunk, 1};
}

}  // namespace OrbKit::Utils
