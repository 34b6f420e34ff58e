/*
 * Keeps one process-wide input state and rebuilds it once per frame from queued events. Queue
 * collects events, and a hook on the engine's Input phase runs BeginFrame, which clears last
 * frame's edges, polls the sources, shows the batch to the observers, applies it and steps the two
 * axes. The getters only read the result, so apart from Reset and the engine's reset hook, keys,
 * buttons and touches keep their values between two input steps. Nearly every public call first
 * goes through EnsureInstalled, which ties the step to the current engine.
 */
#include "engine/platform/Input.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Buttons 0 to 6 are tracked; any other number is ignored on input and reads as false.
constexpr int kButtons = 7;
// Axis feel: how fast GetAxis follows the keys and falls back to rest, in units per second.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
// Pointer pixels and scroll units are multiplied by this: a move of 25 pixels in a frame reads as
// 2.5, with no clamping to 1.
constexpr float kMouseAxisScale = 0.1f;

struct Axis {
    float value = 0;
    float raw = 0;
};

struct Source {
    int id;
    std::function<void(int)> poll;
};

struct State {
    Engine* installedOn = nullptr;
    bool resetHooked = false;

    std::array<bool, kKeyCodeCount> keyHeld{}, keyDown{}, keyUp{};
    std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    Vector2 mouse, mouseDelta, scroll;
    std::vector<Touch> touches;
    int mouseFinger = -1;  // the finger that drives mouse button 0
    bool simulateMouse = true;
    // A real mouse (not the one touches simulate) has reported something this run: the pointer stays on
    // the screen between presses.
    bool mouseSeen = false;
    Axis horizontal, vertical;
    Gyroscope gyro;

    // Two buffers, so that an event queued while a batch is being handled lands in queue and waits
    // for the next frame instead of growing the vector being iterated.
    std::vector<InputEvent> queue, applying;
    std::vector<Source> sources;
    // Shared by sources and observers, so an id is never used for both.
    int nextSourceId = 1;
    std::vector<std::pair<int, std::function<void(int, const InputEvent&)>>> observers;
};

State& S() {
    static State s;
    return s;
}

// KeyCode value 0 and anything outside the table give -1, which callers treat as no key.
int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeyCodeCount ? i : -1;
}

bool ValidButton(int b) {
    return b >= 0 && b < kButtons;
}

// The pointer moves even when the button is invalid or already held; only a real change from up to
// down sets the edge.
void Press(State& s, int button, Vector2 p) {
    s.mouse = p;
    if (!ValidButton(button) || s.buttonHeld[button]) return;
    s.buttonHeld[button] = true;
    s.buttonDown[button] = true;
}

// A press and release in the same batch leave held false but both edges true, so a quick tap is
// still seen for one frame.
void Release(State& s, int button, Vector2 p) {
    s.mouse = p;
    if (!ValidButton(button) || !s.buttonHeld[button]) return;
    s.buttonHeld[button] = false;
    s.buttonUp[button] = true;
}

// Finished touches stay in the list until the next frame but are skipped here, so a finger id
// reused within the same frame gets a new entry. The pointer is good only until the vector
// changes.
Touch* FindTouch(State& s, int finger) {
    for (auto& t : s.touches)
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void ApplyTouch(State& s, const InputEvent& e) {
    Touch* t = FindTouch(s, e.fingerId);
    switch (e.kind) {
        case InputEvent::Kind::TouchBegan:
            if (t) return;  // already down: a repeated report
            s.touches.push_back({e.fingerId, e.position, e.position, {}, 0, 1, TouchPhase::Began});
            // Only a finger that lands while no other drives the mouse takes it over. Fingers
            // already down do not inherit it when the driving one lifts.
            if (s.simulateMouse && s.mouseFinger < 0) {
                s.mouseFinger = e.fingerId;
                Press(s, 0, e.position);
            }
            return;
        case InputEvent::Kind::TouchMoved:
            if (!t) return;
            // Deltas add up over the batch: from x 10 to 14 and then 20 gives 4 + 6 = 10 for the
            // frame.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that lands and moves in one frame must still read as Began, or callers would
            // miss its start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.fingerId == s.mouseFinger) s.mouse = e.position;
            return;
        // Apply passes only the four touch kinds, so this branch handles ended and canceled.
        default:
            if (!t) return;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = e.kind == InputEvent::Kind::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.fingerId == s.mouseFinger) {
                s.mouseFinger = -1;
                Release(s, 0, e.position);
            }
            return;
    }
}

// Unlike ClearState, this leaves up edges and Canceled touches visible for the current frame, so
// callers can react to the loss.
void ReleaseEverything(State& s) {
    for (int i = 0; i < kKeyCodeCount; ++i)
        if (s.keyHeld[i]) s.keyHeld[i] = false, s.keyUp[i] = true;
    for (int b = 0; b < kButtons; ++b)
        if (s.buttonHeld[b]) s.buttonHeld[b] = false, s.buttonUp[b] = true;
    for (auto& t : s.touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) t.phase = TouchPhase::Canceled;
    s.mouseFinger = -1;
}

