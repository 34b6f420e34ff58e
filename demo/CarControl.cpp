/*
 * Drives the car once per Update: engine speed is worked out from the front wheels, the gear is
 * chosen from it, and torque and steering go to the wheels. Ready guards each update, so a missing
 * part stops the driving without an error.
 */
#include "demo/CarControl.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace VIZDemo::Car {

void CarControl::Start() {
    if (!rigidbody) return;
    engine::Vector3 c = rigidbody->centerOfMass();
    // Only the height is replaced; a low centre of mass makes the car harder to tip over.
    rigidbody->SetCenterOfMass({c.x, kCenterOfMassY, c.z});
}

bool CarControl::Ready() {
    if (rigidbody && FrontLeftWheel && FrontRightWheel && BackLeftWheel && BackRightWheel &&
        !GearRatio.empty())
        return true;
    // Without its body, its four wheels and at least one gear the car cannot drive; said once.
    if (!_warned)
        engine::Log::Warning("CarControl on '" + name() + "' needs a body, four wheels and gear ratios");
    _warned = true;
    return false;
}

// With ratios 4.31, 2.71, 1.88, 1.41, 1.13, 0.93, limits 1000 and 3000 and a wheel at 1000 rpm,
// engine speed 4310 picks gear 1 (2710). At 2710 the second search starts from the top, rejects
// 930 and picks gear 4 (1130).
int CarControl::ShiftGears(int currentGear, float engineRpm, float frontLeftRpm,
                           const std::vector<float>& gearRatio, float minEngineRpm, float maxEngineRpm) {
    const int n = static_cast<int>(gearRatio.size());
    int gear = currentGear;
    if (engineRpm >= maxEngineRpm) {
        for (int i = 0; i < n; ++i)
            if (frontLeftRpm * gearRatio[i] < maxEngineRpm) {
                gear = i;
                break;
            }
    }
    if (engineRpm <= maxEngineRpm) {
        for (int j = n - 1; j >= 0; --j)
            if (frontLeftRpm * gearRatio[j] > minEngineRpm) {
                gear = j;
                break;
            }
    }
    return gear;
}

void CarControl::Update() {
    if (!Ready()) return;
    // CurrentGear can come from data and is used as an index. Ready has ensured at least one
    // ratio, so the upper bound is not negative.
    CurrentGear = std::clamp(CurrentGear, 0, static_cast<int>(GearRatio.size()) - 1);
    // Drag grows with speed: 25 units per second give 0.1.
    rigidbody->drag = rigidbody->velocity.magnitude() * kDragPerSpeed;
    EngineRPM = (FrontLeftWheel->rpm() + FrontRightWheel->rpm()) / 2 * GearRatio[CurrentGear];
    CurrentGear =
        ShiftGears(CurrentGear, EngineRPM, FrontLeftWheel->rpm(), GearRatio, MinEngineRPM, MaxEngineRPM);
    // Uses the gear just chosen, while EngineRPM above still belongs to the previous one.
    const float torque = EngineTorgue / GearRatio[CurrentGear] * engine::Input::GetAxis("Vertical");
    BackLeftWheel->motorTorque = torque;
    BackRightWheel->motorTorque = torque;
    const float steer = engine::Input::GetAxis("Horizontal") * kMaxSteerAngle;
    FrontLeftWheel->steerAngle = steer;
    FrontRightWheel->steerAngle = steer;
}

void CarControl::Bind(engine::ComponentBinder<CarControl>& b) {
    b.Field("FrontLeftWheel", &CarControl::FrontLeftWheel);
    b.Field("FrontRightWheel", &CarControl::FrontRightWheel);
    b.Field("BackLeftWheel", &CarControl::BackLeftWheel);
    b.Field("BackRightWheel", &CarControl::BackRightWheel);
    b.Field("rigidbody", &CarControl::rigidbody);
    b.Field("GearRatio", &CarControl::GearRatio);
    b.Field("CurrentGear", &CarControl::CurrentGear);
    b.Field("EngineTorgue", &CarControl::EngineTorgue);
    b.Field("MaxEngineRPM", &CarControl::MaxEngineRPM);
    b.Field("MinEngineRPM", &CarControl::MinEngineRPM);
}

}  // namespace VIZDemo::Car
