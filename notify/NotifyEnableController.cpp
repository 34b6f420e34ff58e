/*
 * Show and Hide each start a routine that waits out its delay and then switches the whole object
 * list.
 */
#include "notify/NotifyEnableController.h"

#include "engine/core/ComponentBinder.h"

namespace NotifyManagerNS {

void NotifyEnableController::Show() {
    StartRoutine(SetObjectsActiveAfter(showDelay, true));
}

void NotifyEnableController::Hide() {
    StartRoutine(SetObjectsActiveAfter(hideDelay, false));
}

engine::Routine NotifyEnableController::SetObjectsActiveAfter(float delay, bool isOn) {
    // The delay and isOn are fixed when the routine starts, but activeObjects is read after the
    // wait. A show with delay 2 and a hide with 0.5 posted together end with the objects on.
    co_await engine::WaitForSeconds(delay);
    SetObjectsActive(isOn);
}

void NotifyEnableController::SetObjectsActive(bool isOn) {
    IsOn = isOn;
    for (const auto& obj : activeObjects)
        if (obj) obj->SetActive(isOn);
}

void NotifyEnableController::Bind(engine::ComponentBinder<NotifyEnableController>& b) {
    b.Base<NotifyActiveController>();
    b.Field("activeObjects", &NotifyEnableController::activeObjects);
    b.Field("hideDelay", &NotifyEnableController::hideDelay);
    b.Field("showDelay", &NotifyEnableController::showDelay);
}

}  // namespace NotifyManagerNS
