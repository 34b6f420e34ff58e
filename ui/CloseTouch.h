#pragma once
// Raises closeEvent when a press that began on its object's collider is released (anywhere): a tap on a
// world-space backdrop closes what it backs. closeEventMessages wires the same from a data file.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/ui/MessageTarget.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class CloseTouch : public engine::Component, public engine::MouseCallbacks {
public:
    engine::Event<void()> closeEvent;
    std::vector<engine::MessageTarget> closeEventMessages;

    void OnMouseUp() override;
    static void Bind(engine::ComponentBinder<CloseTouch>& b);
};
