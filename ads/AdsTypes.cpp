/*
 * Ties the type name texts used in scene and template files to the ad component classes; each text
 * equals its class name.
 */
#include "ads/AdsTypes.h"

#include "ads/AdsMgr.h"
#include "ads/DeveloperOverlay.h"
#include "ads/MaxAdsMgr.h"
#include "engine/core/ComponentBinder.h"

namespace ads {

void RegisterTypes() {
    engine::ComponentTypes::Register<AdsMgr>("AdsMgr");
    engine::ComponentTypes::Register<MaxAdsMgr>("MaxAdsMgr");
    engine::ComponentTypes::Register<DeveloperOverlay>("DeveloperOverlay");
}

}  // namespace ads
