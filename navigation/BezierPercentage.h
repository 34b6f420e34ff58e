#pragma once
// Places its object at percent (0..100) of the curve of its first route, every frame.
//
//   {"type": "BezierPercentage", "fields": {"routes": [{"ref": "route1"}], "percent": 50}}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class BezierPercentage : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> routes;
    int routeToGo = 0;
    float percent = 0;
    float tParam = 0;
    engine::Vector2 catPosition;
    float speedModifier = 0.5f;
    bool routineAllowed = true;
    engine::Vector2 p0, p1, p2, p3;

    void Start() override;
    void Update() override;
    static void Bind(engine::ComponentBinder<BezierPercentage>& b);

private:
    bool _hasCurve = false;
};
