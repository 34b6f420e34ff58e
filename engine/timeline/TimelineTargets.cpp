/*
 * Finds which component of an object can be coloured or given text, using one accessor table per
 * access kind. AddColor and AddText fill the tables; FindColor and FindText both run Find, which
 * takes the object's components in order and asks Match about each until one qualifies.
 */
#include "engine/timeline/TimelineTargets.h"

#include <unordered_map>

#include "engine/core/ComponentType.h"

namespace engine {

namespace {

// The static inside the function is built on first use, so registering from another file's static
// initialiser works as well.
template <typename Access>
std::unordered_map<std::type_index, Access>& Table() {
    static std::unordered_map<std::type_index, Access> table;
    return table;
}

// The accessor of c's own type or of the nearest registered base type; when a type name is asked for, only
// a component of that registered type (or derived from it) qualifies.
template <typename Access>
const Access* Match(const Component& c, std::string_view typeName) {
    auto& table = Table<Access>();
    bool nameMatches = typeName.empty();
    const Access* found = nullptr;
    if (auto it = table.find(std::type_index(typeid(c))); it != table.end()) found = &it->second;
    for (const ComponentType* t = ComponentTypes::Of(c); t; t = t->base) {
        if (!nameMatches && t->name == typeName) nameMatches = true;
        // The walk goes from c's type towards its bases and keeps the first accessor it meets, so
        // the nearest wins. It goes on after that because the name may match higher up.
        if (!found)
            if (auto it = table.find(t->type); it != table.end()) found = &it->second;
    }
    return nameMatches ? found : nullptr;
}

template <typename Access>
Component* Find(const GameObject& obj, std::string_view typeName, const Access** access) {
    for (Component* c : obj.components()) {
        if (c->IsDestroyRequested()) continue;
        if (const Access* a = Match<Access>(*c, typeName)) {
            if (access) *access = a;
            return c;
        }
    }
    return nullptr;
}

}  // namespace

void TimelineTargets::AddColor(std::type_index type, ColorAccess access) {
    Table<ColorAccess>()[type] = std::move(access);
}

void TimelineTargets::AddText(std::type_index type, TextAccess access) {
    Table<TextAccess>()[type] = std::move(access);
}

Component* TimelineTargets::FindColor(const GameObject& obj, std::string_view componentType,
                                      const ColorAccess** access) {
    return Find<ColorAccess>(obj, componentType, access);
}

Component* TimelineTargets::FindText(const GameObject& obj, std::string_view componentType,
                                     const TextAccess** access) {
    return Find<TextAccess>(obj, componentType, access);
}

}  // namespace engine
