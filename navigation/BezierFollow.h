#pragma once
// Moves its object along a chain of bezier routes, one after another at speedModifier curve units per
// second (two seconds a route by default), looping back to the first. Each route object's first four
// children are its control points; the object moves in the plane z = 0.
//
//   {"type": "BezierFollow", "fields": {"routes": [{"ref": "route1"}, {"ref": "route2"}]}}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class BezierFollow : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> routes;
    int routeToGo = 0;
    float tParam = 0;
    engine::Vector2 catPosition;
    float speedModifier = 0.5f;
    bool routineAllowed = true;

    static constexpr float kDefaultSpeed = 0.5f;

    void Start() override;
    void Update() override;
    static void Bind(engine::ComponentBinder<BezierFollow>& b);

private:
    engine::Routine GoByTheRoute(int routeNum);
    void NextRoute();
    std::vector<bool> _warned;  // per route: its lack of control points was reported
};
