/*
 * Flattens an object's 3D transform into boxes and circles in the x-y plane, keeping the world z
 * beside each shape. Queries and pointer picking use that z to rank or reach colliders, while
 * containment looks at x and y only. Enabling and disabling add the collider to the physics world
 * and remove it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
// Drops z and rescales to unit length: (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). An axis
// pointing almost straight along z leaves nothing to rescale, so (1, 0) stands in and the division
// by near zero is avoided.
Vector2 Flat(Vector3 v) {
    Vector2 f(v.x, v.y);
    float m = f.magnitude();
    return m > 1e-6f ? f / m : Vector2(1, 0);
}
}  // namespace

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody2D>();
}

void Collider2D::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
}

void Collider2D::OnDisable() {
    if (auto* world = physics::PhysicsWorld::Peek()) world->Remove(this);
}

void Collider2D::Bind(ComponentBinder<Collider2D>& b) {
    b.Field("isTrigger", &Collider2D::isTrigger);
    b.Field("offset", &Collider2D::offset);
    b.Field("friction", &Collider2D::friction);
    b.Field("bounciness", &Collider2D::bounciness);
}

physics::Shape2 BoxCollider2D::WorldShape() const {
    Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 s = t->lossyScale();
    Vector3 c = t->TransformPoint(Vector3(offset.x, offset.y, 0));
    Vector2 half(size.x * std::fabs(s.x) * 0.5f, size.y * std::fabs(s.y) * 0.5f);
    // Flat restores unit length, so tilting the object about x or y does not shorten the box's
    // half extents.
    return physics::Shape2::Box({c.x, c.y}, Flat(q * Vector3::right()), Flat(q * Vector3::up()), half, c.z);
}

void BoxCollider2D::Bind(ComponentBinder<BoxCollider2D>& b) {
    b.Base<Collider2D>();
    b.Field("size", &BoxCollider2D::size);
}

physics::Shape2 CircleCollider2D::WorldShape() const {
    Transform* t = transform();
    Vector3 s = t->lossyScale();
    Vector3 c = t->TransformPoint(Vector3(offset.x, offset.y, 0));
    // The z scale plays no part: scale (2, -4, 9) with radius 0.5 gives 2.
    return physics::Shape2::Circle({c.x, c.y}, radius * std::max(std::fabs(s.x), std::fabs(s.y)), c.z);
}

void CircleCollider2D::Bind(ComponentBinder<CircleCollider2D>& b) {
    b.Base<Collider2D>();
    b.Field("radius", &CircleCollider2D::radius);
}

}  // namespace engine
