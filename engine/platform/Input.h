#pragma once
// The frame's input state: pointer buttons and position, touches, keys, the two movement axes and the
// gyroscope. The state changes only at frame step 2 (an Input hook that runs before the UI event system's):
// a key pressed between two frames reads as "down" for exactly the next frame, as "held" until it is
// released, and as "up" for the frame after its release. Fed by a front-end through Queue(), or by a test
// through ScriptedInput.
//
//   if (Input::GetMouseButtonDown(0)) Aim(Input::mousePosition());
//   if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::JoystickButton0)) Jump();
//   float steer = Input::GetAxis("Horizontal");           // arrows or A/D, smoothed; -1..1
//   for (const Touch& t : Input::touches()) if (t.phase == TouchPhase::Began) ...
//   Input::gyro().SetEnabled(true);  Quaternion q = Input::gyro().attitude();
//
// Pointer positions are in screen pixels with the origin at the bottom-left corner (y grows upwards).
// With simulateMouseWithTouches (on by default) the first finger also drives mouse button 0.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;    // where the finger came down
    Vector2 deltaPosition;  // moved since the previous frame
    float deltaTime = 0;    // seconds since the previous change
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// The device's rotation sensor. Reads as identity while disabled.
class Gyroscope {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    Quaternion attitude() const { return enabled_ ? attitude_ : Quaternion::identity(); }
    Vector3 rotationRate() const { return enabled_ ? rotationRate_ : Vector3::zero(); }
    Vector3 gravity() const { return {0, -1, 0}; }
    float updateInterval = 1.0f / 60.0f;
    // What the sensor reports (the input step applies queued gyroscope events through this).
    void Report(Quaternion attitude) { attitude_ = attitude; }

private:
    bool enabled_ = false;
    Quaternion attitude_;
    Vector3 rotationRate_;
};

class Input {
public:
    // Keys (held / pressed this frame / released this frame). Names as KeyCodeFromName reads them.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(std::string_view name) { return GetKey(KeyCodeFromName(name)); }
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyCodeFromName(name)); }
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyCodeFromName(name)); }
    static bool anyKey();      // any key or pointer button held
    static bool anyKeyDown();  // any key or pointer button pressed this frame

    // Pointer buttons 0 (primary), 1 (secondary), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();       // z is 0
    static Vector2 mousePositionDelta();  // moved since the previous frame
    static Vector2 mouseScrollDelta();
    static bool mousePresent() { return true; }
    // Whether the pointer is somewhere on the screen: a real mouse has reported anything this run, or a
    // finger drives the pointer now (simulateMouseWithTouches). A touch screen between touches has none;
    // the frame a finger lifts reads false here and up in GetMouseButtonUp(0).
    static bool pointerPresent();

    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch for an index out of range
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return true; }
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    // "Horizontal" (left/right arrows, A/D), "Vertical" (up/down arrows, W/S): GetAxis moves towards the
    // keys' direction at 3 units per second and back to 0 at 3 per second, snapping through 0 when the
    // direction reverses; GetAxisRaw is -1, 0 or 1. "Mouse X"/"Mouse Y" (pointer movement / 10) and
    // "Mouse ScrollWheel" too. An unknown axis writes one log line and reads 0.
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    static Gyroscope& gyro();

    // ---- feeding ----
    // Applied at the start of the next frame, in order.
    static void Queue(const InputEvent& event);
    // A device polled at the start of every frame's input step with the frame number (Time::frameCount);
    // it queues what happens in that frame. Returns an id for RemoveSource.
    static int AddSource(std::function<void(int frame)> poll);
    static void RemoveSource(int id);
    // Told of every event as the input step applies it, with the frame number (recorders). Returns an id
    // for RemoveObserver.
    static int AddObserver(std::function<void(int frame, const InputEvent& event)> observe);
    static void RemoveObserver(int id);
    // Makes sure the running engine has the input step among its Input hooks (every call above does this).
    static void EnsureInstalled();
    // Lets go of everything at once (no "up" events) and clears the queue.
    static void Reset();
};

}  // namespace engine
