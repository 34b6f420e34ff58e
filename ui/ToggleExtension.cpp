/*
 * Finds the Toggle on the same object and subscribes the subclass's handler; if there is none,
 * nothing is subscribed.
 */
#include "ui/ToggleExtension.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"

void ToggleExtension::InitInAwake() {
    _toggle = GetComponent<engine::Toggle>();
    if (_toggle)
        _toggle->onValueChanged.Add(engine::Delegate<void(bool)>(this, &ToggleExtension::OnToggleTouched));
}

void ToggleExtension::Bind(engine::ComponentBinder<ToggleExtension>& b) {
    b.Field("_toggle", &ToggleExtension::_toggle);
}
