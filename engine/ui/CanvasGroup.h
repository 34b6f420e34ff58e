#pragma once
// Fades and switches off a whole UI subtree: its alpha multiplies the colour alpha of every widget below
// it; interactable false makes every control below it ignore the pointer; blocksRaycasts false makes the
// widgets below it invisible to the event system. Groups multiply down the tree unless ignoreParentGroups.
//
//   auto group = panel->AddComponent<CanvasGroup>();
//   group->alpha = 0.5f;
//   group->interactable = false;
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class ComponentBinder;

class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(ComponentKind::CanvasGroup) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void Bind(ComponentBinder<CanvasGroup>& b);
};

}  // namespace engine
