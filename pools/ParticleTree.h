#pragma once
// Whether any particle emitter on an object or its descendants is still running: what the particle
// observers poll for.
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace pools_detail {

inline bool AnyEmitterRunning(const engine::GameObject& root) {
    for (const auto& ps : root.GetComponentsInChildren<engine::ParticleSystem>(true))
        if (ps && ps->IsAlive(false)) return true;
    return false;
}

}  // namespace pools_detail
