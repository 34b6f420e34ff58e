#pragma once
// Fixed-place storage for the action manager's per-target entries: chunks of entries side by side, handed
// out in order and reused from a free list. The tick walks the entries in table order, which for targets
// filed one after another is address order, so the walk reads memory as one forward stream.
//
//   OrbEntrySlab<Entry> slab;
//   Entry* e = new (slab.Take()) Entry();
//   e->~Entry(); slab.Give(e);
//
// When every entry has been given back (a teardown), the free list is dropped and entries are carved from
// the first chunk again, so a new run's entries sit side by side instead of wherever the last run left
// holes. Chunks are kept until the slab goes. Sanitizer builds take each entry from the plain heap, so that
// an entry used after its release is reported.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

template <typename T>
class OrbEntrySlab {
public:
    OrbEntrySlab() = default;
    OrbEntrySlab(const OrbEntrySlab&) = delete;
    OrbEntrySlab& operator=(const OrbEntrySlab&) = delete;

    // Memory for one T (not constructed).
    void* Take() {
        if (!detail::StatePoolEnabled()) return ::operator new(sizeof(T), std::align_val_t(alignof(T)));
        ++live_;
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        const size_t chunk = next_ / kPerChunk, at = next_ % kPerChunk;
        if (chunk == chunks_.size()) {
            chunks_.emplace_back(new Storage[kPerChunk]);
            // Room for every entry of the chunk: giving back never allocates.
            free_.reserve(chunks_.size() * kPerChunk);
        }
        ++next_;
        return &chunks_[chunk][at];
    }

    // Memory from Take, its T destroyed.
    void Give(void* p) noexcept {
        if (!detail::StatePoolEnabled()) {
            ::operator delete(p, std::align_val_t(alignof(T)));
            return;
        }
        if (--live_ == 0) {
            free_.clear();
            next_ = 0;
            return;
        }
        free_.push_back(p);
    }

private:
    static constexpr size_t kPerChunk = 1024;
    struct alignas(T) Storage {
        unsigned char bytes[sizeof(T)];
    };

    std::vector<std::unique_ptr<Storage[]>> chunks_;
    std::vector<void*> free_;
    size_t next_ = 0;  // entries carved so far
    size_t live_ = 0;
};

}  // namespace OrbKit::Actions
