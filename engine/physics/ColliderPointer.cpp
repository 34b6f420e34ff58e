// Pointer presses on colliders: what lies under the pointer through the main camera, and the OnMouse*
// callbacks of the components on that collider's object.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace engine::physics {

namespace {

// Calls back the object's active MouseCallbacks components. They are gathered as Refs first
// because a callback may destroy or disable components or change the object's list; the second
// check then skips those no longer there or no longer active.
template <typename F>
void SendMouse(const Ref<GameObject>& obj, F call) {
    if (!obj || obj->IsDestroyRequested()) return;
    std::vector<Ref<Component>> targets;
    for (Component* c : obj->components())
        if (c->isActiveAndEnabled() && dynamic_cast<MouseCallbacks*>(c)) targets.emplace_back(c);
    for (const Ref<Component>& r : targets)
        if (r && r->isActiveAndEnabled()) call(*dynamic_cast<MouseCallbacks*>(r.get()));
}

}  // namespace

// Finds the nearest object under the pointer among 3D and 2D colliders, then sends exit, enter,
// over, press or drag, and release in that order. mouseOver_ and mouseDown_ carry the state from
// one step to the next.
void PhysicsWorld::PointerStep() {
    // With no colliders left the step still runs while an object is hovered or pressed, so that it
    // can get its exit or release.
    if (colliders3_.empty() && colliders2_.empty() && !mouseOver_ && !mouseDown_) return;
    Ref<GameObject> over;
    // Without a main camera over stays empty, and the object hovered before gets its exit.
    if (Ref<Camera> cam = Camera::main()) {
        Ray ray = cam->ScreenPointToRay(Input::mousePosition());
        const int mask = cam->cullingMask & Physics::DefaultRaycastLayers;
        const float reach = cam->farClipPlane;
        float nearest = reach;
        std::vector<Hit3> hits;
        RaycastAll3(ray.origin, ray.direction, reach, mask, hitTriggers3, hits);
        for (const Hit3& h : hits)
            if (h.distance <= nearest) nearest = h.distance, over = Ref<GameObject>(h.collider->gameObject());
        // A 2D collider is met where the ray crosses its own plane (z of its object).
        if (std::fabs(ray.direction.z) > 1e-6f) {
            // Starting from the 3D result lets a 2D collider win only when it is as near or
            // nearer.
            float best2 = nearest;
            for (Collider2D* c : colliders2_) {
                if (!LayerMask::Contains(mask, c->gameObject()->layer()) || (c->isTrigger && !hitTriggers2))
                    continue;
                Shape2 s = c->WorldShape();
                // From z = -10 with direction z = 1, a collider at z = 0 is reached at t = 10.
                // Negative t lies behind the ray's origin.
                float t = (s.z - ray.origin.z) / ray.direction.z;
                if (t < 0 || t > best2) continue;
                Vector3 p = ray.GetPoint(t);
                if (s.Contains({p.x, p.y})) best2 = t, over = Ref<GameObject>(c->gameObject());
            }
        }
    }
    if (over != mouseOver_) {
        SendMouse(mouseOver_, [](MouseCallbacks& m) { m.OnMouseExit(); });
        mouseOver_ = over;
        SendMouse(over, [](MouseCallbacks& m) { m.OnMouseEnter(); });
    }
    SendMouse(over, [](MouseCallbacks& m) { m.OnMouseOver(); });
    if (Input::GetMouseButtonDown(0)) {
        // Drag and release go to the object recorded here, even after the pointer has left it. A
        // press over nothing records an empty reference.
        mouseDown_ = over;
        SendMouse(over, [](MouseCallbacks& m) { m.OnMouseDown(); });
    } else if (Input::GetMouseButton(0)) {
        SendMouse(mouseDown_, [](MouseCallbacks& m) { m.OnMouseDrag(); });
    }
    // Separate from the chain above, so a press and release within one step both get reported.
    if (Input::GetMouseButtonUp(0)) {
        Ref<GameObject> pressed = mouseDown_;
        mouseDown_ = Ref<GameObject>();
        SendMouse(pressed, [](MouseCallbacks& m) { m.OnMouseUp(); });
        if (pressed && pressed == over) SendMouse(pressed, [](MouseCallbacks& m) { m.OnMouseUpAsButton(); });
    }
}

}  // namespace engine::physics
