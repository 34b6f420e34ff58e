// The particle size helpers of OrbActionExtension, used by OrbScaleParticleTo.
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "orbkit/actions/OrbActionExtension.h"

namespace OrbKit::Actions::OrbActionExtension {

namespace {
constexpr float kNoParticleSystem = -1.0f;
}

// Searches depth first, the target before its children. A particle system on the object itself
// ends the search there, whatever its size.
float GetParticleStartSize(const GameObjectRef& target) {
    if (!target) return kNoParticleSystem;
    if (auto ps = target->GetComponent<engine::ParticleSystem>()) return ps->main.startSize;
    for (engine::Transform* child : target->transform()->children()) {
        const float size = GetParticleStartSize(GameObjectRef(child->gameObject()));
        // Skips both the -1 marker and sizes of zero: children giving -1, 0 and 2.5 yield 2.5.
        if (size > 0.0f) return size;
    }
    return kNoParticleSystem;
}

// Writes to the whole subtree, continuing below an object that has its own system, unlike the
// getter.
void SetParticleSize(const GameObjectRef& target, float size) {
    if (!target) return;
    if (auto ps = target->GetComponent<engine::ParticleSystem>()) ps->main.startSize = size;
    for (engine::Transform* child : target->transform()->children())
        SetParticleSize(GameObjectRef(child->gameObject()), size);
}

}  // namespace OrbKit::Actions::OrbActionExtension
