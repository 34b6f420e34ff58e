#pragma once
// Fixed-size blocks carved from chunks of up to 64 KiB. Engine objects of one size live side by side in the
// order they were made, so the frame's walk over them reads memory in long runs instead of chasing scattered
// heap blocks, and a block costs its size only (no allocator header). The first chunks are smaller (16 KiB,
// then 32 KiB), so a pool of a few objects holds little; long runs of 64 KiB keep a large scene's walk fast
// (shorter chunks of different pools interleave and make a 100 000-object frame markedly slower). Blocks
// freed go to a free list and are handed out again first. Main thread only, like every engine object.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

class BlockPool {
public:
    // A pool that tracks its live blocks can name one (FirstLive); the others only hand blocks out.
    BlockPool(size_t blockBytes, bool tracksLive);
    ~BlockPool();  // frees the chunks (the engine's own pools are never destroyed)
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* Allocate();
    void Free(void* block);

    size_t blockBytes() const { return blockBytes_; }
    size_t live() const { return live_; }
    // A live block, the first in chunk order; null when none is (or the pool does not track them).
    void* FirstLive() const;
    // Gives the chunks back to the heap when no block is in use.
    void ReleaseIfIdle();

    static constexpr size_t kFirstChunkBytes = 16 * 1024;
    static constexpr size_t kChunkBytes = 64 * 1024;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        char* begin;
        std::vector<uint64_t> used;  // one bit per block, when the pool tracks them
    };
    Chunk& ChunkOf(const void* block);
    void MarkUsed(const void* block, bool used);
    void AddChunk();

    size_t blockBytes_;
    bool tracksLive_;
    FreeBlock* free_ = nullptr;
    char* bump_ = nullptr;
    char* bumpEnd_ = nullptr;
    std::vector<Chunk> chunks_;  // in address order
    size_t live_ = 0;
};

// Engine objects up to this size come from pools of blocks in steps of 8 bytes; larger ones from the heap.
constexpr size_t kMaxPooledBytes = 512;
void* AllocateObjectBytes(size_t bytes);
void FreeObjectBytes(void* p, size_t bytes);
// Gives back every idle pool's chunks (when an engine ends).
void ReleaseIdleObjectPools();

}  // namespace engine::detail
