#pragma once
// A bezier route for debugging: its control points and the points a debug view draws along its curve
// (t = 0, 0.05, ... accumulated in single precision: 20 points, the last at 0.95) with the handle lines
// p0-p1 and p2-p3. The curve itself comes from the route object's first four children (BezierCurve).
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class Route : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> controlPoints;
    engine::Vector2 gizmosPosition;

    static constexpr float kGizmoStep = 0.05f;
    static constexpr float kGizmoRadius = 0.05f;

    // The points and handle lines of the debug drawing, in world x-y; empty without four control points.
    std::vector<engine::Vector2> GizmoPoints();
    std::vector<std::pair<engine::Vector2, engine::Vector2>> GizmoHandles() const;

    static void Bind(engine::ComponentBinder<Route>& b);

private:
    bool ControlPoints(engine::Vector2 (&p)[4]) const;
};
