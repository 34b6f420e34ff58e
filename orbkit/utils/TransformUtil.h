#pragma once
// Small transform and hierarchy helpers. The `local` flag picks local against world position throughout.
//
//   TransformUtil::SetPositionX(card->transform(), 3.0f, /*local=*/true);
//   TransformUtil::SwapPosition(a->transform(), b->transform(), false);
//   Transform* knob = TransformUtil::FindSubChild(panel, "Knob");   // breadth of each level first
//   TransformUtil::RemoveAllChildren(list->transform());
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace OrbKit::Utils {

class TransformUtil {
public:
    static void AddChild(engine::Transform* parent, engine::Transform* child, bool worldPositionStays);
    static void SwapPosition(engine::Transform* t1, engine::Transform* t2, bool local);
    // Exchanges x and y only; each keeps its own z.
    static void SwapPositionXY(engine::Transform* t1, engine::Transform* t2, bool local);
    static void SetPositionX(engine::Transform* t, float x, bool local);
    static void SetPositionY(engine::Transform* t, float y, bool local);
    static void SetPositionZ(engine::Transform* t, float z, bool local);
    static void SetPositionXY(engine::Transform* t, float x, float y, bool local);
    static void AddPositionX(engine::Transform* t, float x, bool local);
    static void AddPositionY(engine::Transform* t, float y, bool local);
    static void AddPositionZ(engine::Transform* t, float z, bool local);
    static void AddPositionXY(engine::Transform* t, float x, float y, bool local);
    // The direct children by exact name first, then each child's subtree in order; none when missing.
    static engine::Transform* FindSubChild(engine::Transform* parent, std::string_view name);
    static engine::Transform* FindSubChild(const engine::GameObject* parent, std::string_view name);
    // Destroys every child object, last child first.
    static void RemoveAllChildren(engine::Transform* parent);

private:
    static engine::Vector3 Get(engine::Transform* t, bool local) {
        return local ? t->localPosition() : t->position();
    }
    static void Set(engine::Transform* t, engine::Vector3 p, bool local) {
        if (local)
            t->SetLocalPosition(p);
        else
            t->SetPosition(p);
    }
};

}  // namespace OrbKit::Utils
