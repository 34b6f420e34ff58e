#pragma once
// The game's two ready-made tracker events, placed beside the tracker in the manager's template: "install"
// once per installation (remembered in the stored key "tracker_install") and "device_info" at every start.
#include "engine/core/Component.h"

class GameTracking : public engine::Component {
public:
    static constexpr const char* INSTALL_TRACKED = "tracker_install";

    void Start() override;
};
