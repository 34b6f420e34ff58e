#pragma once
// A simple four-wheel car on wheel colliders with automatic gears: the "Vertical" axis drives the back
// wheels through the current gear, the "Horizontal" axis steers the front wheels up to 20 degrees, and the
// gear follows the engine speed (the front wheels' rpm through the gear ratio).
//
//   {"type": "CarControl", "fields": {"FrontLeftWheel": {"ref": "fl"}, ..., "rigidbody": {"ref": "car"},
//                                     "GearRatio": [4.31, 2.71, 1.88, 1.41, 1.13, 0.93]}}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo::Car {

class CarControl : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> FrontLeftWheel, FrontRightWheel, BackLeftWheel, BackRightWheel;
    engine::Ref<engine::Rigidbody> rigidbody;
    std::vector<float> GearRatio;
    int CurrentGear = 0;
    float EngineTorgue = 600;
    float MaxEngineRPM = 3000;
    float MinEngineRPM = 1000;
    float EngineRPM = 0;

    static constexpr float kCenterOfMassY = -1.5f;
    static constexpr float kDragPerSpeed = 1.0f / 250;
    static constexpr float kMaxSteerAngle = 20;

    void Start() override;
    void Update() override;
    static void Bind(engine::ComponentBinder<CarControl>& b);

    // The gear for an engine speed: above the maximum, the first gear that brings the front-left wheel's
    // rpm under it; then, at or below the maximum, the highest gear that keeps it above the minimum.
    // The current gear when none fits.
    static int ShiftGears(int currentGear, float engineRpm, float frontLeftRpm,
                          const std::vector<float>& gearRatio, float minEngineRpm, float maxEngineRpm);

private:
    bool Ready();
    bool _warned = false;
};

}  // namespace VIZDemo::Car
