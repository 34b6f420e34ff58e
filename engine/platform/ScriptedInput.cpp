/*
 * Collects timed input events, from chained builder calls or from a script text, and hands them to
 * Input as their frames come up. The builder calls end in At, which inserts one event in place,
 * while Parse gathers a whole text first and merges it once every line has been accepted. Both
 * fill events_, where entries before next_ have already been queued and the rest wait in frame
 * order; Poll, run through the source registered with Input, moves next_ forward. Time steps,
 * screen sizes and the end frame are only stored here, for the caller to ask for.
 */
#include "engine/platform/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/files/SafeFile.h"
#include "engine/platform/Input.h"

namespace engine {

// A device made at engine frame 100 has baseFrame_ 100, so engine frame 101 is its frame 1. The
// registered callback captures this, so the object has to stay at its address until the source is
// removed.
ScriptedInput::ScriptedInput() : baseFrame_(Time::frameCount()) {
    sourceId_ = Input::AddSource([this](int frame) { Poll(frame); });
}

// Without this the callback would go on calling Poll through a dangling pointer.
ScriptedInput::~ScriptedInput() {
    Input::RemoveSource(sourceId_);
}

ScriptedInput& ScriptedInput::At(int frame, const InputEvent& event) {
    // The search starts at next_ because an insertion among the queued entries would shift one of
    // them back to next_ and send it twice. upper_bound lands after equal frames: with 2, 5, 5, 8
    // pending, a new 5 goes just before the 8. An event for a frame already past lands ahead of
    // the later ones and goes out at the next Poll.
    auto pos = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), frame,
                                [](int f, const Timed& t) { return f < t.frame; });
    events_.insert(pos, {frame, event});
    return *this;
}

ScriptedInput& ScriptedInput::PointerDown(int frame, Vector2 p, int button) {
    return At(frame, InputEvent::PointerDown(p, button));
}
ScriptedInput& ScriptedInput::PointerUp(int frame, Vector2 p, int button) {
    return At(frame, InputEvent::PointerUp(p, button));
}
ScriptedInput& ScriptedInput::PointerMove(int frame, Vector2 p) {
    return At(frame, InputEvent::PointerMove(p));
}
ScriptedInput& ScriptedInput::Click(int frame, Vector2 p) {
    return PointerDown(frame, p).PointerUp(frame + 1, p);
}

std::optional<std::string> ScriptedInput::ReadFile(const std::string& path, std::string& error) {
    return SafeFile::ReadText(path, kMaxScriptBytes, &error);
}

ScriptedInput& ScriptedInput::Drag(int frame, Vector2 from, Vector2 to, int moves) {
    PointerDown(frame, from);
    // At least one move keeps the division below from being by zero; the upper limit bounds how
    // many events one call inserts.
    moves = std::clamp(moves, 1, kMaxDragMoves);
    // Counting from 1 makes the last fraction exactly 1, so the drag ends on the target. From x
    // 100 to 300 in 4 moves at frame 5, the moves are 150, 200, 250 and 300 at frames 6 to 9.
    for (int i = 1; i <= moves; ++i)
        PointerMove(frame + i, Vector2::LerpUnclamped(from, to, float(i) / float(moves)));
    return PointerUp(frame + moves + 1, to);
}

ScriptedInput& ScriptedInput::KeyDown(int frame, KeyCode key) {
    return At(frame, InputEvent::KeyDown(key));
}
ScriptedInput& ScriptedInput::KeyUp(int frame, KeyCode key) {
    return At(frame, InputEvent::KeyUp(key));
}
ScriptedInput& ScriptedInput::Key(int frame, KeyCode key) {
    return KeyDown(frame, key).KeyUp(frame + 1, key);
}

// Only events count: a script holding nothing but dt, screen or end lines gives 0.
int ScriptedInput::lastFrame() const {
    return events_.empty() ? 0 : events_.back().frame;
}
// True for an empty script too, and false again once another event is added, until Poll queues it.
bool ScriptedInput::finished() const {
    return next_ >= events_.size();
}

// Looks up exactly this frame; a time step is not carried over to the frames after it.
std::optional<float> ScriptedInput::frameTime(int frame) const {
    auto it = frameTimes_.find(frame);
    if (it == frameTimes_.end()) return std::nullopt;
    return it->second;
}

// Answers only for the very frame a screen line names, so the caller has to keep the last size it
// got for the frames that follow.
std::optional<std::pair<int, int>> ScriptedInput::screenSize(int frame) const {
    auto it = screenSizes_.find(frame);
    if (it == screenSizes_.end()) return std::nullopt;
    return it->second;
}

// The frame count is that of the current engine frame, hence the 1: right after construction this
// gives 1.
int ScriptedInput::nextFrame() const {
    return Time::frameCount() + 1 - baseFrame_;
}

