#pragma once
// One raw input happening, as a front-end (the window, a scripted device in a test) reports it. Input
// applies the queued events at the start of the next frame (frame step 2), in the order they came.
//
//   Input::Queue(InputEvent::PointerDown({120, 300}));     // screen pixels, origin bottom-left
//   Input::Queue(InputEvent::KeyDown(KeyCode::Space));
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/platform/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        PointerMove,
        PointerDown,
        PointerUp,
        Scroll,
        KeyDown,
        KeyUp,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCanceled,
        GyroAttitude,
        ReleaseAll,  // focus lost: every held key, button and touch lets go
    };

    Kind kind = Kind::PointerMove;
    Vector2 position;  // screen pixels, origin at the bottom-left corner, y up
    int button = 0;    // pointer button: 0 primary, 1 secondary, 2 middle
    KeyCode key = KeyCode::None;
    int fingerId = 0;
    Vector2 scroll;
    Quaternion attitude;

    static InputEvent PointerMove(Vector2 p) { return Make(Kind::PointerMove, p); }
    static InputEvent PointerDown(Vector2 p, int button = 0) { return Make(Kind::PointerDown, p, button); }
    static InputEvent PointerUp(Vector2 p, int button = 0) { return Make(Kind::PointerUp, p, button); }
    static InputEvent Scroll(Vector2 delta) {
        InputEvent e = Make(Kind::Scroll, {});
        e.scroll = delta;
        return e;
    }
    static InputEvent KeyDown(KeyCode k) {
        InputEvent e = Make(Kind::KeyDown, {});
        e.key = k;
        return e;
    }
    static InputEvent KeyUp(KeyCode k) {
        InputEvent e = Make(Kind::KeyUp, {});
        e.key = k;
        return e;
    }
    static InputEvent Touch(Kind phase, int finger, Vector2 p) {
        InputEvent e = Make(phase, p);
        e.fingerId = finger;
        return e;
    }
    static InputEvent Gyro(Quaternion q) {
        InputEvent e = Make(Kind::GyroAttitude, {});
        e.attitude = q;
        return e;
    }
    static InputEvent ReleaseAll() { return Make(Kind::ReleaseAll, {}); }

private:
    static InputEvent Make(Kind k, Vector2 p, int button = 0) {
        InputEvent e;
        e.kind = k;
        e.position = p;
        e.button = button;
        return e;
    }
};

}  // namespace engine
