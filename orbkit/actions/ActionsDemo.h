#pragma once
// A showcase of the action engine for assets/scenes/ActionsDemo.scene: on Start it runs endless sequences,
// eases, fades, a tint, a blink, hops and a breathing pulse on the objects its fields name. Two seconds in
// (frame 122 of `crossroads --scene scenes/ActionsDemo`) every effect is caught part way.
//
//   {"type": "ActionsDemo", "fields": {"slider": {"ref": "slider"}, "easeRow": [{"ref": "e0"}, ...], ...}}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit::Actions {

class ActionsDemo : public engine::Component {
public:
    engine::Ref<engine::GameObject> slider;   // back and forth: back-out there, bounce-out home
    engine::Ref<engine::GameObject> spinner;  // a turn every 2 s
    engine::Ref<engine::GameObject> fader;    // fades out and in
    engine::Ref<engine::GameObject> pulse;    // breathes (effect preset)
    engine::Ref<engine::GameObject> jumper;   // two hops, back and forth
    engine::Ref<engine::GameObject> blinker;  // blinks, then rests
    engine::Ref<engine::GameObject> tinter;   // material tint between two colours
    // One curve per entry: sine, back, bounce, elastic and exponential in-outs, and so on in that order.
    std::vector<engine::Ref<engine::GameObject>> easeRow;
    float easeDistance = 4.0f;

    void Start() override;

    static void Bind(engine::ComponentBinder<ActionsDemo>& b);
};

}  // namespace OrbKit::Actions
