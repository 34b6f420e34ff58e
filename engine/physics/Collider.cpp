/*
 * Turns a collider's local size and its object's transform into a world-space shape, built anew on
 * each request so that it follows the object as it moves. Bounds, closest points and the
 * single-collider ray test work from that shape. Enabling a collider adds it to the physics world
 * and disabling removes it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Ref<Rigidbody> Collider::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody>();
}

// Writes hit only on success, so a miss leaves the caller's struct as it was. A direction that
// normalizes to zero counts as a miss.
bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    Vector3 d = direction.normalized();
    float t;
    Vector3 n;
    if (d.sqrMagnitude() == 0 || !physics::Raycast(WorldShape(), origin, d, maxDistance, t, n)) return false;
    hit.collider = Ref<Collider>(const_cast<Collider*>(this));
    hit.rigidbody = attachedRigidbody();
    hit.point = origin + d * t;
    hit.normal = n;
    hit.distance = t;
    return true;
}

void Collider::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
}

// Peek may give null where OnEnable uses Get; with no world there is nothing to leave.
void Collider::OnDisable() {
    if (auto* world = physics::PhysicsWorld::Peek()) world->Remove(this);
}

void Collider::Bind(ComponentBinder<Collider>& b) {
    b.Field("isTrigger", &Collider::isTrigger);
    b.Field("friction", &Collider::friction);
    b.Field("bounciness", &Collider::bounciness);
}

physics::Shape3 BoxCollider::WorldShape() const {
    Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 s = t->lossyScale();
    const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    // Absolute scale keeps a mirrored object's extents positive: size 2 at scale -3 gives a half
    // extent of 3. The axes come from rotation alone, so scale has to enter here.
    Vector3 half(size.x * std::fabs(s.x) * 0.5f, size.y * std::fabs(s.y) * 0.5f,
                 size.z * std::fabs(s.z) * 0.5f);
    return physics::Shape3::Box(t->TransformPoint(center), axes, half);
}

void BoxCollider::Bind(ComponentBinder<BoxCollider>& b) {
    b.Base<Collider>();
    b.Field("center", &BoxCollider::center);
    b.Field("size", &BoxCollider::size);
}

physics::Shape3 SphereCollider::WorldShape() const {
    Transform* t = transform();
    Vector3 s = t->lossyScale();
    // Signs are dropped before comparing: scale (1, -3, 2) picks 3, and a radius of 0.5 becomes
    // 1.5.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return physics::Shape3::Sphere(t->TransformPoint(center), radius * scale);
}

void SphereCollider::Bind(ComponentBinder<SphereCollider>& b) {
    b.Base<Collider>();
    b.Field("center", &SphereCollider::center);
    b.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
