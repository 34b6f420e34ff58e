/*
 * Hands out fixed-size blocks, taking from the free list first and otherwise advancing through the
 * newest chunk. A free block holds the list link in its own first bytes, which is why blocks are
 * at least 8 bytes. The functions at the end send each object size up to kMaxPooledBytes to the
 * pool of its 8-byte class, and live_ decides when a pool may give its chunks back.
 */
#include "engine/core/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

namespace engine::detail {

namespace {
size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}
}  // namespace

// Blocks are multiples of 8 bytes from the heap's 16-aligned chunks: a type that needs 16-byte alignment
// has a size that is a multiple of 16, so each of its blocks stays aligned.
BlockPool::BlockPool(size_t blockBytes, bool tracksLive)
    : blockBytes_(RoundUp(blockBytes < 8 ? 8 : blockBytes, 8)), tracksLive_(tracksLive) {}

BlockPool::~BlockPool() {
    for (Chunk& chunk : chunks_) std::free(chunk.begin);
}

// Chunks are sorted by address, so the last one that starts at or before the block contains it.
// The block must belong to this pool, or the step back could leave the vector.
BlockPool::Chunk& BlockPool::ChunkOf(const void* block) {
    const char* at = static_cast<const char*>(block);
    auto it = std::upper_bound(chunks_.begin(), chunks_.end(), at, [](const char* p, const Chunk& c) {
        return std::less<const char*>()(p, c.begin);
    });
    return *std::prev(it);
}

void BlockPool::MarkUsed(const void* block, bool used) {
    Chunk& chunk = ChunkOf(block);
    // With 48-byte blocks, offset 4800 is block 100, kept in word 1 as bit 36.
    const size_t i = static_cast<size_t>(static_cast<const char*>(block) - chunk.begin) / blockBytes_;
    const uint64_t bit = uint64_t{1} << (i % 64);
    if (used)
        chunk.used[i / 64] |= bit;
    else
        chunk.used[i / 64] &= ~bit;
}

void BlockPool::AddChunk() {
    // The shift stops at 8 so that a pool with many chunks cannot overflow the size before the
    // minimum is taken.
    const size_t chunkBytes = std::min(kFirstChunkBytes << std::min<size_t>(chunks_.size(), 8), kChunkBytes);
    const size_t blocks = std::max<size_t>(chunkBytes / blockBytes_, 1);
    char* memory = static_cast<char*>(std::malloc(blocks * blockBytes_));
    if (!memory) throw std::bad_alloc();
    Chunk chunk{memory, {}};
    if (tracksLive_) chunk.used.assign((blocks + 63) / 64, 0);
    auto at = std::upper_bound(chunks_.begin(), chunks_.end(), memory, [](const char* p, const Chunk& c) {
        return std::less<const char*>()(p, c.begin);
    });
    chunks_.insert(at, std::move(chunk));
    bump_ = memory;
    bumpEnd_ = memory + blocks * blockBytes_;
}

void* BlockPool::Allocate() {
    void* block;
    if (free_) {
        block = free_;
        free_ = free_->next;
    } else {
        // A chunk is added only when the current one is used up, so moving bump_ strands no
        // blocks. Both pointers start null, which makes the first call add one too.
        if (bump_ == bumpEnd_) AddChunk();
        block = bump_;
        bump_ += blockBytes_;
    }
    if (tracksLive_) MarkUsed(block, true);
    ++live_;
    return block;
}

void BlockPool::Free(void* block) {
    if (tracksLive_) MarkUsed(block, false);
    auto* f = static_cast<FreeBlock*>(block);
    f->next = free_;
    free_ = f;
    --live_;
}

void* BlockPool::FirstLive() const {
    if (live_ == 0 || !tracksLive_) return nullptr;
    for (const Chunk& chunk : chunks_)
        for (size_t w = 0; w < chunk.used.size(); ++w)
            if (uint64_t bits = chunk.used[w])
                return chunk.begin + (w * 64 + static_cast<size_t>(__builtin_ctzll(bits))) * blockBytes_;
    return nullptr;
}

void BlockPool::ReleaseIfIdle() {
    if (live_ != 0) return;
    for (Chunk& chunk : chunks_) std::free(chunk.begin);
    chunks_.clear();
    chunks_.shrink_to_fit();
    // The free list and the bump range point into the released chunks and must be reset with them.
    free_ = nullptr;
    bump_ = bumpEnd_ = nullptr;
}

namespace {
constexpr size_t kSizeClasses = kMaxPooledBytes / 8;
// Made once and never destroyed: a reference held in a static may release its object's memory after the
// program's other statics are gone.
BlockPool** SizeClassPools() {
    static BlockPool** pools = new BlockPool*[kSizeClasses]();
    return pools;
}
BlockPool& PoolFor(size_t bytes) {
    // Sizes 1 to 8 use slot 0 and 505 to 512 slot 63. Freeing finds its pool the same way, so it
    // must be given the size used to allocate.
    BlockPool*& pool = SizeClassPools()[(bytes - 1) / 8];
    if (!pool) pool = new BlockPool(RoundUp(bytes, 8), false);
    return *pool;
}
}  // namespace

void* AllocateObjectBytes(size_t bytes) {
    if (bytes == 0 || bytes > kMaxPooledBytes) return ::operator new(bytes);
    return PoolFor(bytes).Allocate();
}

void FreeObjectBytes(void* p, size_t bytes) {
    if (!p) return;
    if (bytes == 0 || bytes > kMaxPooledBytes) {
        ::operator delete(p);
        return;
    }
    PoolFor(bytes).Free(p);
}

void ReleaseIdleObjectPools() {
    for (size_t i = 0; i < kSizeClasses; ++i)
        if (BlockPool* pool = SizeClassPools()[i]) pool->ReleaseIfIdle();
}

}  // namespace engine::detail
