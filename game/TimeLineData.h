#pragma once
// The director's enumerations and its per-choice record (scene data).
#include <string>

#include "engine/core/Ref.h"
#include "engine/timeline/TimelinePlayer.h"

namespace engine {
template <typename T>
class FieldList;
}

// What happens when a timeline has finished.
enum class WinState : int { None = 0, Win = 1, Lose = 2 };

// The director's states; WaitForAnim and CheckWin are never entered.
enum class TimelineGameStates : int {
    Init = 0,
    Playing = 1,
    WaitForAnim = 2,
    Anim = 3,
    CheckWin = 4,
    Win = 5,
    Lose = 6
};

const char* WinStateName(WinState state);

struct TimeLineData {
    std::string timelineKey;                       // what a choice button sends; unique within a level
    engine::Ref<engine::TimelinePlayer> director;  // the timeline of this choice
    engine::Ref<engine::TimelinePlayer>
        nextDir;  // chained after it (win state None); replayed on a step back
    WinState winState = WinState::None;

    static void BindFields(engine::FieldList<TimeLineData>& f);
};
