// The particle helpers of OrbExtension: every emitter on an object and below it, inactive ones included (the
// object pool stops the emitters of copies it has just put away).
#include "engine/particles/ParticleSystem.h"
#include "orbkit/utils/OrbExtension.h"

namespace OrbKit::Utils {

void OrbExtension::PlayParticle(const engine::Ref<engine::GameObject>& obj) {
    if (!obj) return;
    for (auto& ps : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->Play(false);
        ps->emission.enabled = true;
    }
}

void OrbExtension::StopParticle(const engine::Ref<engine::GameObject>& obj) {
    if (!obj) return;
    for (auto& ps : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->emission.enabled = false;
        ps->Stop(false);
    }
}

}  // namespace OrbKit::Utils
