#pragma once
namespace engine {
// Registers ParticleSystem with the component registry. Idempotent.
void RegisterParticleTypes();
}  // namespace engine
