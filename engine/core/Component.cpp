/*
 * Forwards a component's name, tag and messages to its game object, with empty results when it has
 * none, and passes its coroutines to the current engine. SetEnabled pairs OnEnable with OnDisable
 * through enabledCalled_.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() {
    // A component may be destroyed when no engine is current, so the engine is looked up in the
    // form that can return null.
    if (hasRoutines_)
        if (Engine* e = Engine::currentOrNull()) e->ForgetRoutinesOf(this);
}

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object just the flag changes; no callback runs from here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || IsDestroyRequested()) return;
    if (enabled && awoken_ && !enabledCalled_) {
        // Set before the callback, so that OnEnable may disable the component again and still get
        // its matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
        if (!started_) Engine::current().QueueStart(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + name() + "' is inactive!");
        return {};
    }
    return Engine::current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    if (Engine* e = Engine::currentOrNull()) e->StopRoutine(routine);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::currentOrNull()) e->StopRoutinesOf(this);
}

void Component::SendMessage(std::string_view message) const {
    if (gameObject_) gameObject_->SendMessage(message);
}

}  // namespace engine
