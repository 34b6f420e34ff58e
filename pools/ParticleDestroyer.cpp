/*
 * Polls an effect's emitters from a routine begun in Start and destroys the object at the first
 * poll that finds none running.
 */
#include "pools/ParticleDestroyer.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "pools/ParticleTree.h"

namespace OrbKit {

void ParticleDestroyer::Start() {
    StartRoutine(RepeatCheck());
}

engine::Routine ParticleDestroyer::RepeatCheck() {
    for (;;) {
        // The wait comes first, so an effect with nothing running still lasts one checkInterval.
        co_await engine::WaitForSeconds(checkInterval);
        if (!pools_detail::AnyEmitterRunning(*gameObject())) break;
    }
    engine::Object::Destroy(gameObject());
}

void ParticleDestroyer::Bind(engine::ComponentBinder<ParticleDestroyer>& b) {
    b.Field("checkInterval", &ParticleDestroyer::checkInterval);
}

}  // namespace OrbKit
