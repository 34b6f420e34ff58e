/*
 * Members live in a vector in insertion order; a table of 32-bit positions is kept beside it once
 * they outgrow kLinearLimit or a larger count is reserved. IndexOf turns a key into a vector
 * position, by scan or by table, and lookups, stores and removals start from it. Set and Remove
 * must then bring the table back in step with the vector, or later lookups would read stale
 * positions.
 */
#include "orbkit/utils/OrbJSONDictionary.h"

#include <algorithm>
#include <functional>

namespace OrbKit::Utils {

namespace {

std::size_t HashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

}  // namespace

std::size_t OrbJSONDictionary::IndexOf(std::string_view key) const {
    if (_slots.empty()) {
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].first == key) return i;
        }
        return _entries.size();
    }
    // RebuildIndex only makes power-of-two sizes, so the mask replaces a modulo. The probe below
    // ends because the table is kept at most half full and so has a free slot.
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t stored = _slots[slot];
        if (stored == 0) return _entries.size();
        if (_entries[stored - 1].first == key) return stored - 1;
    }
}

const OrbJSONObjectPtr* OrbJSONDictionary::Find(std::string_view key) const {
    const std::size_t index = IndexOf(key);
    // Points into the vector, so a later append or removal can invalidate it.
    return index < _entries.size() ? &_entries[index].second : nullptr;
}

OrbJSONObjectPtr* OrbJSONDictionary::Find(std::string_view key) {
    const std::size_t index = IndexOf(key);
    return index < _entries.size() ? &_entries[index].second : nullptr;
}

void OrbJSONDictionary::Set(std::string key, OrbJSONObjectPtr value) {
    const std::size_t index = IndexOf(key);
    if (index < _entries.size()) {
        _entries[index].second = std::move(value);
        return;
    }
    _entries.emplace_back(std::move(key), std::move(value));
    if (_slots.empty()) {
        if (_entries.size() > kLinearLimit) RebuildIndex();
    } else if (_entries.size() * 2 > _slots.size()) {
        // The 17th member builds 128 slots (17 * 4 = 68, rounded up); the 65th exceeds half of
        // them and gets 512.
        RebuildIndex();
    } else {
        InsertIntoIndex(_entries.size() - 1);
    }
}

bool OrbJSONDictionary::Remove(std::string_view key) {
    const std::size_t index = IndexOf(key);
    if (index >= _entries.size()) return false;
    // Erasing shifts every later entry down by one, so the stored positions are rebuilt or
    // dropped, never patched.
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    if (_entries.size() > kLinearLimit)
        RebuildIndex();
    else
        _slots.clear();
    return true;
}

void OrbJSONDictionary::reserve(std::size_t count) {
    _entries.reserve(count);
    if (count > kLinearLimit && _slots.size() < count * 2) RebuildIndex(count);
}

void OrbJSONDictionary::RebuildIndex(std::size_t expected) {
    std::size_t capacity = 16;
    // At most a quarter full now, at most half full when the index is rebuilt again.
    while (capacity < std::max(expected * 2, _entries.size() * 4)) capacity *= 2;
    _slots.assign(capacity, 0);
    for (std::size_t i = 0; i < _entries.size(); ++i) InsertIntoIndex(i);
}

void OrbJSONDictionary::InsertIntoIndex(std::size_t entry) {
    // Keys are not compared here: the caller guarantees that this entry is not indexed yet and
    // that a slot is free.
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = HashKey(_entries[entry].first) & mask;
    while (_slots[slot] != 0) slot = (slot + 1) & mask;
    _slots[slot] = static_cast<std::uint32_t>(entry + 1);
}

}  // namespace OrbKit::Utils
