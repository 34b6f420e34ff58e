#pragma once
// Copies of object trees. Every registered component is copied field by field; references that point
// inside the copied tree are remapped to the copies, references outside keep pointing where they did.
//
//   Ref<GameObject> coin = Instantiate(*coinTemplate, parent->transform());
//   Ref<Enemy> e = Instantiate(*enemyTemplate->GetComponent<Enemy>());
//
// The copy is placed in the active scene (or under parent) and activated at once: Awake and OnEnable run
// inside the call. A copy of an inactive original stays dormant until activated. The root keeps the
// original's name with "(Clone)" appended.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace engine {

Ref<GameObject> Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
Ref<GameObject> Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

template <typename T>
requires std::is_base_of_v<Component, T> Ref<T> Instantiate(const T& original, Transform* parent = nullptr,
                                                            bool worldPositionStays = false);

// The copy without placing it: detached (outside every scene, dormant). Used by the data loader.
Ref<GameObject> CopyDetached(const GameObject& original);
// Copies one component's registered fields onto another of the same type (references kept as they are).
void CopyFields(Component& dst, const Component& src);

namespace detail {
Component* InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays);
}

template <typename T>
requires std::is_base_of_v<Component, T> Ref<T> Instantiate(const T& original, Transform* parent,
                                                            bool worldPositionStays) {
    return Ref<T>(static_cast<T*>(detail::InstantiateComponent(original, parent, worldPositionStays)));
}

}  // namespace engine
