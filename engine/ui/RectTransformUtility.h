#pragma once
// Screen points against UI rectangles, for any canvas render mode.
//
//   Vector2 local;
//   if (RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Input::mousePosition(), local)) ...
//   bool inside = RectTransformUtility::RectangleContainsScreenPoint(rt, point);
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    // The point in the rectangle's local space (false when it cannot be projected onto its plane).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint,
                                                   Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint);
    // The screen point of a world position of the rectangle's canvas.
    static Vector2 WorldToScreenPoint(const RectTransform* rt, Vector3 world);
};

// Whether p lies inside the convex quad a, b, c, d (either winding).
bool PointInQuad(Vector2 p, const Vector2 q[4]);

}  // namespace engine
