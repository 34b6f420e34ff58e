/*
 * Supplies an empty body for each of the fourteen event interfaces, so a derived class overrides
 * just the hooks it needs. ExecuteEvents picks handlers by casting to the interface, not by what a
 * hook does, so an enabled EventTrigger counts as answering all of them.
 */
#pragma once
// A component that answers every pointer and selection event through virtual hooks that do nothing:
// derive and override the ones you need.
//
//   class ClickLogger : public EventTrigger {
//       void OnPointerClick(PointerEventData&) override { Log::Info("click"); }
//   };
#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

// Upward searches for a handler stop at this object: with a ClickLogger on a row inside a
// scrolling list, the wheel reaches the empty OnScroll here and not the list above. To let other
// events pass to the parents, derive from the single interfaces instead.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IUpdateSelectedHandler {
public:
    void OnPointerEnter(PointerEventData&) override {}
    void OnPointerExit(PointerEventData&) override {}
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override {}
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
    void OnDrop(PointerEventData&) override {}
    void OnScroll(PointerEventData&) override {}
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData&) override {}
    void OnUpdateSelected(BaseEventData&) override {}
};

}  // namespace engine
