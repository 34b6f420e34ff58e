/*
 * Evaluates one cardinal-spline segment as a weighted sum of four control points.
 */
#include "orbkit/actions/OrbSplineMath.h"

namespace OrbKit::Actions::OrbSplineMath {

engine::Vector3 OrbCardinalSplineAt(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                    engine::Vector3 p3, float tension, float t) {
    if (tension < 0.0f) tension = 0.0f;
    if (tension > 1.0f) tension = 1.0f;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Tangent scale: 0.5 at tension 0, and 0 at tension 1, where p0 and p3 lose their influence.
    const float s = (1.0f - tension) / 2.0f;
    // The weights sum to 1; t = 0 yields p1 and t = 1 yields p2.
    const float b1 = s * (2.0f * t2 - t3 - t);
    const float b2 = s * (t2 - t3) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

}  // namespace OrbKit::Actions::OrbSplineMath
