#pragma once
// Turns the object by Euler angles (degrees) from the local rotation it has when the state starts.
//
//   auto spin = std::make_shared<OrbRotateBy>(1.0f, 0.0f, 0.0f, 360.0f);
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbRotateBy : public OrbFiniteTimeAction {
public:
    OrbRotateBy(float duration, float angleX, float angleY, float angleZ)
        : OrbFiniteTimeAction(duration), AngleX(angleX), AngleY(angleY), AngleZ(angleZ) {}
    // The same angle about all three axes.
    OrbRotateBy(float duration, float angle) : OrbRotateBy(duration, angle, angle, angle) {}

    float AngleX, AngleY, AngleZ;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbRotateByState : public OrbFiniteTimeActionState {
public:
    OrbRotateByState(std::shared_ptr<OrbRotateBy> action, const engine::Ref<engine::GameObject>& target);

    float AngleX, AngleY, AngleZ;
    float StartAngleX = 0, StartAngleY = 0, StartAngleZ = 0;

    void Update(float t) override;
};

}  // namespace OrbKit::Actions
