/*
 * Routes number keys to events, and events to the messages listed in data. Binding fills the
 * target lists, Awake turns them into event handlers, and Update invokes the events.
 */
#include "demo/KeyBoardControl.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace VIZDemo {

namespace {
void AddTargets(engine::Event<void()>& event, const std::vector<engine::MessageTarget>& targets) {
    // The lambda copies its target, so the handler doesn't depend on the list it came from.
    for (const auto& t : targets) event.Add([t] { t.Send(); });
}
}  // namespace

// Runs once over the lists, so targets have to be bound before this; later changes to a list don't
// reach the events.
void KeyBoardControl::Awake() {
    AddTargets(keyCode1, _targets1);
    AddTargets(keyCode2, _targets2);
    AddTargets(keyCode3, _targets3);
    AddTargets(keyCode4, _targets4);
    AddTargets(keyCode5, _targets5);
}

void KeyBoardControl::Update() {
    using engine::Input;
    using engine::KeyCode;
    // With keys 1 and 4 pressed in the same frame, only keyCode1 is raised.
    if (Input::GetKeyDown(KeyCode::Alpha1))
        keyCode1.Invoke();
    else if (Input::GetKeyDown(KeyCode::Alpha2) || Input::GetKeyDown(KeyCode::Alpha3))
        keyCode2.Invoke();
    else if (Input::GetKeyDown(KeyCode::Alpha4))
        keyCode3.Invoke();
    else if (Input::GetKeyDown(KeyCode::Alpha5))
        keyCode4.Invoke();
}

void KeyBoardControl::DebugTest() {
    engine::Log::Info("Testtt");
}

void KeyBoardControl::Bind(engine::ComponentBinder<KeyBoardControl>& b) {
    b.Field("keyCode1", &KeyBoardControl::_targets1);
    b.Field("keyCode2", &KeyBoardControl::_targets2);
    b.Field("keyCode3", &KeyBoardControl::_targets3);
    b.Field("keyCode4", &KeyBoardControl::_targets4);
    b.Field("keyCode5", &KeyBoardControl::_targets5);
    b.Message("DebugTest", &KeyBoardControl::DebugTest);
}

}  // namespace VIZDemo
