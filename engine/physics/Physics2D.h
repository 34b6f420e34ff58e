#pragma once
// Queries and settings of the 2D physics of the running engine.
//
//   RaycastHit2D hit = Physics2D::Raycast(worldPoint, Vector2::zero());   // the collider under a point
//   if (hit && hit.collider->gameObject() == gameObject()) ...
//   Ref<Collider2D> c = Physics2D::OverlapPoint(worldPoint);
//
// Unlike 3D, a ray that starts inside a collider hits it at distance 0 (queriesStartInColliders), which
// is what makes a ray of zero length a point test. Hits at the same distance come in order of their
// colliders' world z (smallest first: nearest to a camera looking down +z), then oldest collider first.
#include <limits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collision.h"

namespace engine {

class Physics2D {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                int layerMask = DefaultRaycastLayers);
    static Ref<Collider2D> OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    static std::vector<Ref<Collider2D>> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
    static Ref<Collider2D> OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
    static std::vector<Ref<Collider2D>> OverlapCircleAll(Vector2 point, float radius,
                                                         int layerMask = DefaultRaycastLayers);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
