#pragma once
// Finding the UI's base types among an object's components by their kind tag (Component::kind()), for the
// per-frame paths: the same component GetComponent<T>() finds, without a type cast per component.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
T* FirstOfKind(const GameObject& object, ComponentKind kind) {
    for (Component* c : object.components())
        if (c->kind() == kind) return static_cast<T*>(c);
    return nullptr;
}

}  // namespace engine
