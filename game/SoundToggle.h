#pragma once
// A start-screen icon that switches the music or the sound effects on and off (GameSounds' stored
// toggles). Placed beside a Button; `off` (a slash over the icon) shows while its toggle is off and the
// icon dims.
//
//   {"type": "Button"}, {"type": "SoundToggle", "fields": {"music": true, "icon": {"ref": "musicIcon"},
//                                                          "off": {"ref": "musicOff"}}}
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class SoundToggle : public engine::Component {
public:
    bool music = false;  // false: the sound effects
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> off;

    bool isOn() const;
    void Switch();

    void Awake() override;
    void OnEnable() override { Show(); }
    static void Bind(engine::ComponentBinder<SoundToggle>& b);

private:
    void Show();
};
