#pragma once
// Turns the pointer events of a UI object into plain callbacks that receive the object, so code can listen
// without writing a component:
//
//   EventTriggerListener::Get(closeArea)->onClick = [](engine::GameObject* go) { Close(go); };
//
// Each event calls its callback (when set) with the listener's own object.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class EventTriggerListener : public engine::EventTrigger {
public:
    using Callback = std::function<void(engine::GameObject*)>;
    Callback onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;

    // The listener on go, added when it has none; none for a none object.
    static engine::Ref<EventTriggerListener> Get(engine::GameObject* go);

    void OnPointerClick(engine::PointerEventData&) override { Raise(onClick); }
    void OnPointerDown(engine::PointerEventData&) override { Raise(onDown); }
    void OnPointerEnter(engine::PointerEventData&) override { Raise(onEnter); }
    void OnPointerExit(engine::PointerEventData&) override { Raise(onExit); }
    void OnPointerUp(engine::PointerEventData&) override { Raise(onUp); }
    void OnSelect(engine::BaseEventData&) override { Raise(onSelect); }
    void OnUpdateSelected(engine::BaseEventData&) override { Raise(onUpdateSelect); }

private:
    void Raise(const Callback& c) {
        // A copy: the callback may replace itself or destroy this listener.
        if (Callback call = c) call(gameObject());
    }
};
