/*
 * Keeps the component subscribed to its two event names from Start to OnDestroy and routes each
 * notification to the subclass's Show or Hide. Init runs first because it may still set the names.
 * OnDestroy unsubscribes by the names' current values, so they must not change in between.
 */
#include "notify/NotifyActiveController.h"

#include "engine/core/ComponentBinder.h"
#include "notify/NotifyManager.h"

namespace NotifyManagerNS {

void NotifyActiveController::Start() {
    Init();
    // An empty name leaves that side without a subscription.
    if (!activeEventName.empty()) NotifyManager::AddListener(activeEventName, this);
    if (!inactiveEventName.empty()) NotifyManager::AddListener(inactiveEventName, this);
}

void NotifyActiveController::OnDestroy() {
    if (!activeEventName.empty()) NotifyManager::RemoveListener(activeEventName, this);
    if (!inactiveEventName.empty()) NotifyManager::RemoveListener(inactiveEventName, this);
}

void NotifyActiveController::OnNotifying(const std::string& eventName, const NotifyArgs& /*data*/) {
    if (eventName == activeEventName)
        Show();
    else if (eventName == inactiveEventName)
        Hide();
}

void NotifyActiveController::Bind(engine::ComponentBinder<NotifyActiveController>& b) {
    b.Field("IsOn", &NotifyActiveController::IsOn);
    b.Field("activeEventName", &NotifyActiveController::activeEventName);
    b.Field("inactiveEventName", &NotifyActiveController::inactiveEventName);
}

}  // namespace NotifyManagerNS
