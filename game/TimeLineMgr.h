#pragma once
// The level's director: one per level scene. Plays the timeline registered under a choice's key, waits
// for its length, and then reports a win or a loss to the game manager or goes on playing (chaining the
// follow-up timeline). Keeps the order of the timelines played so that a lost level resumes one step back.
//
//   TimeLineMgr::current()->PlayingTimeLine("left");   // what a SendMsgBtn with msg "left" does
//
// Scene data: _datas (timelineKey, director, nextDir, winState per choice) and fistDir, the opening one.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fsm/StateMachine.h"
#include "engine/timeline/TimelinePlayer.h"
#include "game/TimeLineData.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class TimeLineMgr : public engine::Component {
public:
    std::vector<TimeLineData> _datas;
    engine::StateMachine<TimelineGameStates> fsm;
    std::map<std::string, TimeLineData> _playDir;
    engine::Ref<engine::TimelinePlayer> fistDir;
    int timelineIndex = 0;
    std::vector<TimeLineData> _playTimeLineOrder;
    std::optional<TimeLineData> _curPlayData;
    float _dirDuration = 0;
    WinState _winState = WinState::None;

    // The director of the loaded level (none between levels).
    static engine::Ref<TimeLineMgr> current();
    // Key of the last timeline started by a choice; "" at level start.
    static std::string& CurTimelineName();
    // Game time at which the latest director was created (0 before any level).
    static float& StartGameTime();

    void PlayingTimeLine(const std::string& s);
    void PlayFisrt();
    void BackToLastTimeLine();

    engine::Routine Init_Enter();
    void Playing_Enter() {}
    engine::Routine Anim_Enter();
    void Win_Enter();
    void Lose_Enter();
    engine::Routine PauseLater();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ComponentBinder<TimeLineMgr>& b);

private:
    static void Restart(engine::TimelinePlayer& player);
};
