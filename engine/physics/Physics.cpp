/*
 * Answers 3D queries and changes 3D settings on behalf of the one PhysicsWorld, holding no state
 * of its own. Rays go to the world, which fills a raw hit list; RaycastAll sorts it and turns it
 * into public hits, and the Raycast overloads build on that. Sphere queries walk the world's
 * colliders directly. Layer and pair exclusions are written into the world's own tables.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
physics::PhysicsWorld& W() {
    return physics::PhysicsWorld::Get();
}
// The call's choice overrides the world's flag; only UseGlobal reads it.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? W().hitTriggers3 : q == QueryTriggerInteraction::Collide;
}
}  // namespace

Vector3 Physics::gravity() {
    return W().gravity3;
}
void Physics::SetGravity(Vector3 g) {
    W().gravity3 = g;
}
bool Physics::queriesHitTriggers() {
    return W().hitTriggers3;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    W().hitTriggers3 = hit;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<physics::PhysicsWorld::Hit3> hits;
    W().RaycastAll3(origin, direction, maxDistance, layerMask, HitsTriggers(q), hits);
    // A stable sort keeps hits at equal distance in the order the world reported them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
    std::vector<RaycastHit> out;
    out.reserve(hits.size());
    // Distances are measured along the unit direction: from the origin with direction (0, 0, 5), a
    // hit at distance 4 lies at (0, 0, 4), not (0, 0, 20).
    Vector3 d = direction.normalized();
    for (const auto& h : hits) {
        RaycastHit r;
        r.collider = Ref<Collider>(h.collider);
        r.rigidbody = Ref<Rigidbody>(W().BodyOf(*h.collider));
        r.point = origin + d * h.distance;
        r.normal = h.normal;
        r.distance = h.distance;
        out.push_back(std::move(r));
    }
    return out;
}

// Gathers and sorts all hits to take the first, so it costs as much as RaycastAll. On a miss hit
// is left untouched.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, q);
    if (all.empty()) return false;
    hit = std::move(all.front());
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

// Tests the sphere against each registered collider that passes the layer and trigger filters.
// Results come in the world's list order, not by distance.
std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                  QueryTriggerInteraction q) {
    std::vector<Ref<Collider>> out;
    physics::Shape3 probe = physics::Shape3::Sphere(position, radius);
    bool triggers = HitsTriggers(q);
    for (Collider* c : W().colliders3()) {
        if (!LayerMask::Contains(layerMask, c->gameObject()->layer()) || (c->isTrigger && !triggers))
            continue;
        if (physics::Overlap(probe, c->WorldShape(), 0, nullptr)) out.emplace_back(c);
    }
    return out;
}

// Its default mask leaves out the "Ignore Raycast" layer, while OverlapSphere's default takes in
// all layers, so the two can disagree when called without a mask.
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

// Writes the pair into both rows to keep the table symmetric: layers 8 and 9 set bit 9 of row 8
// and bit 8 of row 9. Numbers outside 0..31 are ignored, which keeps the index and the shift in
// range.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        if (ignore)
            W().layerIgnore3[x] |= 1u << y;
        else
            W().layerIgnore3[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !W().LayersMeet3(a, b);
}

// Ordering the two handles gives one key per pair, so (a, b) and (b, a) name the same entry and
// either order can undo the other.
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    const void* x = a.HandleForDelegate();
    const void* y = b.HandleForDelegate();
    auto key = x < y ? std::make_pair(x, y) : std::make_pair(y, x);
    if (ignore)
        W().ignoredPairs3.insert(key);
    else
        W().ignoredPairs3.erase(key);
}

}  // namespace engine
