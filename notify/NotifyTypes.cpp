/*
 * Enters the notify components and OrbKit's ModelBinder in the component registry under the names
 * that scene data uses.
 */
#include "notify/NotifyTypes.h"

#include "engine/core/ComponentBinder.h"
#include "notify/ModelBinder.h"
#include "notify/NotifyActiveController.h"
#include "notify/NotifyEnableController.h"
#include "notify/NotifySwitchController.h"

namespace notify {

void RegisterTypes() {
    using namespace NotifyManagerNS;
    // Bases first: a subclass's Bind looks its base up.
    engine::ComponentTypes::Register<NotifyActiveController>("NotifyActiveController");
    engine::ComponentTypes::Register<NotifyEnableController>("NotifyEnableController");
    // This class is abstract (SetEvents is pure), so the entry serves subclasses that name it as
    // their base.
    engine::ComponentTypes::Register<NotifySwitchController>("NotifySwitchController");
    engine::ComponentTypes::Register<OrbKit::ModelBinder>("ModelBinder");
}

}  // namespace notify
