#include "ui/BtnExtension.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void BtnExtension::InitInAwake() {
    _button = GetComponent<engine::Button>();
    // The delegate is bound to this component: a destroyed extension leaves the button's click harmless.
    if (_button) _button->onClick.Add(engine::Delegate<void()>(this, &BtnExtension::OnClick));
}

void BtnExtension::PressedAction() {
    const float now = engine::Time::time();
    if (now > lastPressTime + pressInterval) {
        lastPressTime = now;
        OnPressed();
    }
}

void BtnExtension::Bind(engine::ComponentBinder<BtnExtension>& b) {
    b.Field("_button", &BtnExtension::_button);
    b.Field("pressInterval", &BtnExtension::pressInterval);
    b.Field("lastPressTime", &BtnExtension::lastPressTime);
}
