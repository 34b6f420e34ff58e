#pragma once
// Bezier and cardinal-spline interpolation, used by the bezier moves.
//
//   float x = OrbSplineMath::CubicBezier(0, c1.x, c2.x, end.x, t);
//   Vector3 p = OrbSplineMath::OrbCardinalSplineAt(p0, p1, p2, p3, 0.5f, t);   // between p1 and p2
#include "engine/math/Vector3.h"

namespace OrbKit::Actions::OrbSplineMath {

inline float CubicBezier(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

inline float QuadBezier(float a, float b, float c, float t) {
    const float u = 1.0f - t;
    return u * u * a + 2.0f * t * u * b + t * t * c;
}

// The cardinal spline through p1 and p2; tension clamped to [0, 1] (0: Catmull-Rom).
engine::Vector3 OrbCardinalSplineAt(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                    engine::Vector3 p3, float tension, float t);

}  // namespace OrbKit::Actions::OrbSplineMath
