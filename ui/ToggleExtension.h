#pragma once
// The base of toggle behaviours: when created it routes its object's Toggle changes to OnToggleTouched.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class ToggleExtension : public engine::Component {
public:
    engine::Ref<engine::Toggle> _toggle;

    virtual void OnToggleTouched(bool b) = 0;

    void Awake() override { InitInAwake(); }
    static void Bind(engine::ComponentBinder<ToggleExtension>& b);

protected:
    void InitInAwake();
};
