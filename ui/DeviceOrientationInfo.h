#pragma once
// Watches the screen's orientation and raises orientationChanged(true) when it turns to landscape,
// orientationChanged(false) when it turns back to portrait. One watcher serves the process: instance()
// finds or makes it (on an object "DeviceOrientationInfo" that survives scene loads).
//
//   DeviceOrientationInfo::instance()->orientationChanged.Add([](bool landscape) { Relayout(landscape); });
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class DeviceOrientationInfo : public engine::Component {
public:
    bool _isLandscape = false;
    engine::Event<void(bool)> orientationChanged;

    static engine::Ref<DeviceOrientationInfo> instance();
    bool isLandscape() const { return _isLandscape; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