namespace {
// Shortest text that reads back as the same float.
std::string Exact(float v) {
    char buffer[32];
    // Nine significant digits are enough to tell any two finite floats apart, and %g drops
    // trailing zeros: 0.5 stays 0.5, while 0.1f becomes 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}
std::string Point(Vector2 p) {
    return Exact(p.x) + " " + Exact(p.y);
}
}  // namespace

// Writes the words in the order Parse reads them. A key name may contain spaces, which works
// because it is the last thing on its line.
std::string ScriptedInput::FormatEvent(int frame, const InputEvent& e) {
    using K = InputEvent::Kind;
    std::string head = std::to_string(frame) + " ";
    switch (e.kind) {
        case K::PointerMove:
            return head + "move " + Point(e.position);
        case K::PointerDown:
            return head + "down " + Point(e.position) + " " + std::to_string(e.button);
        case K::PointerUp:
            return head + "up " + Point(e.position) + " " + std::to_string(e.button);
        case K::Scroll:
            return head + "scroll " + Point(e.scroll);
        case K::KeyDown:
            return head + "keydown " + KeyCodeName(e.key);
        case K::KeyUp:
            return head + "keyup " + KeyCodeName(e.key);
        case K::TouchBegan:
            return head + "touch " + std::to_string(e.fingerId) + " began " + Point(e.position);
        case K::TouchMoved:
            return head + "touch " + std::to_string(e.fingerId) + " moved " + Point(e.position);
        case K::TouchEnded:
            return head + "touch " + std::to_string(e.fingerId) + " ended " + Point(e.position);
        case K::TouchCanceled:
            return head + "touch " + std::to_string(e.fingerId) + " canceled " + Point(e.position);
        case K::GyroAttitude: {
            // The text form carries Euler degrees, from which Parse builds the quaternion again.
            Vector3 a = e.attitude.eulerAngles();
            return head + "gyro " + Exact(a.x) + " " + Exact(a.y) + " " + Exact(a.z);
        }
        case K::ReleaseAll:
            return head + "release";
    }
    // Reached only by a kind value outside the cases above; it keeps the function from ending
    // without a return value.
    return head + "release";
}

void ScriptedInput::Poll(int engineFrame) {
    // The comparison below is <= rather than ==, so events whose frame was passed over still go
    // out, in order, at the next call.
    int frame = engineFrame - baseFrame_;
    while (next_ < events_.size() && events_[next_].frame <= frame) Input::Queue(events_[next_++].event);
}

// Works in two phases: the lines fill local containers, and the members change only after the last
// line has passed. An early return therefore leaves the device as it was. On success error is not
// touched.
bool ScriptedInput::Parse(const std::string& text, std::string& error) {
    std::vector<std::pair<int, InputEvent>> parsed;
    std::map<int, float> times;
    std::map<int, std::pair<int, int>> screens;
    int end = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read when it is called.
    // Returning false lets callers report and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "input script line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    const std::string frameRange = "frames count from 1 to " + std::to_string(kMaxFrame);
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, action;
        if (!(words >> frameText)) continue;  // blank
        // Read wide, so that a frame past the int range is reported instead of wrapping.
        char* rest = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // reject a good frame.
        errno = 0;
        const long long wideFrame = std::strtoll(frameText.c_str(), &rest, 10);
        // The first test catches text without digits, the second trailing characters, as in
        // "12abc".
        if (rest == frameText.c_str() || *rest != '\0') return fail("expected a frame number");
        if (errno == ERANGE || wideFrame < 1 || wideFrame > kMaxFrame) return fail(frameRange);
        const int frame = static_cast<int>(wideFrame);
        // Up to kMaxDragMoves + 1 frames after `frame` are named below: no sum here can pass INT_MAX.
        if (parsed.size() > kMaxEvents)
            return fail("more than " + std::to_string(kMaxEvents) + " events in one script");
        if (!(words >> action)) return fail("expected an action after the frame");
        // Stops at the first word that is not a number. Values read before it stay in out, but
        // callers give up on false and never use them.
        auto numbers = [&](int n, float* out) {
            for (int i = 0; i < n; ++i)
                if (!(words >> out[i])) return false;
            return true;
        };
        auto add = [&](int f, const InputEvent& e) { parsed.emplace_back(f, e); };
        float v[5] = {0, 0, 0, 0, 0};
        if (action == "down" || action == "up") {
            if (!numbers(2, v)) return fail("expected x y");
            int button = 0;
            // The button is optional: when the line ends here, the extraction fails and button
            // stays 0.
            words >> button;
            add(frame, action == "down" ? InputEvent::PointerDown({v[0], v[1]}, button)
                                        : InputEvent::PointerUp({v[0], v[1]}, button));
        } else if (action == "move") {
            if (!numbers(2, v)) return fail("expected x y");
            add(frame, InputEvent::PointerMove({v[0], v[1]}));
        } else if (action == "click") {
            if (!numbers(2, v)) return fail("expected x y");
            add(frame, InputEvent::PointerDown({v[0], v[1]}));
            add(frame + 1, InputEvent::PointerUp({v[0], v[1]}));
        } else if (action == "drag") {
            if (!numbers(5, v)) return fail("expected x1 y1 x2 y2 moves");
            // Written as a negated range so that NaN, for which every comparison is false, is
            // refused as well. Passing it also makes the cast to int below well defined.
            if (!(v[4] >= 1 && v[4] <= kMaxDragMoves))
                return fail("a drag takes 1 to " + std::to_string(kMaxDragMoves) + " moves");
            Vector2 a{v[0], v[1]}, b{v[2], v[3]};
            int moves = static_cast<int>(v[4]);
            // Tested before the loop, so an oversized drag is refused before its moves take any
            // memory.
            if (parsed.size() + static_cast<size_t>(moves) > kMaxEvents)
                return fail("more than " + std::to_string(kMaxEvents) + " events in one script");
            add(frame, InputEvent::PointerDown(a));
            for (int i = 1; i <= moves; ++i)
                add(frame + i,
                    InputEvent::PointerMove(Vector2::LerpUnclamped(a, b, float(i) / float(moves))));
            add(frame + moves + 1, InputEvent::PointerUp(b));
        } else if (action == "key" || action == "keydown" || action == "keyup") {
            std::string name, more;
            if (!(words >> name)) return fail("expected a key name");
            while (words >> more) name += " " + more;  // "left shift", "joystick button 0"
            KeyCode k = KeyCodeFromName(name);
            if (k == KeyCode::None) return fail("unknown key '" + name + "'");
            // "key" passes both tests and "keydown" or "keyup" just one: "12 key space" presses at
            // 12 and releases at 13.
            if (action != "keyup") add(frame, InputEvent::KeyDown(k));
            if (action != "keydown") add(action == "key" ? frame + 1 : frame, InputEvent::KeyUp(k));
        } else if (action == "scroll") {
            if (!numbers(2, v)) return fail("expected dx dy");
            add(frame, InputEvent::Scroll({v[0], v[1]}));
        } else if (action == "touch") {
            int finger = 0;
            std::string phase;
            if (!(words >> finger >> phase) || !numbers(2, v)) return fail("expected finger phase x y");
            InputEvent::Kind k;
            if (phase == "began")
                k = InputEvent::Kind::TouchBegan;
            else if (phase == "moved")
                k = InputEvent::Kind::TouchMoved;
            else if (phase == "ended")
                k = InputEvent::Kind::TouchEnded;
            else if (phase == "canceled")
                k = InputEvent::Kind::TouchCanceled;
            else
                return fail("unknown touch phase '" + phase + "'");
            add(frame, InputEvent::Touch(k, finger, {v[0], v[1]}));
        } else if (action == "dt") {
            if (!numbers(1, v) || !(v[0] >= kMinFrameTime && v[0] <= kMaxFrameTime)) {
                char range[96];
                std::snprintf(range, sizeof range, "expected a time step of %g to %g seconds",
                              static_cast<double>(kMinFrameTime), static_cast<double>(kMaxFrameTime));
                return fail(range);
            }
            // A later dt line for the same frame replaces the earlier one; screen lines behave
            // alike.
            times[frame] = v[0];
        } else if (action == "screen") {
            int w = 0, h = 0;
            if (!(words >> w >> h) || w < 1 || h < 1 || w > 8192 || h > 8192)
                return fail("expected a screen width and height, 1..8192 pixels");
            screens[frame] = {w, h};
        } else if (action == "end") {
            // With several end lines the highest frame wins, whatever their order.
            end = std::max(end, frame);
        } else if (action == "release") {
            add(frame, InputEvent::ReleaseAll());
        } else if (action == "gyro") {
            if (!numbers(3, v)) return fail("expected x y z degrees");
            add(frame, InputEvent::Gyro(Quaternion::Euler(v[0], v[1], v[2])));
        } else {
            return fail("unknown action '" + action + "'");
        }
    }
    // Appended, then sorted once (stable: equal frames keep the order added, after the events already
    // there); inserting each one in place would cost time quadratic in a script given in reverse order.
    events_.reserve(events_.size() + parsed.size());
    for (auto& [f, e] : parsed) events_.push_back({f, e});
    // Sorting from next_ leaves the queued entries in place, so next_ stays valid. With 3 and 7
    // pending, a text giving 7 then 1 ends up as 1, 3, old 7, new 7.
    std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                     [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    // Values from this text replace those an earlier Parse stored for the same frame, while the
    // end frame can only grow.
    for (auto& [f, dt] : times) frameTimes_[f] = dt;
    for (auto& [f, size] : screens) screenSizes_[f] = size;
    endFrame_ = std::max(endFrame_, end);
    return true;
}

}  // namespace engine
