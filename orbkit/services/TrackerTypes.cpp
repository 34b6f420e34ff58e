/*
 * Ties the OrbTracker class to the name scene files use for it.
 */
#include "orbkit/services/TrackerTypes.h"

#include "engine/core/ComponentBinder.h"
#include "orbkit/services/OrbTracker.h"

namespace OrbKit {

void RegisterTrackerTypes() {
    engine::ComponentTypes::Register<OrbTracker>("OrbTracker");
}

}  // namespace OrbKit
