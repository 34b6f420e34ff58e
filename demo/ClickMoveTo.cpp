/*
 * Turns pointer presses into a position on this object by casting a ray from the main camera. Both
 * components share MoveToPointer and differ in when they call it.
 */
#include "demo/ClickMoveTo.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace VIZDemo {

void ClickMoveTo::Start() {
    newPosition = transform()->position();
}

void ClickMoveTo::Update() {
    if (engine::Input::GetMouseButtonDown(0)) MoveToPointer();
}

void ClickMoveTo::MoveToPointer() {
    auto camera = engine::Camera::main();
    if (!camera) return;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(camera->ScreenPointToRay(engine::Input::mousePosition()))) {
        // Hits on other objects are skipped, so something standing in front of the ground doesn't
        // block the click.
        if (!hit.collider || hit.collider->gameObject() != gameObject()) continue;
        // With this object at height 0, a hit at (3, 0.05, 4) gives (3, 0, 4).
        newPosition = {hit.point.x, transform()->position().y, hit.point.z};
        if (movedObject) movedObject->transform()->SetPosition(newPosition);
        return;
    }
}

void ClickMoveTo::Bind(engine::ComponentBinder<ClickMoveTo>& b) {
    b.Field("movedObject", &ClickMoveTo::movedObject);
}

void PressingMoveTo::Update() {
    if (engine::Input::GetMouseButtonDown(0)) isPressing = true;
    if (engine::Input::GetMouseButtonUp(0)) isPressing = false;
    if (isPressing) MoveToPointer();
}

void PressingMoveTo::Bind(engine::ComponentBinder<PressingMoveTo>& b) {
    // Takes over the base's bindings, so movedObject is set from data here too.
    b.Base<ClickMoveTo>();
}

}  // namespace VIZDemo
