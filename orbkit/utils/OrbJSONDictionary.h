#pragma once
// OrbJSONDictionary: the member table of a JSON object. Members keep the order in which their keys were
// first stored; storing an existing key replaces its value in place. The reader makes a table of up to
// kLinearLimit members in one node-pool block, 16 bytes per member right behind a 16-byte head, and finds
// keys by a scan; a larger table (localization tables hold thousands of keys), or one that grows past its
// room, keeps its members in a separate array with a hash index. Tables are shared through
// OrbJSONObject::DictPtr and counted like the values.
//
//   OrbJSONObject::DictPtr members = OrbJSONDictionary::Make();
//   members->Set("name", OrbJSONObject::Make("Ann"));
//   if (const OrbJSONObjectPtr* value = members->Find("name")) { ... }
//   for (const auto& [key, value] : *members) { ... }    // key: an OrbJSONKey (a string_view)
#include <atomic>
#include <cstdint>
#include <string_view>

#include "orbkit/utils/OrbJSONKey.h"
#include "orbkit/utils/OrbJSONRef.h"

namespace OrbKit::Utils {

struct OrbJSONEntry {
    OrbJSONKey key;
    OrbJSONObjectPtr value;
};

class alignas(8) OrbJSONDictionary {
public:
    using Entry = OrbJSONEntry;
    using const_iterator = const Entry*;
    static constexpr std::size_t kLinearLimit = 16;  // up to this a scan beats hashing

    // An empty table with room for `capacity` members in its own block.
    static OrbJSONRef<OrbJSONDictionary> Make(std::size_t capacity = 4);
    // A table of the members [first, last) (moved out); a repeated key replaces the earlier value.
    static OrbJSONRef<OrbJSONDictionary> Make(Entry* first, Entry* last);

    OrbJSONDictionary(const OrbJSONDictionary&) = delete;
    OrbJSONDictionary& operator=(const OrbJSONDictionary&) = delete;

    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }
    const_iterator begin() const noexcept { return Entries(); }
    const_iterator end() const noexcept { return Entries() + size(); }
    // Room for `count` members, index included, so adding them allocates nothing more.
    void reserve(std::size_t count);

    // The stored value (which may be a null handle for JSON null), or nullptr when the key is absent.
    const OrbJSONObjectPtr* Find(std::string_view key) const;
    OrbJSONObjectPtr* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Replaces the value of an existing key where it stands, else appends the member.
    void Set(std::string_view key, OrbJSONObjectPtr value);
    // Removes the member; returns whether it was present.
    bool Remove(std::string_view key);

private:
    friend void OrbJSONRetain(const OrbJSONDictionary* value) noexcept;
    friend void OrbJSONRelease(const OrbJSONDictionary* value) noexcept;
    friend long OrbJSONUseCount(const OrbJSONDictionary* value) noexcept;
    struct Table;

    explicit OrbJSONDictionary(std::uint32_t capacity) noexcept : _inlineCapacity(capacity) {}
    ~OrbJSONDictionary();
    static OrbJSONDictionary* Allocate(std::size_t capacity);
    static std::size_t BlockBytes(std::size_t inlineCapacity) noexcept;

    Entry* Inline() const noexcept {
        return reinterpret_cast<Entry*>(const_cast<OrbJSONDictionary*>(this) + 1);
    }
    Table* External() const noexcept { return *reinterpret_cast<Table**>(Inline()); }
    Entry* Entries() const noexcept;
    std::size_t IndexOf(std::string_view key) const noexcept;  // size() when absent
    Table& MoveToTable(std::size_t expected);

    mutable std::atomic<std::uint32_t> _refs{1};
    std::uint32_t _size = 0;  // of the inline members
    std::uint32_t _inlineCapacity;
    std::uint32_t _external = 0;  // the inline room holds the address of a Table
};

}  // namespace OrbKit::Utils
