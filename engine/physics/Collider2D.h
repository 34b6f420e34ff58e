#pragma once
// 2D colliders in the x-y plane: boxes (turned with the object's z rotation) and circles. As in 3D a
// collider belongs to the nearest Rigidbody2D on its object or a parent.
//
//   auto box = obj->AddComponent<BoxCollider2D>();
//   box->size = {2, 1};
//   if (box->OverlapPoint(worldPoint)) ...
//   RaycastHit2D hit = Physics2D::Raycast(point, Vector2::zero());   // what is under this point
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {

template <typename T>
class ComponentBinder;
class Rigidbody2D;
namespace physics {
class PhysicsWorld;
}

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset;
    float friction = 0.4f;
    float bounciness = 0;

    Ref<Rigidbody2D> attachedRigidbody() const;
    bool OverlapPoint(Vector2 point) const { return WorldShape().Contains(point); }
    Vector2 ClosestPoint(Vector2 position) const { return WorldShape().ClosestPoint(position); }
    Vector2 boundsMin() const { return WorldShape().min; }
    Vector2 boundsMax() const { return WorldShape().max; }

    virtual physics::Shape2 WorldShape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<Collider2D>& b);

private:
    friend class physics::PhysicsWorld;
    unsigned physicsId_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    physics::Shape2 WorldShape() const override;
    static void Bind(ComponentBinder<BoxCollider2D>& b);
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    physics::Shape2 WorldShape() const override;
    static void Bind(ComponentBinder<CircleCollider2D>& b);
};

}  // namespace engine
