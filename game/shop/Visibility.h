#pragma once
// Shows or hides a part of a cell: an object, or the object a component sits on. A missing part is skipped.
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

template <typename T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (!part) return;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        part->SetActive(shown);
    else
        part->gameObject()->SetActive(shown);
}
