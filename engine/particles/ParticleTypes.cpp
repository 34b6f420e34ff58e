/*
 * Ties the type ParticleSystem to the string "ParticleSystem" in ComponentTypes with a single
 * call.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/core/ComponentBinder.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes() {
    ComponentTypes::Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
