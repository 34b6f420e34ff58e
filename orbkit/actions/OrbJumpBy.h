#pragma once
// Hops: a straight move by (OrbJumpBy) or to (OrbJumpTo) a position, lifted along local y by a parabola that
// rises to Height in the middle of each of the Jumps hops. Relative: movement applied by others meanwhile is
// kept. Reverse: a relative jump by -Position (for OrbJumpTo, minus the end position).
//
//   OrbActionExtension::RunAction(frog, std::make_shared<OrbJumpTo>(1.0f, Vector3(4, 0, 0), 3.0f, 2));
#include <cstdint>

#include "engine/math/Vector3.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbJumpBy : public OrbFiniteTimeAction {
public:
    OrbJumpBy(float duration, engine::Vector3 position, float height, uint32_t jumps)
        : OrbFiniteTimeAction(duration), Jumps(jumps), Height(height), Position(position) {}

    uint32_t Jumps;
    float Height;
    engine::Vector3 Position;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbJumpByState : public OrbFiniteTimeActionState {
public:
    OrbJumpByState(std::shared_ptr<OrbJumpBy> action, const engine::Ref<engine::GameObject>& target);

    engine::Vector3 Delta;
    float Height;
    uint32_t Jumps;
    engine::Vector3 StartPosition;
    engine::Vector3 P;  // the position written last

    void Update(float t) override;
};

class OrbJumpTo : public OrbJumpBy {
public:
    OrbJumpTo(float duration, engine::Vector3 position, float height, uint32_t jumps)
        : OrbJumpBy(duration, position, height, jumps) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbJumpToState : public OrbJumpByState {
public:
    OrbJumpToState(std::shared_ptr<OrbJumpTo> action, const engine::Ref<engine::GameObject>& target);
};

}  // namespace OrbKit::Actions
