#pragma once
// The root of all actions: a reusable description of what to do to a scene object (move it, fade it, call
// back). Starting an action on an object makes a running state (OrbActionState) that holds one run; the
// same action may run on many objects at once and sit inside several composite actions.
//
//   auto move = std::make_shared<OrbMoveBy>(1.0f, engine::Vector3(10, 0, 0));
//   move->Tag = 7;
//   OrbActionExtension::RunAction(coin, move);     // the action manager steps it every frame
//   OrbActionExtension::StopAction(coin, 7);
//
// Actions are always held by std::shared_ptr (make them with std::make_shared): states and composites keep
// the actions they were made from.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace OrbKit::Actions {

class OrbActionState;

enum class OrbActionTag : int32_t { Invalid = -1 };

class OrbAction : public std::enable_shared_from_this<OrbAction> {
public:
    virtual ~OrbAction() = default;
    OrbAction(const OrbAction&) = delete;
    OrbAction& operator=(const OrbAction&) = delete;

    // Caller-chosen number to find or stop this action's running state on a target.
    int32_t Tag = static_cast<int32_t>(OrbActionTag::Invalid);

    // A new running state of this action on target (the base makes none).
    virtual std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target);

protected:
    OrbAction() = default;

    template <typename Self>
    std::shared_ptr<Self> SharedAs() {
        return std::static_pointer_cast<Self>(shared_from_this());
    }
};

using OrbActionPtr = std::shared_ptr<OrbAction>;
using OrbActionStatePtr = std::shared_ptr<OrbActionState>;

}  // namespace OrbKit::Actions
