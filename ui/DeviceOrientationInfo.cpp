/*
 * Turns a per-frame reading of the screen's orientation into events that are raised only on a
 * change between portrait and landscape. Stored() is the shared slot for the watcher: instance()
 * fills it, Awake claims it and OnDestroy empties it.
 */
#include "ui/DeviceOrientationInfo.h"

#include "engine/core/EngineLocal.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace {
engine::Ref<DeviceOrientationInfo>& Stored() {
    return engine::EngineLocal<engine::Ref<DeviceOrientationInfo>>();
}

bool IsLandscape(engine::ScreenOrientation o) {
    return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}
bool IsPortrait(engine::ScreenOrientation o) {
    return o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown;
}
}  // namespace

engine::Ref<DeviceOrientationInfo> DeviceOrientationInfo::instance() {
    if (Stored()) return Stored();
    if (auto found = engine::FindObjectOfType<DeviceOrientationInfo>()) return Stored() = found;
    auto go = engine::GameObject::Create("DeviceOrientationInfo");
    engine::Object::DontDestroyOnLoad(go.get());
    return Stored() = go->AddComponent<DeviceOrientationInfo>();
}

void DeviceOrientationInfo::Awake() {
    Stored() = engine::Ref<DeviceOrientationInfo>(this);
    // Sets the starting state without raising an event, so a listener that needs it must ask
    // isLandscape().
    _isLandscape = IsLandscape(engine::Screen::orientation());
}

void DeviceOrientationInfo::Update() {
    const engine::ScreenOrientation o = engine::Screen::orientation();
    // An unknown reading keeps the last known state.
    if (o == engine::ScreenOrientation::Unknown) return;
    if (_isLandscape && IsPortrait(o)) {
        // The flag changes before the event, so listeners that call isLandscape() see the new
        // state.
        _isLandscape = false;
        orientationChanged.Invoke(false);
    } else if (!_isLandscape && IsLandscape(o)) {
        _isLandscape = true;
        orientationChanged.Invoke(true);
    }
}

void DeviceOrientationInfo::OnDestroy() {
    orientationChanged.Clear();
    // A watcher that no longer holds the slot must not empty it for the one that does.
    if (Stored().get() == this) Stored() = {};
}
