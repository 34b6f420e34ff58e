#pragma once
// Moves and resizes of a UI rectangle: its anchored position (OrbUIAnchorPositionChangeTo) or its size
// (OrbUISizeChangeTo, the rectangle's size delta) from the values it has when the state starts. Neither
// reverses: Reverse writes "not support" to the error log and returns none. On an object without a UI
// rectangle they do nothing.
//
//   OrbActionExtension::RunAction(panel, std::make_shared<OrbUIAnchorPositionChangeTo>(0.3f, Vector2(0,
//   -200)));
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace engine {
class RectTransform;
}

namespace OrbKit::Actions {

class OrbUIAnchorPositionChangeTo : public OrbFiniteTimeAction {
public:
    OrbUIAnchorPositionChangeTo(float duration, engine::Vector2 position)
        : OrbFiniteTimeAction(duration), EndPosition(position) {}
    engine::Vector2 EndPosition;
    engine::Vector2 PositionEnd() const { return EndPosition; }
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbUIAnchorPositionChangeToState : public OrbFiniteTimeActionState {
public:
    OrbUIAnchorPositionChangeToState(std::shared_ptr<OrbUIAnchorPositionChangeTo> action,
                                     const engine::Ref<engine::GameObject>& target);
    engine::Ref<engine::RectTransform> trans;
    engine::Vector2 PositionDelta, EndPosition, StartPosition, PreviousPosition;
    void Update(float t) override;
};

class OrbUISizeChangeTo : public OrbFiniteTimeAction {
public:
    OrbUISizeChangeTo(float duration, engine::Vector2 size) : OrbFiniteTimeAction(duration), Endsize(size) {}
    engine::Vector2 Endsize;
    engine::Vector2 SizeEnd() const { return Endsize; }
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbUISizeChangeToState : public OrbFiniteTimeActionState {
public:
    OrbUISizeChangeToState(std::shared_ptr<OrbUISizeChangeTo> action,
                           const engine::Ref<engine::GameObject>& target);
    engine::Ref<engine::RectTransform> trans;
    engine::Vector2 SizeDelta, EndSize, StartSize, PreviousSize;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
