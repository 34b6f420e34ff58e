#pragma once
// The press-debounced button base: sits beside a Button, takes its clicks and runs OnPressed at most once per
// pressInterval seconds of game time. The first press counts only once the game clock has passed the
// interval (lastPressTime starts at 0).
//
//   class PlayBtn : public BtnExtension {
//       void OnPressed() override { StartLevel(); }
//   };
//   // scene: {"type": "Button"}, {"type": "PlayBtn", "fields": {"pressInterval": 0.5}}
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class BtnExtension : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    float pressInterval = 0.5f;
    float lastPressTime = 0;

    // The debounce; a subclass may replace it (it is what the click runs).
    virtual void PressedAction();
    virtual void OnPressed() = 0;

    void Awake() override { InitInAwake(); }
    static void Bind(engine::ComponentBinder<BtnExtension>& b);

protected:
    // Finds the button on this object and adds PressedAction to its click; subclasses that replace Awake
    // call it themselves.
    void InitInAwake();

private:
    void OnClick() { PressedAction(); }
};
