#pragma once
// Destroys its object once it has lived deathtimer seconds of game time.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class DemoDestroyMe : public engine::Component {
public:
    float timer = 0;
    float deathtimer = 10;

    void Update() override;
    static void Bind(engine::ComponentBinder<DemoDestroyMe>& b);
};

}  // namespace VIZDemo
