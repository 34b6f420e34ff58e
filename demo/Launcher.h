#pragma once
// For the sample scenes: fires a copy of a stored object (a bullet, a bomb) from its own position and
// rotation when its key is pressed, when the primary pointer button goes down (with fireOnClick) or when
// its Fire message is called, and plays its clip through the sound pool, so that shots overlap.
//
//   {"type": "Launcher", "fields": {"projectile": "prefabs/demo/Bullet", "fireKey": "space",
//                                   "clip": "audio/demo/shot", "fireOnClick": true}}
#include <memory>
#include <string>

#include "demo/StoredObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class Launcher : public engine::Component {
public:
    std::shared_ptr<StoredObject> projectile;
    std::string fireKey = "space";
    bool fireOnClick = false;
    std::shared_ptr<engine::AudioClip> clip;
    float clipTime = 0.25f;  // how long a shot's sound keeps its player
    int players = 4;         // the sound pool's size, when this launcher is the first to use it

    void Start() override;
    void Update() override;
    void Fire();
    static void Bind(engine::ComponentBinder<Launcher>& b);
};

}  // namespace VIZDemo
