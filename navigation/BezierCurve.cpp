/*
 * Checks the child count before reading any position, so a failed call returns without writing to
 * the curve.
 */
#include "navigation/BezierCurve.h"

bool BezierCurve::FromRoute(const engine::Transform* route, BezierCurve& out) {
    if (!route || route->childCount() < kControlPoints) return false;
    auto xy = [route](int i) {
        engine::Vector3 p = route->GetChild(i)->position();
        return engine::Vector2(p.x, p.y);
    };
    out = {xy(0), xy(1), xy(2), xy(3)};
    return true;
}
