#pragma once
// Test key bindings: each frame the first of the number keys 1 to 5 pressed raises one event — key 1
// keyCode1, keys 2 and 3 keyCode2, key 4 keyCode3, key 5 keyCode4 (keyCode5 has no key). In data files each
// event lists the messages it sends:
//
//   {"type": "KeyBoardControl", "fields": {"keyCode1": [{"ref": "lights", "message": "VIZStartDo"}]}}
//   keys->keyCode2.Add([] { ... });   // from code
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/MessageTarget.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class KeyBoardControl : public engine::Component {
public:
    engine::Event<void()> keyCode1, keyCode2, keyCode3, keyCode4, keyCode5;

    void Awake() override;
    void Update() override;
    // Writes "Testtt" to the log (a message to bind a key to).
    void DebugTest();
    static void Bind(engine::ComponentBinder<KeyBoardControl>& b);

private:
    // The messages data files give each event; added to the events when the component wakes.
    std::vector<engine::MessageTarget> _targets1, _targets2, _targets3, _targets4, _targets5;
};

}  // namespace VIZDemo
