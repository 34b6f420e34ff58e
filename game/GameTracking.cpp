/*
 * Reports the install until the stored flag reads 1; with no tracker it returns before touching
 * the flag, so a later start can still report it.
 */
#include "game/GameTracking.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "orbkit/services/OrbTracker.h"

void GameTracking::Start() {
    auto tracker = OrbKit::OrbTracker::Instance();
    if (!tracker) {
        engine::Log::Warning("GameTracking: no tracker");
        return;
    }
    if (engine::Settings::GetInt(INSTALL_TRACKED, 0) != 1) {
        tracker->TrackInstall();
        engine::Settings::SetInt(INSTALL_TRACKED, 1);
    }
    tracker->TrackDeviceInfo();
}
