/*
 * Implements lookup and storage for a member table that lives in one of two states. Members start
 * inline behind the head, and the first member that does not fit, or a reserve beyond the room,
 * moves them into a heap Table; no code here moves them back. Lookups go through IndexOf, which
 * reports absence as size(), so callers compare against size() before touching an entry. Positions
 * in Table's index refer to its entry array, so the two must change together.
 */
#include "orbkit/utils/OrbJSONDictionary.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "orbkit/utils/OrbJSONNodePool.h"
#include "orbkit/utils/OrbJSONObject.h"

namespace OrbKit::Utils {

namespace {

// The position of `key` among `count` members by a scan, or `count`: a short key is matched as one word,
// a long one only against the long keys.
std::size_t ScanFor(std::string_view key, const OrbJSONEntry* members, std::size_t count) noexcept {
    // InlineBits gives 0 only for a text over seven bytes; even the empty key has the word 1. A
    // long key's word has a clear low bit, so it cannot equal a short key's.
    const std::uint64_t bits = OrbJSONKey::InlineBits(key);
    if (bits != 0) {
        for (std::size_t i = 0; i < count; ++i)
            if (members[i].key.bits() == bits) return i;
        return count;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!members[i].key.IsInline() && members[i].key.view() == key) return i;
    return count;
}

}  // namespace

// Members of a table that outgrew its block: kept in order, with an open-addressing index over their
// positions (position + 1; 0 marks a free slot) once there are more than kLinearLimit.
struct OrbJSONDictionary::Table {
    // Insertion order lives here; slots is empty while a scan serves, otherwise its size is a
    // power of two.
    std::vector<Entry> entries;
    std::vector<std::uint32_t> slots;

    static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    std::size_t IndexOf(std::string_view key) const {
        if (slots.empty()) return ScanFor(key, entries.data(), entries.size());
        const std::size_t mask = slots.size() - 1;
        // Linear probing with wrap-around. It ends because the index is kept at most half full, so
        // a free slot is reached.
        for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t stored = slots[slot];
            if (stored == 0) return entries.size();
            if (entries[stored - 1].key.view() == key) return stored - 1;
        }
    }

    void Append(OrbJSONKey key, OrbJSONObjectPtr value) {
        // Keeps position + 1 within 32 bits.
        if (entries.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
            throw std::length_error("OrbJSONDictionary: too many members");
        entries.push_back(Entry{std::move(key), std::move(value)});
        if (slots.empty()) {
            // The rebuild covers the entry just pushed, so it must not be inserted again.
            if (entries.size() > kLinearLimit) RebuildIndex();
        } else if (entries.size() * 2 > slots.size()) {
            RebuildIndex();
        } else {
            InsertIntoIndex(entries.size() - 1);
        }
    }

    void Remove(std::size_t index) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
        // Erasing shifts every later position down by one, which makes the stored slots stale.
        // Going from 17 to 16 members drops the index and returns to scanning.
        if (entries.size() > kLinearLimit)
            RebuildIndex();
        else
            slots.clear();
    }

    // Sizes the index for the larger of the present and expected load. With 20 entries and nothing
    // expected, doubling from 16 passes 80 at 128; with 100 expected it passes 200 at 256.
    void RebuildIndex(std::size_t expected = 0) {
        std::size_t capacity = 16;
        // At most a quarter full now, at most half full when the index is rebuilt again.
        while (capacity < std::max(expected * 2, entries.size() * 4)) capacity *= 2;
        slots.assign(capacity, 0);
        for (std::size_t i = 0; i < entries.size(); ++i) InsertIntoIndex(i);
    }

    void InsertIntoIndex(std::size_t entry) {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = Hash(entries[entry].key.view()) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = static_cast<std::uint32_t>(entry + 1);
    }
};

// The inline room always has space for a Table's address.
std::size_t OrbJSONDictionary::BlockBytes(std::size_t inlineCapacity) noexcept {
    // Room for 4 members takes 16 + 4 * 16 = 80 bytes; room for none still takes 32.
    return sizeof(OrbJSONDictionary) + std::max<std::size_t>(inlineCapacity, 1) * sizeof(Entry);
}

OrbJSONDictionary* OrbJSONDictionary::Allocate(std::size_t capacity) {
    // Inline() finds the members directly after the head, so these sizes fix the block layout.
    static_assert(sizeof(Entry) == 16 && sizeof(OrbJSONDictionary) == 16);
    // Larger tables keep their members in a Table; the block only holds its address.
    const auto inlineCapacity = static_cast<std::uint32_t>(capacity > kLinearLimit ? 0 : capacity);
    void* block = OrbJSONNodePool::Allocate(BlockBytes(inlineCapacity), alignof(OrbJSONDictionary));
    return new (block) OrbJSONDictionary(inlineCapacity);
}

OrbJSONRef<OrbJSONDictionary> OrbJSONDictionary::Make(std::size_t capacity) {
    auto table = OrbJSONRef<OrbJSONDictionary>::Adopt(Allocate(capacity));
    if (capacity > kLinearLimit) table->reserve(capacity);
    return table;
}

