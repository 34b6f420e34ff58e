/*
 * Calls the registration function of each module in turn, so that one call makes their component
 * types known. It goes from the engine's own modules through shared services and user interface to
 * the game, and ends with the samples, the gallery and the timeline's drawing targets.
 */
#include "app/crossroads/Modules.h"

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "app/crossroads/DrawTargets.h"
#include "app/crossroads/GalleryComponents.h"
#include "app/crossroads/SampleComponents.h"
#include "demo/DemoTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/controls/ControlsTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/shop/ShopTypes.h"
#include "l10n/L10nTypes.h"
#include "navigation/NavigationTypes.h"
#include "notify/NotifyTypes.h"
#include "orbkit/actions/OrbActionsTypes.h"
#include "orbkit/services/TrackerTypes.h"
#include "pools/PoolsTypes.h"
#include "ui/UIKitTypes.h"

namespace crossroads {

// main calls this after constructing the engine and before asking for the first scene, because
// scene files name types that must be registered by then. A new module needs its include above and
// its call here.
void RegisterAllTypes() {
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    engine::RegisterControlsTypes();
    engine::RegisterAudioTypes();
    engine::RegisterParticleTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterTimelineTypes();
    OrbKit::Actions::RegisterTypes();
    OrbKit::RegisterTrackerTypes();
    l10n::RegisterTypes();
    notify::RegisterTypes();
    pools::RegisterTypes();
    navigation::RegisterTypes();
    VIZDemo::RegisterTypes();
    ui::RegisterTypes();
    analytics::RegisterTypes();
    ads::RegisterTypes();
    game::RegisterTypes();
    shop::RegisterTypes();
    RegisterSampleTypes();
    RegisterGalleryTypes();
    RegisterDrawTargets();  // timeline colour and text tracks on sprites, meshes, texts and widgets
}

}  // namespace crossroads