void Apply(State& s, const InputEvent& e) {
    using K = InputEvent::Kind;
    // Touches reach the mouse through Press and Release directly, so they never set this flag.
    if (e.kind == K::PointerMove || e.kind == K::PointerDown || e.kind == K::PointerUp || e.kind == K::Scroll)
        s.mouseSeen = true;
    switch (e.kind) {
        case K::PointerMove:
            s.mouse = e.position;
            break;
        case K::PointerDown:
            Press(s, e.button, e.position);
            break;
        case K::PointerUp:
            Release(s, e.button, e.position);
            break;
        case K::Scroll:
            s.scroll += e.scroll;
            break;
        case K::KeyDown:
            // Auto-repeat sends further downs for a held key; the held check keeps them from
            // raising a second edge.
            if (int i = KeyIndex(e.key); i >= 0 && !s.keyHeld[i]) s.keyHeld[i] = true, s.keyDown[i] = true;
            break;
        case K::KeyUp:
            if (int i = KeyIndex(e.key); i >= 0 && s.keyHeld[i]) s.keyHeld[i] = false, s.keyUp[i] = true;
            break;
        case K::TouchBegan:
        case K::TouchMoved:
        case K::TouchEnded:
        case K::TouchCanceled:
            ApplyTouch(s, e);
            break;
        case K::GyroAttitude:
            s.gyro.Report(e.attitude);
            break;
        case K::ReleaseAll:
            ReleaseEverything(s);
            break;
    }
}

bool Held(const State& s, KeyCode k) {
    int i = KeyIndex(k);
    return i >= 0 && s.keyHeld[i];
}

// With dt = 1/60 the value moves 0.05 a frame, so a held key needs about 20 frames to go from 0 to
// 1.
void StepAxis(Axis& a, float raw, float dt) {
    a.raw = raw;
    if (raw == 0) {
        float fall = kAxisGravity * dt;
        // The last step lands exactly on 0: at 0.03 with a fall of 0.05, subtracting would
        // overshoot to -0.02 and the axis would jitter around rest.
        a.value = std::fabs(a.value) <= fall ? 0.0f : a.value - (a.value > 0 ? fall : -fall);
        return;
    }
    // For example, 0.4 with raw -1 becomes 0 and then -0.05 in the same step.
    if (a.value * raw < 0) a.value = 0;  // reversing: snap through the rest position
    a.value += raw * kAxisSensitivity * dt;
    if (a.value > 1) a.value = 1;
    if (a.value < -1) a.value = -1;
}

void BeginFrame() {
    State& s = S();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.scroll = {};
    // Taken before any event is applied, so the delta below covers the whole batch.
    Vector2 mouseBefore = s.mouse;
    float dt = Time::unscaledDeltaTime();
    // Touches that finished last frame have been readable for that frame and go now, before new
    // events arrive.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Stationary is the starting assumption; a move event later in this step turns it into Moved.
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = dt;
    }

    int frame = Time::frameCount();
    auto sources = s.sources;  // a device may remove itself while polled
    // Polling comes before the swap so that what a source queues is applied in this same frame.
    for (auto& src : sources) src.poll(frame);

    s.applying.swap(s.queue);
    // Observers get the whole batch before any of it is applied, so one that reads Input sees held
    // keys and positions as they were before these events. The list is copied because an observer
    // may remove itself.
    if (!s.observers.empty()) {
        auto observers = s.observers;
        for (const InputEvent& e : s.applying)
            for (auto& [id, observe] : observers) observe(frame, e);
    }
    for (const InputEvent& e : s.applying) Apply(s, e);
    s.applying.clear();

    s.mouseDelta = s.mouse - mouseBefore;
    // Two keys on the same side count once and opposite sides cancel: Right with D gives 1, Right
    // with A gives 0.
    auto raw = [&](KeyCode plus1, KeyCode plus2, KeyCode minus1, KeyCode minus2) {
        float v = 0;
        if (Held(s, plus1) || Held(s, plus2)) v += 1;
        if (Held(s, minus1) || Held(s, minus2)) v -= 1;
        return v;
    };
    // Stepped after the events, so a key pressed this frame already moves the axis.
    StepAxis(s.horizontal, raw(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A), dt);
    StepAxis(s.vertical, raw(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S), dt);
}

// Drops pressed state and pending events without raising edges. Sources, observers, the gyroscope
// and the mouse settings are left alone; the engine reset hook clears those itself.
void ClearState(State& s) {
    s.keyHeld.fill(false), s.keyDown.fill(false), s.keyUp.fill(false);
    s.buttonHeld.fill(false), s.buttonDown.fill(false), s.buttonUp.fill(false);
    s.mouse = s.mouseDelta = s.scroll = {};
    s.touches.clear();
    s.mouseFinger = -1;
    s.horizontal = s.vertical = {};
    s.queue.clear();
}

const State& Read() {
    Input::EnsureInstalled();
    return S();
}

bool Flag(const std::array<bool, kKeyCodeCount>& a, KeyCode k) {
    int i = KeyIndex(k);
    return i >= 0 && a[i];
}

}  // namespace

