#pragma once
// Touch phases for an object with a 2D collider, made from the pointer (the mouse, or the first finger):
// began when a press lands on the object, moved / stationary while it is held, ended when it is released
// on the object (or forced when the pointer leaves the collider), and a long press once the pointer has
// rested for _longPressMeasure seconds. Points are in the object's local space.
//
//   sim->RegisterEventHandler([](Vector2 p) { Grab(p); }, [](Vector2 p) { Drag(p); },
//                             [](Vector2 p) { Drop(p); }, [](Vector2 p) { Menu(p); });
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/PhysicsCallbacks.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

class TouchSimulator : public engine::Component, public engine::MouseCallbacks {
public:
    using Handler = std::function<void(engine::Vector2)>;

    float _longPressTime = 0;
    float _longPressMeasure = 0.6f;
    Handler _onTouchBegan, _onTouchMoved, _onTouchEnded, _onLongPressed;
    bool _beginLongPressed = false;
    TouchPhase _phase = TouchPhase::Canceled;
    engine::Vector2 _lastMousePosition;

    TouchPhase phase() const { return _phase; }
    void RegisterEventHandler(Handler onTouchBegan, Handler onTouchMoved, Handler onTouchEnded,
                              Handler onLongPressed);
    void CancelTouch() { _phase = TouchPhase::Canceled; }

    void OnEnable() override;
    void OnDisable() override { CancelTouch(); }
    void Update() override;
    void OnMouseExit() override;
    static void Bind(engine::ComponentBinder<TouchSimulator>& b);

private:
    void Handle(TouchPhase phase, engine::Vector2 point);
    static void Call(const Handler& h, engine::Vector2 p) {
        if (Handler call = h) call(p);
    }
};

}  // namespace OrbKit
