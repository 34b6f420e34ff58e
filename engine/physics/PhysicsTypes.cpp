/*
 * Registers the physics component types with the engine's component registry under the names given
 * here. Each call depends on its base type having been registered earlier, so a new kind of
 * collider belongs below Collider or Collider2D and not above it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/ComponentBinder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    // Bases first: the kinds take their fields.
    ComponentTypes::Register<Collider>("Collider");
    ComponentTypes::Register<BoxCollider>("BoxCollider");
    ComponentTypes::Register<SphereCollider>("SphereCollider");
    ComponentTypes::Register<Collider2D>("Collider2D");
    ComponentTypes::Register<BoxCollider2D>("BoxCollider2D");
    ComponentTypes::Register<CircleCollider2D>("CircleCollider2D");
    ComponentTypes::Register<Rigidbody>("Rigidbody");
    ComponentTypes::Register<Rigidbody2D>("Rigidbody2D");
    ComponentTypes::Register<WheelCollider>("WheelCollider");
}

}  // namespace engine
