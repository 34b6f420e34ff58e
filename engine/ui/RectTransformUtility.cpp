/*
 * Converts between screen points and a rectangle's local space, and tests points against
 * rectangles and quads. The conversion goes from screen to world through the root canvas, then
 * into local space through the transform; the containment test builds on it. Without a canvas,
 * screen and world x, y are taken as the same.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    // Twice the signed area of the triangle o, a, b: its sign tells on which side of the line from
    // o to a the point b lies.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
const Canvas* CanvasOf(const RectTransform* rt) {
    auto c = rt->gameObject()->GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}
}  // namespace

bool PointInQuad(Vector2 p, const Vector2 q[4]) {
    // A rectangle squashed to a line or a point covers nothing.
    float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
    if (area > -1e-6f && area < 1e-6f) return false;
    bool anyNeg = false, anyPos = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        anyNeg = anyNeg || c < 0;
        anyPos = anyPos || c > 0;
    }
    // An inside point is on the same side of all four edges, whichever way the corners run. A
    // zero, on an edge line, counts for neither side, so border points are inside.
    return !(anyNeg && anyPos);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screen,
                                                              Vector2& local) {
    if (!rt) return false;
    Vector3 world{screen.x, screen.y, rt->position().z};
    if (const Canvas* c = CanvasOf(rt))
        if (!c->ScreenToWorld(screen, *rt, world)) return false;
    Vector3 l = rt->InverseTransformPoint(world);
    // Written only on success; on the false returns the caller's value is untouched.
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screen) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screen, local)) return false;
    Rect r = rt->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const RectTransform* rt, Vector3 world) {
    if (const Canvas* c = rt ? CanvasOf(rt) : nullptr) return c->WorldToScreen(world);
    return {world.x, world.y};
}

}  // namespace engine
