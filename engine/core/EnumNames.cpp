/*
 * Keeps one process-wide table from an enum's type to its value names, filled by Add and read by
 * Find. Map nodes stay put as the table grows, so a pointer from Find stays good while more enums
 * are registered.
 */
#include "engine/core/EnumNames.h"

#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::type_index, EnumNames::Entry>& Registry() {
    static std::unordered_map<std::type_index, EnumNames::Entry> r;
    return r;
}
}  // namespace

const EnumNames::Value* EnumNames::Entry::Find(std::string_view name) const {
    for (const Value& v : values)
        if (v.name == name) return &v;
    return nullptr;
}

std::string EnumNames::Entry::List() const {
    std::string s;
    for (const Value& v : values) s += (s.empty() ? "" : ", ") + v.name;
    return s;
}

void EnumNames::Add(std::type_index type, std::string typeName, std::vector<Value> values) {
    // try_emplace keeps the first entry, so a repeat cannot change names already handed out.
    Registry().try_emplace(type, Entry{std::move(typeName), std::move(values)});
}

const EnumNames::Entry* EnumNames::Find(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace engine
