/*
 * Registers the fields of CanvasGroup with its binder under their string names, and defines a Bind
 * for RectMask2D that registers nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentBinder.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

void CanvasGroup::Bind(ComponentBinder<CanvasGroup>& b) {
    b.Field("alpha", &CanvasGroup::alpha);
    b.Field("interactable", &CanvasGroup::interactable);
    b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void RectMask2D::Bind(ComponentBinder<RectMask2D>&) {}

}  // namespace engine
