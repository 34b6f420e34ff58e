#pragma once
// Marks an object as a target: the demo's walkers (VIZDemo::MoveTowards) go to the one with their index,
// and CameraTrack follows the first one. It lives here, in the lowest layer that looks for it.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class MoveTarget : public engine::Component {
public:
    int TagetIndex = 0;
    static void Bind(engine::ComponentBinder<MoveTarget>& b);
};

}  // namespace VIZDemo
