#pragma once
// The cubic Bezier curve of a route: four control points taken from the x and y of the world positions of
// the route object's first four children.
//
//   BezierCurve curve;
//   if (BezierCurve::FromRoute(route, curve)) object->SetPosition(curve.At(0.5f));   // (B.x, B.y, 0)
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct BezierCurve {
    engine::Vector2 p0, p1, p2, p3;

    static constexpr int kControlPoints = 4;

    // B(t) = (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t) t^2 p2 + t^3 p3.
    engine::Vector2 Point(float t) const {
        const float u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    // Where an object on the curve goes: the plane z = 0.
    engine::Vector3 At(float t) const {
        engine::Vector2 b = Point(t);
        return {b.x, b.y, 0};
    }
    // False (and the curve untouched) when route is missing or has fewer than four children.
    static bool FromRoute(const engine::Transform* route, BezierCurve& out);
};
