/*
 * Reuses an object's existing listener, so repeated calls share the same callback slots.
 */
#include "ui/EventTriggerListener.h"

engine::Ref<EventTriggerListener> EventTriggerListener::Get(engine::GameObject* go) {
    if (!go) return {};
    if (auto existing = go->GetComponent<EventTriggerListener>()) return existing;
    return go->AddComponent<EventTriggerListener>();
}
