#pragma once
// Placed in the start-up scene: creates the game manager and loads the current level, once the build list
// has proved playable (game/levellist/LevelList.h).
#include "engine/core/Component.h"

class InitStarter : public engine::Component {
public:
    void Awake() override;
};
