#pragma once
// Searches over the loaded scenes for components of a type, in scene order (the survive scene first, roots
// in order, depth first, components in order). Inactive objects only when asked.
//
//   Ref<OrbActionManager> m = FindObjectOfType<OrbActionManager>();
//   for (auto& coin : FindObjectsOfType<Coin>(/*includeInactive=*/true)) ...
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
Ref<T> FindObjectOfType(bool includeInactive = false) {
    Ref<T> found;
    Engine::current().ForEachGameObject(
        [&](GameObject& g) {
            for (Component* c : g.components())
                if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyRequested()) {
                    found = Ref<T>(t);
                    return false;
                }
            return true;
        },
        includeInactive);
    return found;
}

template <typename T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false) {
    std::vector<Ref<T>> out;
    Engine::current().ForEachGameObject(
        [&](GameObject& g) {
            for (Component* c : g.components())
                if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroyRequested()) out.emplace_back(t);
            return true;
        },
        includeInactive);
    return out;
}

}  // namespace engine
