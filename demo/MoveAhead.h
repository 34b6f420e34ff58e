#pragma once
// Walks its object along its forward direction at movementSpeed units a second until it hears "die".
#include "demo/BaseNotification.h"
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class MoveAhead : public engine::Component, public BaseNotification {
public:
    float movementSpeed = 0.1f;
    bool move = true;

    void Update() override;
    void OnNotify(const std::string& str) override;
    static void Bind(engine::ComponentBinder<MoveAhead>& b);
};

}  // namespace VIZDemo
