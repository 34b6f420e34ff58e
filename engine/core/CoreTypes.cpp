/*
 * Makes the Transform component known to the component registry by name.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"

namespace engine {
void RegisterCoreTypes() {
    ComponentTypes::Register<Transform>("Transform");
}
}  // namespace engine
