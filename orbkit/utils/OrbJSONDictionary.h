#pragma once
// OrbJSONDictionary: the member table of a JSON object as the reader builds it. Members keep the order in
// which their keys were first stored; storing an existing key replaces its value in place. Lookups are a
// linear scan for small objects and go through a hash index once an object grows (localization tables hold
// thousands of keys).
//
//   OrbJSONDictionary members;
//   members.Set("name", std::make_shared<OrbJSONObject>("Ann"));
//   if (const OrbJSONObjectPtr* value = members.Find("name")) { ... }
//   for (const auto& [key, value] : members) { ... }
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OrbKit::Utils {

class OrbJSONObject;
using OrbJSONObjectPtr = std::shared_ptr<OrbJSONObject>;

class OrbJSONDictionary {
public:
    using Entry = std::pair<std::string, OrbJSONObjectPtr>;
    using const_iterator = std::vector<Entry>::const_iterator;

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    // Room for `count` members, index included, so adding them allocates nothing more.
    void reserve(std::size_t count);

    // The stored value (which may be a null pointer for JSON null), or nullptr when the key is absent.
    const OrbJSONObjectPtr* Find(std::string_view key) const;
    OrbJSONObjectPtr* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Replaces the value of an existing key where it stands, else appends the member.
    void Set(std::string key, OrbJSONObjectPtr value);
    // Removes the member; returns whether it was present.
    bool Remove(std::string_view key);

private:
    static constexpr std::size_t kLinearLimit = 16;  // up to this a scan beats hashing

    std::size_t IndexOf(std::string_view key) const;  // _entries.size() when absent
    void RebuildIndex(std::size_t expected = 0);
    void InsertIntoIndex(std::size_t entry);

    std::vector<Entry> _entries;
    // Open addressing over entry positions (position + 1; 0 marks a free slot); empty while small.
    std::vector<std::uint32_t> _slots;
};

}  // namespace OrbKit::Utils
