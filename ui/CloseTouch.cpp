/*
 * Answers a mouse release by invoking closeEvent first, then sending the configured messages in
 * list order.
 */
#include "ui/CloseTouch.h"

#include "engine/core/ComponentBinder.h"

void CloseTouch::OnMouseUp() {
    closeEvent.Invoke();
    for (const auto& m : closeEventMessages) m.Send();
}

void CloseTouch::Bind(engine::ComponentBinder<CloseTouch>& b) {
    b.Field("closeEventMessages", &CloseTouch::closeEventMessages);
}
