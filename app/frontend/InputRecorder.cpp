#include "app/frontend/InputRecorder.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/Screen.h"

namespace frontend {

using engine::Input;
using engine::InputEvent;
using engine::ScriptedInput;
using engine::Time;

InputRecorder::InputRecorder()
    : text_("# crossroads input recording: replay with --headless --input-script\n") {
    baseFrame_ = Time::frameCount();
    // Polled first in each input step, after the frame's time was taken: the step this frame ran with.
    sourceId_ = Input::AddSource([this](int frame) {
        if (finished_) return;
        lastFrame_ = frame - baseFrame_;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d dt %.9g\n", lastFrame_,
                      static_cast<double>(Time::unscaledDeltaTime()));
        text_ += buffer;
        // A window resized mid-session changes the screen the input's positions refer to.
        if (engine::Screen::width() != screenW_ || engine::Screen::height() != screenH_) {
            screenW_ = engine::Screen::width();
            screenH_ = engine::Screen::height();
            text_ += std::to_string(lastFrame_) + " screen " + std::to_string(screenW_) + " " +
                     std::to_string(screenH_) + "\n";
        }
    });
    observerId_ = Input::AddObserver([this](int frame, const InputEvent& e) {
        if (!finished_) text_ += ScriptedInput::FormatEvent(frame - baseFrame_, e) + "\n";
    });
}

InputRecorder::~InputRecorder() {
    Input::RemoveSource(sourceId_);
    Input::RemoveObserver(observerId_);
}

void InputRecorder::Finish() {
    if (finished_) return;
    finished_ = true;
    if (lastFrame_ > 0) text_ += std::to_string(lastFrame_) + " end\n";
}

}  // namespace frontend
