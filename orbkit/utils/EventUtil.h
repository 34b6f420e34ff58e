#pragma once
// Pointer tests: whether the UI took the pointer, and whether the pointer is over an object's 2D collider.
//
//   if (EventUtil::IsPointerOverEventSystem()) return;    // the touch belongs to the UI
//   if (EventUtil::CheckMouseHit2D(coin)) Collect();
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace OrbKit::Utils {

class EventUtil {
public:
    static bool IsPointerOverEventSystem();
    // The main camera's world point under the mouse, a 2D ray of zero direction there: whether it hits a
    // collider of obj. False without a main camera.
    static bool CheckMouseHit2D(const engine::Ref<engine::GameObject>& obj);
};

}  // namespace OrbKit::Utils
