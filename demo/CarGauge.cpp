/*
 * Reads the car's state in LateUpdate and rebuilds the label from it; without a car or a label it
 * does nothing.
 */
#include "demo/CarGauge.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentBinder.h"

namespace VIZDemo::Car {

void CarGauge::Start() {
    if (!label) label = GetComponent<engine::Text>();
}

void CarGauge::LateUpdate() {
    if (!car || !label) return;
    // Gears are stored from 0, so 0 shows as "gear 1".
    label->text = "gear " + std::to_string(car->CurrentGear + 1) + "   " +
                  std::to_string(static_cast<int>(std::lround(car->EngineRPM))) + " rpm";
}

void CarGauge::Bind(engine::ComponentBinder<CarGauge>& b) {
    b.Field("car", &CarGauge::car);
    b.Field("label", &CarGauge::label);
}

}  // namespace VIZDemo::Car
