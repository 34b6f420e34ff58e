#pragma once
// The base of slider behaviours: routes the slider's value changes to OnDraged and offers StartSetValue,
// which calls SetWhenDragStop once, 0.1 s after the value stopped changing (call it from OnDraged).
//
//   class VolumeSlider : public SliderExtension {
//       void Start() override { InitInStart(); }
//       void OnDraged(float f) override { Preview(f); StartSetValue(f); }
//       void SetWhenDragStop(float f) override { Save(f); }
//   };
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class SliderExtension : public engine::Component {
public:
    engine::Ref<engine::Slider> _slider;
    engine::RoutineHandle _delaySeter;

    virtual void SetWhenDragStop(float /*f*/) {}
    virtual void OnDraged(float f) = 0;

    void InitInStart();
    void StartSetValue(float f);
    static void Bind(engine::ComponentBinder<SliderExtension>& b);

private:
    engine::Routine SetLater(float f);
};
