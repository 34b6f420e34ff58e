#pragma once
// Delivers one event to the components of an object that answer it, the way the event system does.
//
//   ExecuteEvents::Execute<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(data);
//   }); GameObject* target = ExecuteEvents::GetEventHandler<IDragHandler>(hit);   // nearest at or above
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ExecuteEvents {

// Whether an enabled component of the (active) object answers H.
template <typename H>
bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy() || go->IsDestroyRequested()) return false;
    for (Component* c : go->components())
        if (dynamic_cast<H*>(c) && c->enabled() && !c->IsDestroyRequested()) return true;
    return false;
}

// Calls fn on every enabled component of go that answers H (in component order); whether any did.
template <typename H>
bool Execute(GameObject* go, const std::function<void(H&)>& fn) {
    if (!go || !go->activeInHierarchy() || go->IsDestroyRequested()) return false;
    std::vector<Ref<Component>> targets;
    for (Component* c : go->components())
        if (dynamic_cast<H*>(c) && c->enabled() && !c->IsDestroyRequested()) targets.emplace_back(c);
    for (auto& c : targets)
        // A handler may disable or destroy the others.
        if (c && c->isActiveAndEnabled() && !c->IsDestroyRequested()) fn(*dynamic_cast<H*>(c.get()));
    return !targets.empty();
}

// The nearest object at or above go with a component answering H; none when there is none.
template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (CanHandle<H>(g)) return g;
    return nullptr;
}

// Executes on that nearest object and returns it.
template <typename H>
GameObject* ExecuteHierarchy(GameObject* go, const std::function<void(H&)>& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace engine::ExecuteEvents
