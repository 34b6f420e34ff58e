/*
 * Makes four analytics component classes known to the engine by name text; a text changed here
 * must change in the scene and template files that use it.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/AdjustLiveOn.h"
#include "analytics/AnalyzeMgr.h"
#include "analytics/ExceptionLogger.h"
#include "analytics/FBinit.h"
#include "engine/core/ComponentBinder.h"

namespace analytics {

void RegisterTypes() {
    engine::ComponentTypes::Register<AnalyzeMgr>("AnalyzeMgr");
    engine::ComponentTypes::Register<AdjustLiveOn>("AdjustLiveOn");
    engine::ComponentTypes::Register<FBinit>("FBinit");
    engine::ComponentTypes::Register<ExceptionLogger>("ExceptionLogger");
}

}  // namespace analytics