// The reset hook is registered once per process, the frame step once per engine. Without an engine
// the call returns early, and queued events wait until a later call finds one.
void Input::EnsureInstalled() {
    State& s = S();
    if (!s.resetHooked) {
        s.resetHooked = true;
        // Input belongs to one engine run; the next engine starts with nothing pressed and no devices.
        Engine::AddResetHook([] {
            State& st = S();
            ClearState(st);
            st.sources.clear();
            st.observers.clear();
            st.gyro = Gyroscope();
            st.simulateMouse = true;
            st.mouseSeen = false;
            // A later engine may be allocated at the same address; without this the pointer
            // comparison would take it for the old one and skip adding the frame step.
            st.installedOn = nullptr;
        });
    }
    Engine* e = Engine::currentOrNull();
    if (!e || s.installedOn == e) return;
    s.installedOn = e;
    e->AddFrameHook(FramePhase::Input, [] { BeginFrame(); });
}

bool Input::GetKey(KeyCode key) {
    return Flag(Read().keyHeld, key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Flag(Read().keyDown, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Flag(Read().keyUp, key);
}

bool Input::anyKey() {
    const State& s = Read();
    for (bool b : s.keyHeld)
        if (b) return true;
    for (bool b : s.buttonHeld)
        if (b) return true;
    return false;
}

bool Input::anyKeyDown() {
    const State& s = Read();
    for (bool b : s.keyDown)
        if (b) return true;
    for (bool b : s.buttonDown)
        if (b) return true;
    return false;
}

bool Input::GetMouseButton(int button) {
    // The range check runs first, so a bad index never reaches the array.
    return ValidButton(button) && Read().buttonHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && Read().buttonDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && Read().buttonUp[button];
}
Vector3 Input::mousePosition() {
    return Vector3(Read().mouse);
}
Vector2 Input::mousePositionDelta() {
    return Read().mouseDelta;
}
Vector2 Input::mouseScrollDelta() {
    return Read().scroll;
}

// Counts touches that ended or were canceled this frame too, so check the phase before treating
// one as down.
int Input::touchCount() {
    return static_cast<int>(Read().touches.size());
}
Touch Input::GetTouch(int index) {
    // The default Touch has finger 0 and phase Began, just like a real one, so compare the index
    // with touchCount first.
    const auto& t = Read().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
// A reference to the live list, which the next input step changes; copy it to keep a frame's
// touches.
const std::vector<Touch>& Input::touches() {
    return Read().touches;
}
bool Input::pointerPresent() {
    const State& s = Read();
    return s.mouseSeen || s.mouseFinger >= 0;
}

bool Input::simulateMouseWithTouches() {
    return Read().simulateMouse;
}
// Turning this off affects new touches only: a finger already driving the mouse keeps doing so
// until it lifts.
void Input::SetSimulateMouseWithTouches(bool on) {
    EnsureInstalled();
    S().simulateMouse = on;
}

float Input::GetAxis(std::string_view axis) {
    const State& s = Read();
    if (axis == "Horizontal") return s.horizontal.value;
    if (axis == "Vertical") return s.vertical.value;
    if (axis == "Mouse X") return s.mouseDelta.x * kMouseAxisScale;
    if (axis == "Mouse Y") return s.mouseDelta.y * kMouseAxisScale;
    if (axis == "Mouse ScrollWheel") return s.scroll.y * kMouseAxisScale;
    Log::Error("Input Axis " + std::string(axis) + " is not setup.");
    return 0;
}

float Input::GetAxisRaw(std::string_view axis) {
    const State& s = Read();
    if (axis == "Horizontal") return s.horizontal.raw;
    if (axis == "Vertical") return s.vertical.raw;
    // Mouse axes have no smoothing, so both calls give the same value; unknown names are logged
    // there.
    return GetAxis(axis);
}

// The reference stays usable across engine runs, but the reset hook assigns a fresh gyroscope, so
// it must be enabled again.
Gyroscope& Input::gyro() {
    EnsureInstalled();
    return S().gyro;
}

void Input::Queue(const InputEvent& event) {
    EnsureInstalled();
    S().queue.push_back(event);
}

int Input::AddSource(std::function<void(int frame)> poll) {
    EnsureInstalled();
    State& s = S();
    s.sources.push_back({s.nextSourceId, std::move(poll)});
    return s.nextSourceId++;
}

// An unknown id does nothing. A source removed during polling may still be called once more that
// frame, since the loop runs over a copy.
void Input::RemoveSource(int id) {
    std::erase_if(S().sources, [id](const Source& src) { return src.id == id; });
}

int Input::AddObserver(std::function<void(int frame, const InputEvent& event)> observe) {
    EnsureInstalled();
    State& s = S();
    s.observers.emplace_back(s.nextSourceId, std::move(observe));
    return s.nextSourceId++;
}

void Input::RemoveObserver(int id) {
    std::erase_if(S().observers, [id](const auto& o) { return o.first == id; });
}

// A key physically down during the reset reads as released until its next KeyDown, and its later
// KeyUp raises no edge.
void Input::Reset() {
    EnsureInstalled();
    ClearState(S());
}

}  // namespace engine
