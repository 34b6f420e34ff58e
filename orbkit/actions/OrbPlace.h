#pragma once
// Puts the object at a position, in local or world space, the moment it starts (inside RunAction, or when a
// sequence reaches it). Reverse: a plain instant action.
//
//   OrbActionExtension::RunActions(ball, {std::make_shared<OrbPlace>(Vector3(0, 5, 0), false), drop});
#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbActionInstant.h"

namespace OrbKit::Actions {

class OrbPlace : public OrbActionInstant {
public:
    OrbPlace(engine::Vector3 position, bool isWorld) : Position(position), _isWorld(isWorld) {}
    // Local.
    OrbPlace(int x, int y, int z)
        : Position(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)), _isWorld(false) {}

    engine::Vector3 Position;
    bool _isWorld;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbPlaceState : public OrbActionInstantState {
public:
    OrbPlaceState(std::shared_ptr<OrbPlace> action, const engine::Ref<engine::GameObject>& target);
};

}  // namespace OrbKit::Actions
