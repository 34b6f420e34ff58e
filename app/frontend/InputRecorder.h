#pragma once
// Records a session's input in the text form ScriptedInput reads: every event as the input step applies
// it, each frame's time step ("dt") and the screen's size whenever it changes ("screen", first on frame
// 1), so that a headless run fed the recording steps the same frames on the same screen with the same
// input. Frames count from the recorder's creation, as a script's do.
//
//   frontend::InputRecorder recorder;            // before the first frame to record
//   ... run the session (window or headless) ...
//   recorder.Finish();                          // adds "<last frame> end"
//   WriteFile("session.txt", recorder.text());
//
// Front-end state that is not input (focus and pause deliveries, the real-time clock) is not recorded.
#include <string>

namespace frontend {

class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Marks the end of the session (idempotent); nothing is recorded afterwards.
    void Finish();
    const std::string& text() const { return text_; }
    int frames() const { return lastFrame_; }

private:
    std::string text_;
    int baseFrame_ = 0;
    int lastFrame_ = 0;
    int sourceId_ = 0;
    int observerId_ = 0;
    int screenW_ = 0, screenH_ = 0;
    bool finished_ = false;
};

}  // namespace frontend
