/*
 * Answers 2D queries and changes 2D settings on behalf of the one PhysicsWorld. Ray queries and
 * the point and circle tests both collect raw hits and pass them through the same ordering, so
 * single-result calls simply take the front of the full list. Settings are kept apart from the 3D
 * ones: ignoring a layer pair or triggers here leaves 3D queries and contacts as they were.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
physics::PhysicsWorld& W() {
    return physics::PhysicsWorld::Get();
}

// The id settles what distance and z leave tied, so the result does not depend on the input order
// even though std::sort is not stable.
void Order(std::vector<physics::PhysicsWorld::Hit2>& hits) {
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.z != b.z) return a.z < b.z;
        return a.id < b.id;
    });
}

// Shared by the point and circle queries. A radius of 0 or less tests the point itself; a positive
// one tests a circle for overlap.
std::vector<Ref<Collider2D>> Containing(Vector2 point, float radius, int mask) {
    std::vector<physics::PhysicsWorld::Hit2> hits;
    physics::Shape2 probe = physics::Shape2::Circle(point, radius, 0);
    for (Collider2D* c : W().colliders2()) {
        if (!LayerMask::Contains(mask, c->gameObject()->layer()) || (c->isTrigger && !W().hitTriggers2))
            continue;
        physics::Shape2 s = c->WorldShape();
        bool inside = radius > 0 ? physics::Overlap(probe, s, 0, nullptr) : s.Contains(point);
        // Distance is 0 for all of these hits, so Order ranks them by z and then id: a collider at
        // z = -1 comes before one at z = 0.
        if (inside) hits.push_back({c, 0, {}, s.z, physics::PhysicsWorld::IdOf(*c)});
    }
    Order(hits);
    std::vector<Ref<Collider2D>> out;
    for (const auto& h : hits) out.emplace_back(h.collider);
    return out;
}
}  // namespace

Vector2 Physics2D::gravity() {
    return W().gravity2;
}
void Physics2D::SetGravity(Vector2 g) {
    W().gravity2 = g;
}
bool Physics2D::queriesHitTriggers() {
    return W().hitTriggers2;
}
void Physics2D::SetQueriesHitTriggers(bool hit) {
    W().hitTriggers2 = hit;
}

// Uses the world's trigger flag as it stands at the call; unlike the 3D version there is no
// override per call.
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    std::vector<physics::PhysicsWorld::Hit2> hits;
    W().RaycastAll2(origin, direction, distance, layerMask, W().hitTriggers2, hits);
    Order(hits);
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    Vector2 d = direction.normalized();
    for (const auto& h : hits) {
        RaycastHit2D r;
        r.collider = Ref<Collider2D>(h.collider);
        r.rigidbody = Ref<Rigidbody2D>(W().BodyOf(*h.collider));
        // d has unit length, so the distance scales it directly. A hit at distance 0 is reported
        // at the origin.
        r.point = origin + d * h.distance;
        r.normal = h.normal;
        r.distance = h.distance;
        // A hit at 2.5 on a ray of length 10 gives 0.25. A zero length also yields 0, which avoids
        // dividing by it.
        r.fraction = distance > 0 && distance < kInfinity ? h.distance / distance : 0.0f;
        out.push_back(std::move(r));
    }
    return out;
}

// A miss returns a default hit, whose empty collider makes it test false.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto all = RaycastAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D() : std::move(all.front());
}

// Where several colliders cover the point, the one with the smallest z is returned, or an empty
// reference if none does.
Ref<Collider2D> Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = Containing(point, 0, layerMask);
    return all.empty() ? Ref<Collider2D>() : all.front();
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return Containing(point, 0, layerMask);
}

// The pick among overlapping colliders goes by z and then id, not by how close each is to the
// circle's centre.
Ref<Collider2D> Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    auto all = Containing(point, radius, layerMask);
    return all.empty() ? Ref<Collider2D>() : all.front();
}

std::vector<Ref<Collider2D>> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    return Containing(point, radius, layerMask);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        if (ignore)
            W().layerIgnore2[x] |= 1u << y;
        else
            W().layerIgnore2[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

// The world answers whether the layers meet, so the result is inverted to say whether they are
// ignored.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return !W().LayersMeet2(a, b);
}

}  // namespace engine
