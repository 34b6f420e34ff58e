/*
 * Turns presses on world objects into calls. OnMouseDown works out the world point and, when no UI
 * widget lies under the pointer, hands it to the subclass's OnTouched. TouchEventsContorller drops
 * the point and raises its event, then its messages; BlockTouchController passes the point to its
 * receivers. That list is filled in Awake, so later additions to reciverObjects are not picked up.
 */
#include "ui/BeTouchContoller.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

void BeTouchContoller::OnMouseDown() {
    auto camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const engine::Vector3 world = camera->ScreenToWorldPoint(pointer);
    // The object itself is what the press found; any UI widget over it takes the press instead.
    if (!engine::EventSystem::current()->RaycastAll({pointer.x, pointer.y}).empty()) return;
    OnTouched(world);
}

void BeTouchContoller::Bind(engine::ComponentBinder<BeTouchContoller>&) {}

void TouchEventsContorller::OnTouched(engine::Vector3) {
    actions.Invoke();
    for (const auto& m : actionsMessages) m.Send();
}

void TouchEventsContorller::Bind(engine::ComponentBinder<TouchEventsContorller>& b) {
    b.Base<BeTouchContoller>();
    b.Field("actionsMessages", &TouchEventsContorller::actionsMessages);
}

void BlockTouchController::Awake() {
    for (const auto& c : reciverObjects) {
        if (!c) continue;
        if (dynamic_cast<ITouchReciver*>(c.get())) {
            // A component listed twice is kept once, so it hears each press once.
            if (std::find(recivers.begin(), recivers.end(), c) == recivers.end()) recivers.push_back(c);
        } else {
            engine::Log::Error(c->gameObject()->name() + " don't have reciver interface");
        }
    }
}

void BlockTouchController::OnTouched(engine::Vector3 pos) {
    // Iterates over a copy, since a receiver may change recivers while it handles the touch, which
    // would invalidate the loop's iterators.
    const auto targets = recivers;
    for (const auto& c : targets)
        if (auto* r = dynamic_cast<ITouchReciver*>(c.get())) r->BeTouched(pos);
}

void BlockTouchController::Bind(engine::ComponentBinder<BlockTouchController>& b) {
    b.Base<BeTouchContoller>();
    b.Field("reciverObjects", &BlockTouchController::reciverObjects);
}
