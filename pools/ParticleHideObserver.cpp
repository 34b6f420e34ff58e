/*
 * Replays a particle effect in place, polls it until it has run out, then hides the object and
 * raises endDelegate. ShowEffect starts the polling routine, and its handle _checks lets Check end
 * it.
 */
#include "pools/ParticleHideObserver.h"

#include "engine/core/ComponentBinder.h"
#include "engine/particles/ParticleSystem.h"
#include "pools/ParticleTree.h"

void ParticleHideObserver::ShowEffect() {
    // Shown first, so that the emitters of a hidden effect count as active ones.
    gameObject()->SetActive(true);
    for (const auto& ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
        ps->SetTime(0);
        ps->Play(false);
    }
    // Without this a second ShowEffect would leave two polling loops running.
    if (_checks) StopRoutine(_checks);
    _checks = StartRoutine(RepeatCheck());
}

void ParticleHideObserver::Check() {
    if (pools_detail::AnyEmitterRunning(*gameObject())) return;
    if (_checks) StopRoutine(_checks);
    // Cleared before the event goes out, so a handler that calls ShowEffect again keeps its new
    // routine.
    _checks = {};
    gameObject()->SetActive(false);
    endDelegate.Invoke(engine::Ref<engine::GameObject>(gameObject()));
}

engine::Routine ParticleHideObserver::RepeatCheck() {
    for (;;) {
        co_await engine::WaitForSeconds(checkInterval);
        Check();
    }
}

void ParticleHideObserver::Bind(engine::ComponentBinder<ParticleHideObserver>& b) {
    b.Field("checkInterval", &ParticleHideObserver::checkInterval);
    b.Message("ShowEffect", &ParticleHideObserver::ShowEffect);
}
