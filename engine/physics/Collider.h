#pragma once
// 3D colliders: the shapes physics sees. A collider belongs to the nearest Rigidbody on its object or a
// parent (attachedRigidbody); without one it is static. A trigger reports overlaps and never pushes.
//
//   auto box = obj->AddComponent<BoxCollider>();
//   box->size = {2, 1, 1};
//   auto ball = other->AddComponent<SphereCollider>();
//   ball->radius = 0.25f;
//   ball->isTrigger = true;
//
// Sizes are local: the object's scale applies (a sphere takes the largest scale component).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {

template <typename T>
class ComponentBinder;
class Rigidbody;
namespace physics {
class PhysicsWorld;
}

class Collider : public Component {
public:
    bool isTrigger = false;
    // A simple material: friction coefficient and restitution, combined by average with the other side.
    float friction = 0.6f;
    float bounciness = 0;

    Ref<Rigidbody> attachedRigidbody() const;
    // World bounds.
    Vector3 boundsMin() const { return WorldShape().min; }
    Vector3 boundsMax() const { return WorldShape().max; }
    Vector3 ClosestPoint(Vector3 position) const { return WorldShape().ClosestPoint(position); }
    // This collider alone; a ray starting inside it does not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const;

    virtual physics::Shape3 WorldShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<Collider>& b);

private:
    friend class physics::PhysicsWorld;
    unsigned physicsId_ = 0;  // set while registered with the world
};

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    physics::Shape3 WorldShape() const override;
    static void Bind(ComponentBinder<BoxCollider>& b);
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    physics::Shape3 WorldShape() const override;
    static void Bind(ComponentBinder<SphereCollider>& b);
};

}  // namespace engine