OrbJSONRef<OrbJSONDictionary> OrbJSONDictionary::Make(Entry* first, Entry* last) {
    const auto count = static_cast<std::size_t>(last - first);
    auto table = OrbJSONRef<OrbJSONDictionary>::Adopt(Allocate(count));
    if (count > kLinearLimit) {
        Table& members = table->MoveToTable(count);
        for (Entry* entry = first; entry != last; ++entry) {
            // Looked up before appending, since Append does not check for duplicates. The keys a,
            // b, a leave a, b, with a holding the third value.
            const std::size_t index = members.IndexOf(entry->key.view());
            if (index < members.entries.size())
                members.entries[index].value = std::move(entry->value);
            else
                members.Append(std::move(entry->key), std::move(entry->value));
        }
        return table;
    }
    // A short scan of earlier keys catches a repeated key, which replaces the earlier value in place.
    Entry* members = table->Inline();
    std::uint32_t size = 0;
    for (Entry* entry = first; entry != last; ++entry) {
        std::uint32_t i = 0;
        while (i < size && !(members[i].key == entry->key)) ++i;
        if (i < size) {
            members[i].value = std::move(entry->value);
        } else {
            new (members + size) Entry{std::move(entry->key), std::move(entry->value)};
            // Raised only after the entry is constructed, because the destructor destroys exactly
            // _size inline entries.
            table->_size = ++size;
        }
    }
    return table;
}

OrbJSONDictionary::~OrbJSONDictionary() {
    // In this state the inline room holds an address, not entries, so no entry destructor may run
    // on it.
    if (_external != 0) {
        delete External();
        return;
    }
    Entry* members = Inline();
    for (std::uint32_t i = 0; i < _size; ++i) members[i].~Entry();
}

OrbJSONDictionary::Entry* OrbJSONDictionary::Entries() const noexcept {
    return _external != 0 ? External()->entries.data() : Inline();
}

std::size_t OrbJSONDictionary::size() const noexcept {
    return _external != 0 ? External()->entries.size() : _size;
}

// Returns the Table with room for `expected` members, creating it on first use. References to
// inline members end here, as the entries move to another array.
OrbJSONDictionary::Table& OrbJSONDictionary::MoveToTable(std::size_t expected) {
    if (_external != 0) {
        Table& table = *External();
        table.entries.reserve(expected);
        // Keeps the index at most half full up to `expected` members, so appends up to that count
        // need no rebuild.
        if (expected > kLinearLimit && table.slots.size() < expected * 2) table.RebuildIndex(expected);
        return table;
    }
    auto table = std::make_unique<Table>();
    table->entries.reserve(std::max<std::size_t>(expected, _size));
    Entry* members = Inline();
    for (std::uint32_t i = 0; i < _size; ++i) {
        table->entries.push_back(std::move(members[i]));
        members[i].~Entry();
    }
    // The inline entries are already destroyed and must not be counted any more. Their room is
    // then reused for the Table's address, so that write has to follow the loop.
    _size = 0;
    if (table->entries.size() > kLinearLimit || expected > kLinearLimit) table->RebuildIndex(expected);
    Table* raw = table.release();
    *reinterpret_cast<Table**>(Inline()) = raw;
    _external = 1;
    return *raw;
}

void OrbJSONDictionary::reserve(std::size_t count) {
    if (_external == 0 && count <= _inlineCapacity) return;
    MoveToTable(count);
}

std::size_t OrbJSONDictionary::IndexOf(std::string_view key) const noexcept {
    if (_external != 0) return External()->IndexOf(key);
    return ScanFor(key, Inline(), _size);
}

// The pointer leads into the member storage, so appending or removing members can invalidate it.
const OrbJSONObjectPtr* OrbJSONDictionary::Find(std::string_view key) const {
    const std::size_t index = IndexOf(key);
    return index < size() ? &Entries()[index].value : nullptr;
}

OrbJSONObjectPtr* OrbJSONDictionary::Find(std::string_view key) {
    const std::size_t index = IndexOf(key);
    return index < size() ? &Entries()[index].value : nullptr;
}

void OrbJSONDictionary::Set(std::string_view key, OrbJSONObjectPtr value) {
    const std::size_t index = IndexOf(key);
    if (index < size()) {
        Entries()[index].value = std::move(value);
        return;
    }
    // Built before the table changes, so a failing key allocation leaves the members as they were.
    OrbJSONKey stored(key);
    if (_external == 0 && _size < _inlineCapacity) {
        new (Inline() + _size) Entry{std::move(stored), std::move(value)};
        ++_size;
        return;
    }
    // With room for 4, the fifth new key lands here and moves the others along; no index is built
    // until there are more than 16.
    MoveToTable(size() + 1).Append(std::move(stored), std::move(value));
}

bool OrbJSONDictionary::Remove(std::string_view key) {
    const std::size_t index = IndexOf(key);
    if (index >= size()) return false;
    if (_external != 0) {
        External()->Remove(index);
        return true;
    }
    Entry* members = Inline();
    // Closes the gap in order, then destroys the moved-from last entry. Removing the last member
    // moves nothing.
    std::move(members + index + 1, members + _size, members + index);
    members[--_size].~Entry();
    return true;
}

void OrbJSONRetain(const OrbJSONDictionary* value) noexcept {
    // Relaxed suffices, as a new reference is taken through an existing one and orders no other
    // data.
    value->_refs.fetch_add(1, std::memory_order_relaxed);
}

// A snapshot; other threads may change the count right away.
long OrbJSONUseCount(const OrbJSONDictionary* value) noexcept {
    return static_cast<long>(value->_refs.load(std::memory_order_relaxed));
}

}  // namespace OrbKit::Utils
