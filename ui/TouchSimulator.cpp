/*
 * Turns the mouse button into touch phases for one object with a 2D collider. Update reads the
 * button, tests whether the pointer is over this object and passes phase changes to Handle, which
 * stores phase and point and calls the matching handler. Long presses are timed in Update from the
 * stored Stationary phase. Leaving the object cancels the touch, and nothing more is reported
 * until a new press.
 */
#include "ui/TouchSimulator.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace OrbKit {

namespace {
enum class Button { None, Pressed, Held, Released };
// Compared with a squared length, which saves the square root. A move of 0.001 has the square
// 0.000001, well above this, so it already counts as Moved.
constexpr float kStillDistanceSquared = 9.9999994e-11f;
}  // namespace

void TouchSimulator::RegisterEventHandler(Handler onTouchBegan, Handler onTouchMoved, Handler onTouchEnded,
                                          Handler onLongPressed) {
    _onTouchBegan = std::move(onTouchBegan);
    _onTouchMoved = std::move(onTouchMoved);
    _onTouchEnded = std::move(onTouchEnded);
    _onLongPressed = std::move(onLongPressed);
}

void TouchSimulator::OnEnable() {
    // Only a warning, but the raycast in Update finds objects by their colliders, so without one
    // no touch begins.
    if (!GetComponent<engine::Collider2D>())
        engine::Log::Warning("TouchSimulator:: No collider 2d component.");
}

void TouchSimulator::Update() {
    // Press and release are tested before the plain hold, so the frames in which they happen
    // aren't taken for Held.
    Button button = engine::Input::GetMouseButtonDown(0) ? Button::Pressed
                    : engine::Input::GetMouseButtonUp(0) ? Button::Released
                    : engine::Input::GetMouseButton(0)   ? Button::Held
                                                         : Button::None;
    if (button == Button::Held || button == Button::Released) {
        // After a cancel, the rest of the same press is ignored, even if the pointer comes back;
        // only a new press gets past this.
        if (_phase == TouchPhase::Canceled) return;
    }
    if (button != Button::None) {
        auto camera = engine::Camera::main();
        if (camera) {
            const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
            // A ray of zero length tests just the point under the pointer. If another object's
            // collider is hit, this one handles nothing.
            engine::RaycastHit2D hit =
                engine::Physics2D::Raycast({world.x, world.y}, engine::Vector2::zero(), 0);
            if (hit && hit.collider->gameObject() == gameObject()) {
                const engine::Vector3 local = transform()->InverseTransformPoint(world);
                const engine::Vector2 point{local.x, local.y};
                TouchPhase next = TouchPhase::Ended;
                if (button == Button::Pressed) {
                    next = TouchPhase::Began;
                } else if (button == Button::Held) {
                    next = (point - _lastMousePosition).sqrMagnitude() < kStillDistanceSquared
                               ? TouchPhase::Stationary
                               : TouchPhase::Moved;
                }
                // Repeated phases are dropped except Moved. Stationary therefore arrives once per
                // pause, and the long press timer isn't restarted on each update.
                if (next == TouchPhase::Moved || next != _phase) Handle(next, point);
            }
        }
    }
    if (_phase == TouchPhase::Stationary) {
        // With _longPressMeasure 1, a pointer still since time 5 reports on the first update from
        // 6 on. Clearing the flag limits it to one report per pause; moving disarms it, and coming
        // to rest again starts a new wait.
        if (_beginLongPressed && engine::Time::time() - _longPressTime >= _longPressMeasure &&
            _onLongPressed) {
            Call(_onLongPressed, _lastMousePosition);
            _beginLongPressed = false;
        }
    } else {
        _beginLongPressed = false;
    }
}

void TouchSimulator::Handle(TouchPhase phase, engine::Vector2 point) {
    _phase = phase;
    _lastMousePosition = point;
    switch (phase) {
        case TouchPhase::Began:
            Call(_onTouchBegan, point);
            break;
        case TouchPhase::Moved:
            Call(_onTouchMoved, point);
            break;
        case TouchPhase::Stationary:
            // Calls no handler; it only arms the timer that Update checks.
            _beginLongPressed = true;
            _longPressTime = engine::Time::time();
            break;
        case TouchPhase::Ended:
            Call(_onTouchEnded, point);
            break;
        case TouchPhase::Canceled:
            break;
    }
}

void TouchSimulator::OnMouseExit() {
    // Ends a touch still in progress at its last known point, as the pointer is now outside. A
    // touch that has already ended isn't reported a second time.
    if (_phase != TouchPhase::Ended && _phase != TouchPhase::Canceled) {
        engine::Log::Info("TouchSimulator::OnMouseExit: Force end touching.");
        Call(_onTouchEnded, _lastMousePosition);
    }
    if (_phase != TouchPhase::Canceled) _phase = TouchPhase::Canceled;
}

void TouchSimulator::Bind(engine::ComponentBinder<TouchSimulator>& b) {
    b.Field("_longPressMeasure", &TouchSimulator::_longPressMeasure);
}

}  // namespace OrbKit
