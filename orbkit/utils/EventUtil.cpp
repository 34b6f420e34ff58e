/*
 * Answers pointer questions from the engine's current event system, main camera and mouse
 * position. A missing event system, object or camera gives false.
 */
#include "orbkit/utils/EventUtil.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace OrbKit::Utils {

bool EventUtil::IsPointerOverEventSystem() {
    engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

bool EventUtil::CheckMouseHit2D(const engine::Ref<engine::GameObject>& obj) {
    if (!obj) return false;
    auto camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(engine::Vector2(world.x, world.y), engine::Vector2::zero());
    // Only the one returned hit counts: if it belongs to another object, the answer is false even
    // when obj has a collider at the same point.
    return hit.collider && hit.collider->gameObject() == obj.get();
}

}  // namespace OrbKit::Utils
