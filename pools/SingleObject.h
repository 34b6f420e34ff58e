#pragma once
// A per-type registry of the one live component of a type in the loaded scenes: found by a search on first
// use and cached; searched again whenever the cached one is gone (or none was found).
//
//   if (auto tracker = OrbKit::SingleObject::Get<OrbTracker>()) tracker->Track("level_start");
//
// The cache is process-wide and emptied when an engine is torn down.
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"

namespace OrbKit {

class SingleObject {
public:
    template <typename T>
    static engine::Ref<T> Get() {
        auto& objects = Objects();
        const std::type_index key(typeid(T));
        auto it = objects.find(key);
        if (it == objects.end() || !it->second) {
            engine::Ref<T> found;
            if (engine::Engine::currentOrNull()) found = engine::FindObjectOfType<T>();
            it = objects.insert_or_assign(key, engine::Ref<engine::Component>(found)).first;
        }
        return it->second.template As<T>();
    }

private:
    static std::unordered_map<std::type_index, engine::Ref<engine::Component>>& Objects() {
        static auto* _objects = [] {
            auto* map = new std::unordered_map<std::type_index, engine::Ref<engine::Component>>();
            engine::Engine::AddResetHook([map] { map->clear(); });
            return map;
        }();
        return *_objects;
    }
};

}  // namespace OrbKit
