#pragma once
// OrbJSONList: the elements of a JSON array, each a shared value or a null handle (JSON null). The reader
// makes a list in one node-pool block with its elements right behind a 16-byte head; a list that grows past
// that room moves its elements to a separate array. Elements are contiguous either way, so iterators are
// plain pointers. Lists are shared through OrbJSONObject::ListPtr and counted like the values.
//
//   OrbJSONObject::ListPtr list = OrbJSONList::Make();
//   list->push_back(OrbJSONObject::Make("a"));
//   for (const OrbJSONObjectPtr& element : *list) { ... }
#include <atomic>
#include <cstdint>

#include "orbkit/utils/OrbJSONRef.h"

namespace OrbKit::Utils {

class alignas(8) OrbJSONList {
public:
    using value_type = OrbJSONObjectPtr;
    using iterator = OrbJSONObjectPtr*;
    using const_iterator = const OrbJSONObjectPtr*;

    // An empty list with room for `capacity` elements in its own block.
    static OrbJSONRef<OrbJSONList> Make(std::size_t capacity = 4);
    // A list that takes over the elements [first, last) (moved out).
    static OrbJSONRef<OrbJSONList> Make(OrbJSONObjectPtr* first, OrbJSONObjectPtr* last);

    OrbJSONList(const OrbJSONList&) = delete;
    OrbJSONList& operator=(const OrbJSONList&) = delete;

    std::size_t size() const noexcept { return _size; }
    bool empty() const noexcept { return _size == 0; }
    OrbJSONObjectPtr* data() noexcept { return IsExternal() ? External() : Inline(); }
    const OrbJSONObjectPtr* data() const noexcept { return IsExternal() ? External() : Inline(); }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + _size; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + _size; }
    OrbJSONObjectPtr& operator[](std::size_t index) noexcept { return data()[index]; }
    const OrbJSONObjectPtr& operator[](std::size_t index) const noexcept { return data()[index]; }

    void reserve(std::size_t count);
    void push_back(OrbJSONObjectPtr value);
    // Grows with null elements or drops elements from the end.
    void resize(std::size_t count);
    iterator erase(const_iterator position);
    void clear() noexcept { resize(0); }

private:
    friend void OrbJSONRetain(const OrbJSONList* value) noexcept;
    friend void OrbJSONRelease(const OrbJSONList* value) noexcept;
    friend long OrbJSONUseCount(const OrbJSONList* value) noexcept;

    explicit OrbJSONList(std::uint32_t capacity) noexcept : _capacity(capacity), _inlineCapacity(capacity) {}
    ~OrbJSONList();
    static OrbJSONList* Allocate(std::size_t capacity);
    static std::size_t BlockBytes(std::size_t inlineCapacity) noexcept;

    OrbJSONObjectPtr* Inline() const noexcept {
        return reinterpret_cast<OrbJSONObjectPtr*>(const_cast<OrbJSONList*>(this) + 1);
    }
    // Growing past the inline room moves the elements out for good, so the capacities tell the two apart.
    bool IsExternal() const noexcept { return _capacity > _inlineCapacity; }
    OrbJSONObjectPtr* External() const noexcept { return *reinterpret_cast<OrbJSONObjectPtr**>(Inline()); }
    void Grow(std::size_t atLeast);

    mutable std::atomic<std::uint32_t> _refs{1};
    std::uint32_t _size = 0;
    std::uint32_t _capacity;        // of the elements now in use (inline room or the separate array)
    std::uint32_t _inlineCapacity;  // room behind the head; once moved out it holds the array's address
};

}  // namespace OrbKit::Utils
