/*
 * Runs a level as a small state machine driven by the choices made. Awake indexes _datas by key
 * and starts in Init, which leads to Playing. A choice calls PlayingTimeLine, which fills
 * _winState, _dirDuration and _curPlayData and enters Anim; Anim_Enter waits out that duration and
 * moves to Win, Lose or back to Playing. These fields carry the choice across the wait, so they
 * must be set before ChangeState.
 */
#include "game/TimeLineMgr.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/GameServices.h"
#include "game/InitMgr.h"

using engine::Log;

namespace {
// Backs the static accessors. OnDestroy clears only `instance`, so the key and the start time stay
// readable between levels.
struct Director {
    engine::Ref<TimeLineMgr> instance;
    std::string curTimelineName;
    float startGameTime = 0;
};
Director& Live() {
    return engine::EngineLocal<Director>();
}
}  // namespace

const char* WinStateName(WinState state) {
    switch (state) {
        case WinState::None:
            return "None";
        case WinState::Win:
            return "Win";
        case WinState::Lose:
            return "Lose";
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return "None";
}

void TimeLineData::BindFields(engine::FieldList<TimeLineData>& f) {
    f.Field("timelineKey", &TimeLineData::timelineKey);
    f.Field("director", &TimeLineData::director);
    f.Field("nextDir", &TimeLineData::nextDir);
    f.Field("winState", &TimeLineData::winState);
}

engine::Ref<TimeLineMgr> TimeLineMgr::current() {
    return Live().instance;
}
std::string& TimeLineMgr::CurTimelineName() {
    return Live().curTimelineName;
}
float& TimeLineMgr::StartGameTime() {
    return Live().startGameTime;
}

void TimeLineMgr::Awake() {
    Live().instance = engine::Ref<TimeLineMgr>(this);
    fsm.On(TimelineGameStates::Init, "Init_Enter", &TimeLineMgr::Init_Enter)
        .On(TimelineGameStates::Playing, "Playing_Enter", &TimeLineMgr::Playing_Enter)
        .On(TimelineGameStates::Anim, "Anim_Enter", &TimeLineMgr::Anim_Enter)
        .On(TimelineGameStates::Win, "Win_Enter", &TimeLineMgr::Win_Enter)
        .On(TimelineGameStates::Lose, "Lose_Enter", &TimeLineMgr::Lose_Enter);
    fsm.Initialize(this, TimelineGameStates::Init);
    // The map holds copies: later edits to _datas have no effect on it, and of two entries with
    // the same key the last one wins.
    for (const TimeLineData& data : _datas) _playDir[data.timelineKey] = data;
    timelineIndex = 0;
    StartGameTime() = engine::Time::time();
    auto mgr = InitMgr::current();
    if (mgr) {
        // While isFirstPlayed is set, the before-play screen stays and the opening timeline is
        // paused shortly after it begins. The flag is then cleared, so later levels hide that
        // screen at once.
        if (!mgr->isFirstPlayed) {
            mgr->HideBeforePlayUI();
        } else if (fistDir) {
            StartRoutine(PauseLater());
        }
        mgr->isFirstPlayed = false;
    }
    CurTimelineName() = "";
    if (mgr) mgr->UpdateSkin();
}

void TimeLineMgr::Start() {
    auto mgr = InitMgr::current();
    game::Analytics::OnLevelStart(mgr ? mgr->PlayingLevelIndex() : 0);
}

void TimeLineMgr::OnDestroy() {
    // A newer director may already have registered itself in Awake; the test keeps this one from
    // wiping that entry.
    if (Live().instance.get() == this) Live().instance = {};
}

engine::Routine TimeLineMgr::PauseLater() {
    co_await engine::WaitForSeconds(0.1f);
    if (fistDir) fistDir->Pause();
}

engine::Routine TimeLineMgr::Init_Enter() {
    co_await engine::WaitForSeconds(0.2f);
    fsm.ChangeState(TimelineGameStates::Playing);
}

void TimeLineMgr::Restart(engine::TimelinePlayer& player) {
    player.Stop();
    player.SetTime(0);
    player.Play();
}

void TimeLineMgr::PlayFisrt() {
    Log::Info("play first");
    if (auto mgr = InitMgr::current()) mgr->ToPlaying();
    timelineIndex = 0;
    if (fistDir) {
        fistDir->SetTime(0);
        fistDir->Stop();
        fistDir->Play();
    }
}

void TimeLineMgr::PlayingTimeLine(const std::string& s) {
    if (auto mgr = InitMgr::current()) mgr->HideBeforePlayUI();
    auto found = _playDir.find(s);
    // An unknown key still hides the before-play screen, but changes neither the play order nor
    // the state.
    if (found == _playDir.end()) return;
    const TimeLineData& entry = found->second;
    game::Analytics::onTimeLinePlayed(s);
    _playTimeLineOrder.push_back(entry);
    CurTimelineName() = s;
    _winState = entry.winState;
    // Without a director the duration stays 0, so Anim_Enter has no timeline to wait for and goes
    // on to the outcome.
    _dirDuration = 0;
    if (entry.director) {
        Restart(*entry.director);
        _dirDuration = static_cast<float>(entry.director->duration());
    }
    ++timelineIndex;
    _curPlayData = entry;
    fsm.ChangeState(TimelineGameStates::Anim);
}

engine::Routine TimeLineMgr::Anim_Enter() {
    Log::Info(std::string("anim enter ") + WinStateName(_winState));
    co_await engine::WaitForSeconds(_dirDuration);
    // A loss goes to its screen without this call; a win or an open outcome makes it first.
    if (_winState != WinState::Lose) game::ShowInterEvery30s();
    switch (_winState) {
        case WinState::Lose:
            fsm.ChangeState(TimelineGameStates::Lose);
            break;
        case WinState::Win:
            fsm.ChangeState(TimelineGameStates::Win);
            break;
        case WinState::None:
            // Playing is entered as soon as the follow-up starts, without waiting for its length.
            if (_curPlayData && _curPlayData->nextDir) {
                engine::TimelinePlayer& next = *_curPlayData->nextDir;
                next.Play();
                _dirDuration = static_cast<float>(next.duration());
                fsm.ChangeState(TimelineGameStates::Playing);
                _curPlayData.reset();
            } else {
                Log::Info("playing");
                fsm.ChangeState(TimelineGameStates::Playing);
            }
            break;
    }
}

void TimeLineMgr::Win_Enter() {
    if (auto mgr = InitMgr::current()) mgr->ToWin();
}

void TimeLineMgr::Lose_Enter() {
    if (auto mgr = InitMgr::current()) mgr->ToLose();
}

// Steps back one choice. With the order [a, b] and b lost, b is dropped, the follow-up of a is
// replayed and the next choice c gives [a, c]. With only [a] there is no earlier choice, so the
// order is emptied and the level begins again from its opening timeline and Init.
void TimeLineMgr::BackToLastTimeLine() {
    if (_playTimeLineOrder.size() < 2) {
        _playTimeLineOrder.clear();
        if (fistDir) {
            Restart(*fistDir);
            _dirDuration = static_cast<float>(fistDir->duration());
        } else {
            Log::Warning("BackToLastTimeLine: the level has no opening timeline (fistDir)");
        }
        timelineIndex = 0;
        _curPlayData.reset();
        _winState = WinState::None;
        fsm.ChangeState(TimelineGameStates::Init);
        return;
    }
    const TimeLineData& before = _playTimeLineOrder[_playTimeLineOrder.size() - 2];
    // The choice before the loss went on without a follow-up: there is nothing to replay, and the lose
    // screen has been hidden for the step back. It comes back (the loss stands, and is not reported again),
    // so the player can restart instead of facing a level with no screen and nothing to press.
    if (!before.nextDir) {
        Log::Warning("BackToLastTimeLine: '" + before.timelineKey +
                     "' has no follow-up (nextDir) to step back to; the lose screen stays");
        if (auto mgr = InitMgr::current()) mgr->ShowLoseScreen();
        return;
    }
    // Copied before the order is shortened, so the replay below works on the director's own
    // record.
    _curPlayData = before;
    _playTimeLineOrder.pop_back();
    Restart(*_curPlayData->nextDir);
    _dirDuration = static_cast<float>(_curPlayData->nextDir->duration());
    fsm.ChangeState(TimelineGameStates::Playing);
}

// _playDir is not bound because Awake builds it from _datas.
void TimeLineMgr::Bind(engine::ComponentBinder<TimeLineMgr>& b) {
    b.Field("_datas", &TimeLineMgr::_datas);
    b.Field("fistDir", &TimeLineMgr::fistDir);
    b.Message("PlayFisrt", &TimeLineMgr::PlayFisrt);
    b.Message("BackToLastTimeLine", &TimeLineMgr::BackToLastTimeLine);
}
