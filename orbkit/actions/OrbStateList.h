#pragma once
// The running states of one target, as the action manager keeps them: the first two live inside the list
// (and so inside the manager's entry for the target, next to its other fields), more spill to memory from
// the state pool. Most targets run one or two actions, so the tick reads a target's entry and its states'
// addresses from one place instead of two.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "orbkit/actions/OrbActionState.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

class OrbStateList {
public:
    using value_type = std::shared_ptr<OrbActionState>;

    OrbStateList() = default;
    OrbStateList(const OrbStateList&) = delete;
    OrbStateList& operator=(const OrbStateList&) = delete;
    ~OrbStateList() {
        clear();
        if (data_ != Inline()) detail::FreeStateMemory(data_, capacity_ * sizeof(value_type));
    }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    value_type& operator[](size_t i) { return data_[i]; }
    const value_type& operator[](size_t i) const { return data_[i]; }
    value_type* data() { return data_; }
    const value_type* data() const { return data_; }
    value_type* begin() { return data_; }
    value_type* end() { return data_ + size_; }
    const value_type* begin() const { return data_; }
    const value_type* end() const { return data_ + size_; }

    void push_back(value_type state) {
        if (size_ == capacity_) Grow();
        new (data_ + size_) value_type(std::move(state));
        ++size_;
    }
    // Removes the state at i, keeping the order of the rest.
    void erase_at(size_t i) {
        for (size_t k = i + 1; k < size_; ++k) data_[k - 1] = std::move(data_[k]);
        data_[--size_].~value_type();
    }
    void clear() {
        for (size_t k = size_; k-- > 0;) data_[k].~value_type();
        size_ = 0;
    }

private:
    static constexpr uint32_t kInline = 2;

    value_type* Inline() { return reinterpret_cast<value_type*>(inline_); }

    void Grow() {
        const uint32_t capacity = capacity_ * 2;
        auto* grown = static_cast<value_type*>(detail::AllocateStateMemory(capacity * sizeof(value_type)));
        for (size_t k = 0; k < size_; ++k) {
            new (grown + k) value_type(std::move(data_[k]));
            data_[k].~value_type();
        }
        if (data_ != Inline()) detail::FreeStateMemory(data_, capacity_ * sizeof(value_type));
        data_ = grown;
        capacity_ = capacity;
    }

    value_type* data_ = Inline();
    uint32_t size_ = 0;
    uint32_t capacity_ = kInline;
    alignas(value_type) unsigned char inline_[kInline * sizeof(value_type)];
};

}  // namespace OrbKit::Actions
