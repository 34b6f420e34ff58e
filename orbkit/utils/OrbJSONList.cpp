/*
 * Builds, grows and edits a contiguous list of shared value handles whose storage starts behind
 * the head and may later move to a separate pool array. Both makers go through one allocation, and
 * additions that find the room full go through Grow, which decides where the elements live from
 * then on. Element access therefore depends on comparing the two capacities.
 */
#include "orbkit/utils/OrbJSONList.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "orbkit/utils/OrbJSONNodePool.h"
#include "orbkit/utils/OrbJSONObject.h"

namespace OrbKit::Utils {

namespace {

using Ptr = OrbJSONObjectPtr;

std::uint32_t CheckedCount(std::size_t count) {
    // The limit keeps the byte size within 32 bits as well as the count: with 8-byte handles it is
    // 536870911 elements.
    if (count > std::numeric_limits<std::uint32_t>::max() / sizeof(Ptr))
        throw std::length_error("OrbJSONList: too many elements");
    return static_cast<std::uint32_t>(count);
}

Ptr* AllocateArray(std::size_t count) {
    return static_cast<Ptr*>(OrbJSONNodePool::Allocate(count * sizeof(Ptr), alignof(Ptr)));
}

void ReleaseArray(Ptr* array, std::size_t count) noexcept {
    OrbJSONNodePool::Release(array, count * sizeof(Ptr), alignof(Ptr));
}

}  // namespace

// The inline room always has space for the separate array's address.
std::size_t OrbJSONList::BlockBytes(std::size_t inlineCapacity) noexcept {
    return sizeof(OrbJSONList) + std::max<std::size_t>(inlineCapacity, 1) * sizeof(Ptr);
}

OrbJSONList* OrbJSONList::Allocate(std::size_t capacity) {
    const std::uint32_t checked = CheckedCount(capacity);
    void* block = OrbJSONNodePool::Allocate(BlockBytes(checked), alignof(OrbJSONList));
    return new (block) OrbJSONList(checked);
}

OrbJSONRef<OrbJSONList> OrbJSONList::Make(std::size_t capacity) {
    return OrbJSONRef<OrbJSONList>::Adopt(Allocate(capacity));
}

OrbJSONRef<OrbJSONList> OrbJSONList::Make(Ptr* first, Ptr* last) {
    const auto count = static_cast<std::size_t>(last - first);
    OrbJSONList* list = Allocate(count);
    Ptr* elements = list->Inline();
    for (std::size_t i = 0; i < count; ++i) new (elements + i) Ptr(std::move(first[i]));
    list->_size = static_cast<std::uint32_t>(count);
    return OrbJSONRef<OrbJSONList>::Adopt(list);
}

OrbJSONList::~OrbJSONList() {
    Ptr* elements = data();
    for (std::uint32_t i = 0; i < _size; ++i) elements[i].~Ptr();
    // Only the separate array is returned here; the block with the head goes back to the pool in
    // OrbJSONRelease.
    if (IsExternal()) ReleaseArray(elements, _capacity);
}

// At least doubles the room: a full list of 4 that needs 5 gets 8, and one of 0 gets 1. Whatever
// can throw comes before the first change, so a failure leaves the list intact.
void OrbJSONList::Grow(std::size_t atLeast) {
    const std::size_t capacity = std::max<std::size_t>(atLeast, std::size_t{_capacity} * 2);
    const std::uint32_t checked = CheckedCount(capacity);
    Ptr* array = AllocateArray(checked);
    Ptr* old = data();
    // The handles are plain addresses: moving them is copying the words.
    for (std::uint32_t i = 0; i < _size; ++i) new (array + i) Ptr(std::move(old[i]));
    // The old capacity still decides whether a separate array exists and how large it is, so it is
    // replaced last.
    if (IsExternal()) ReleaseArray(old, _capacity);
    *reinterpret_cast<Ptr**>(Inline()) = array;
    _capacity = checked;
}

void OrbJSONList::reserve(std::size_t count) {
    if (count > _capacity) Grow(count);
}

void OrbJSONList::push_back(Ptr value) {
    if (_size == _capacity) Grow(std::size_t{_size} + 1);
    new (data() + _size) Ptr(std::move(value));
    ++_size;
}

void OrbJSONList::resize(std::size_t count) {
    if (count > _capacity) Grow(count);
    Ptr* elements = data();
    while (_size > count) elements[--_size].~Ptr();
    while (_size < count) new (elements + _size++) Ptr();
}

// `position` must point at an element, not at end(). Erasing index 1 of 5 shifts three handles
// down and destroys slot 4.
OrbJSONList::iterator OrbJSONList::erase(const_iterator position) {
    Ptr* elements = data();
    const auto index = static_cast<std::size_t>(position - elements);
    std::move(elements + index + 1, elements + _size, elements + index);
    elements[--_size].~Ptr();
    return elements + index;
}

void OrbJSONRetain(const OrbJSONList* value) noexcept {
    value->_refs.fetch_add(1, std::memory_order_relaxed);
}

long OrbJSONUseCount(const OrbJSONList* value) noexcept {
    return static_cast<long>(value->_refs.load(std::memory_order_relaxed));
}

}  // namespace OrbKit::Utils
