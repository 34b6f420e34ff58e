/*
 * Turns the first four control-point objects into what a debug view draws. Both public methods go
 * through ControlPoints, which drops the z of each world position, and return nothing when it
 * fails.
 */
#include "navigation/Route.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "navigation/BezierCurve.h"

// On failure p may be partly filled, so callers read it only after a true result.
bool Route::ControlPoints(engine::Vector2 (&p)[4]) const {
    if (controlPoints.size() < BezierCurve::kControlPoints) return false;
    for (int i = 0; i < BezierCurve::kControlPoints; ++i) {
        if (!controlPoints[i]) return false;
        engine::Vector3 w = controlPoints[i]->transform()->position();
        p[i] = {w.x, w.y};
    }
    return true;
}

std::vector<engine::Vector2> Route::GizmoPoints() {
    std::vector<engine::Vector2> points;
    engine::Vector2 p[4];
    if (!ControlPoints(p)) return points;
    const BezierCurve curve{p[0], p[1], p[2], p[3]};
    // Rounding carries the twentieth sum just past 1, so the curve's end point is not sampled.
    for (float t = 0; t <= 1; t += kGizmoStep) {
        gizmosPosition = curve.Point(t);
        points.push_back(gizmosPosition);
    }
    return points;
}

std::vector<std::pair<engine::Vector2, engine::Vector2>> Route::GizmoHandles() const {
    engine::Vector2 p[4];
    if (!ControlPoints(p)) return {};
    return {{p[0], p[1]}, {p[2], p[3]}};
}

void Route::Bind(engine::ComponentBinder<Route>& b) {
    b.Field("controlPoints", &Route::controlPoints);
}
