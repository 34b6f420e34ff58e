#pragma once
// For the car scene: shows a car's gear and engine speed on a text widget, every frame.
//
//   {"type": "CarGauge", "fields": {"car": {"ref": "car", "component": "CarControl"}}}   // on a Text
#include "demo/CarControl.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo::Car {

class CarGauge : public engine::Component {
public:
    engine::Ref<CarControl> car;
    engine::Ref<engine::Text> label;  // its own Text when not set

    void Start() override;
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<CarGauge>& b);
};

}  // namespace VIZDemo::Car
