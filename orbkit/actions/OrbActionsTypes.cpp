/*
 * Ties the name "ActionsDemo" to its component class in the engine's type registry.
 */
#include "orbkit/actions/OrbActionsTypes.h"

#include "engine/core/ComponentBinder.h"
#include "orbkit/actions/ActionsDemo.h"

namespace OrbKit::Actions {

void RegisterTypes() {
    engine::ComponentTypes::Register<ActionsDemo>("ActionsDemo");
}

}  // namespace OrbKit::Actions
