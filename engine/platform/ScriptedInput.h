#pragma once
// A scripted input device: a list of input events, each applied at a given frame. For tests and for
// recorded demos (crossroads --input-script FILE). Frames count from the device's creation: frame 1 is the
// first frame stepped after it was made. Needs a running engine; the device stops feeding when destroyed.
//
//   ScriptedInput script;
//   script.Click(2, {270, 480});                    // press at frame 2, release at frame 3
//   script.Drag(5, {100, 300}, {300, 300}, 4);      // press at 5, four moves (6..9), release at 10
//   script.Key(12, KeyCode::Space);                 // down at 12, up at 13
//   Step(20);
//
// Text form (one event per line, '#' starts a comment; positions in screen pixels, origin bottom-left):
//   2 click 270 480          5 drag 100 300 300 300 4      12 key space
//   7 down 10 10 [button]    8 up 10 10 [button]           9 move 20 20
//   3 keydown left           4 keyup left                  6 scroll 0 -1
//   1 touch 0 began 100 100  (moved | ended | canceled)    8 gyro 10 20 0   (Euler degrees)
//   4 release                (focus lost: everything held lets go)
// A recording (frontend::InputRecorder) also gives each frame's time step, the screen's size from a frame
// on, and the frame the session ended on:
//   1 dt 0.016666668         1 screen 540 960         240 end
// A runner steps frame n with frameTime(n) on a screen of screenSize(n) when the script has them, and stops
// after endFrame().
// Limits (a script is outside input: a short line must not take the machine's memory or wrap a counter):
// frames 1..kMaxFrame, a drag of 1..kMaxDragMoves moves, at most kMaxEvents events in all, time steps of
// kMinFrameTime..kMaxFrameTime seconds; a line beyond them is an error naming the line and the limit.
// A script file is read whole when it is a regular file of at most kMaxScriptBytes (ReadFile).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace engine {

class ScriptedInput {
public:
    ScriptedInput();
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    static constexpr int kMaxFrame = 1'000'000'000;  // about 190 days at 60 frames a second
    static constexpr int kMaxDragMoves = 100'000;
    static constexpr size_t kMaxEvents = 1'000'000;
    static constexpr size_t kMaxScriptBytes = size_t{64} << 20;
    static constexpr float kMinFrameTime = 1e-4f, kMaxFrameTime = 10.0f;

    // The text of a script file, or nullopt with the reason in error (missing, not a regular file, larger
    // than kMaxScriptBytes).
    static std::optional<std::string> ReadFile(const std::string& path, std::string& error);

    // Frames up to kMaxFrame; a drag's moves are held to 1..kMaxDragMoves.
    ScriptedInput& At(int frame, const InputEvent& event);
    ScriptedInput& PointerDown(int frame, Vector2 p, int button = 0);
    ScriptedInput& PointerUp(int frame, Vector2 p, int button = 0);
    ScriptedInput& PointerMove(int frame, Vector2 p);
    ScriptedInput& Click(int frame, Vector2 p);
    // Press at `frame` at `from`, `moves` evenly spaced moves on the following frames ending at `to`, and
    // the release on the frame after the last move.
    ScriptedInput& Drag(int frame, Vector2 from, Vector2 to, int moves);
    ScriptedInput& KeyDown(int frame, KeyCode key);
    ScriptedInput& KeyUp(int frame, KeyCode key);
    ScriptedInput& Key(int frame, KeyCode key);

    // Adds the events of a script text; false (with a message naming the line) on a bad line, in which
    // case nothing of the text is added.
    bool Parse(const std::string& text, std::string& error);

    // The last frame with an event (0 when empty), and whether every event has been applied.
    int lastFrame() const;
    bool finished() const;

    // The recorded time step of a frame, if the script gives one; the frame the next Step runs (counted
    // like the script's frames); the frame a recording ended on (0: none given).
    std::optional<float> frameTime(int frame) const;
    int nextFrame() const;
    // The screen size (width, height in pixels) a recording sets from this frame on, if any.
    std::optional<std::pair<int, int>> screenSize(int frame) const;
    int endFrame() const { return endFrame_; }

    // One event as a line of the text form (without the line break), read back exactly by Parse.
    static std::string FormatEvent(int frame, const InputEvent& event);

private:
    struct Timed {
        int frame;
        InputEvent event;
    };
    void Poll(int engineFrame);

    std::vector<Timed> events_;  // kept in frame order; equal frames in the order added
    std::map<int, float> frameTimes_;
    std::map<int, std::pair<int, int>> screenSizes_;
    int endFrame_ = 0;
    size_t next_ = 0;
    int baseFrame_ = 0;
    int sourceId_ = 0;
};

}  // namespace engine
