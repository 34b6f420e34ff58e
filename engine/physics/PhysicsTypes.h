#pragma once
namespace engine {
// Registers the physics components (Collider and its kinds, Collider2D and its kinds, Rigidbody,
// Rigidbody2D, WheelCollider) with the component registry. Idempotent.
void RegisterPhysicsTypes();
}  // namespace engine
