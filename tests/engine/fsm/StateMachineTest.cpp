// The state machine's rules, frame by frame: entering at Initialize, ignoring a change to the current state,
// holding changes back while an enter operation runs (the newest one wins) and applying them in the frame
// the enter routine ends.
#include <gmock/gmock.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fsm/StateMachine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

enum class Phase { Init, Playing, Anim, Win, Lose, Idle };

// A director-like owner: Init and Anim enter as routines, the others as plain operations. Every enter
// appends "<State>@<frame>" to the trace.
class Director : public Component {
public:
    StateMachine<Phase> fsm;
    std::vector<std::string> trace;
    float animSeconds = 1.0f;
    std::optional<Phase> animEndsIn;   // what Anim_Enter asks for at its end
    std::optional<Phase> readyChange;  // what Playing_Enter asks for while it runs

    void Setup() {
        fsm.On(Phase::Init, "Init_Enter", &Director::Init_Enter)
            .On(Phase::Playing, "Playing_Enter", &Director::Playing_Enter)
            .On(Phase::Anim, "Anim_Enter", &Director::Anim_Enter)
            .On(Phase::Win, "Win_Enter", &Director::Win_Enter)
            .On(Phase::Lose, "Lose_Enter", &Director::Lose_Enter);
    }
    void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine Init_Enter() {
        Mark("Init");
        co_await WaitForSeconds(0.2f);
        Mark("Init-end");
        fsm.ChangeState(Phase::Playing);
    }
    void Playing_Enter() {
        Mark("Playing");
        if (readyChange) fsm.ChangeState(*readyChange);
        Mark("Playing-return");
    }
    Routine Anim_Enter() {
        Mark("Anim");
        co_await WaitForSeconds(animSeconds);
        Mark("Anim-end");
        if (animEndsIn) fsm.ChangeState(*animEndsIn);
    }
    void Win_Enter() { Mark("Win"); }
    void Lose_Enter() { Mark("Lose"); }
};

class Other : public Component {
public:
    void Idle_Enter() {}
};

class StateMachineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director = Make("Director")->AddComponent<Director>();
        director->Setup();
    }
    // Frames of 0.1 s: a 0.2 s wait started in frame n resumes in frame n + 2.
    void Frames(int n) { Step(n, 0.1f); }
    Ref<Director> director;
};

TEST_F(StateMachineTest, InitializeEntersAtOnceAndTheRoutineRunsToItsFirstWait) {
    director->fsm.Initialize(director.get(), Phase::Init);
    EXPECT_THAT(director->trace, ElementsAre("Init@0"));
    EXPECT_EQ(director->fsm.state(), Phase::Init);
    EXPECT_TRUE(director->fsm.isEntering());
    EXPECT_EQ(director->fsm.stateName(Phase::Init), "Init");
}

TEST_F(StateMachineTest, ChangeAskedAtTheEndOfAnEnterRoutineHappensInTheFrameItEnds) {
    director->fsm.Initialize(director.get(), Phase::Init);
    Frames(3);
    EXPECT_THAT(director->trace, ElementsAre("Init@0", "Init-end@2", "Playing@2", "Playing-return@2"));
    EXPECT_EQ(director->fsm.state(), Phase::Playing);
    EXPECT_FALSE(director->fsm.isEntering());
}

TEST_F(StateMachineTest, ChangeToTheCurrentStateIsIgnored) {
    director->fsm.Initialize(director.get(), Phase::Win);
    director->fsm.ChangeState(Phase::Win);
    EXPECT_THAT(director->trace, ElementsAre("Win@0"));
    director->fsm.ChangeState(Phase::Anim);
    Frames(1);
    director->fsm.ChangeState(Phase::Anim);  // while Anim_Enter runs: not queued, not restarted
    EXPECT_EQ(director->fsm.pendingState(), std::nullopt);
    Frames(12);
    EXPECT_THAT(director->trace, ElementsAre("Win@0", "Anim@0", "Anim-end@10"));
    EXPECT_EQ(director->fsm.state(), Phase::Anim);
}

TEST_F(StateMachineTest, ChangesDuringAnEnterRoutineWaitAndTheNewestWins) {
    director->fsm.Initialize(director.get(), Phase::Playing);
    director->fsm.ChangeState(Phase::Anim);
    Frames(2);
    director->fsm.ChangeState(Phase::Lose);
    director->fsm.ChangeState(Phase::Win);
    EXPECT_EQ(director->fsm.state(), Phase::Anim);
    EXPECT_EQ(director->fsm.pendingState(), Phase::Win);
    Frames(10);
    EXPECT_THAT(director->trace,
                ElementsAre("Playing@0", "Playing-return@0", "Anim@0", "Anim-end@10", "Win@10"));
}

TEST_F(StateMachineTest, TheRoutinesOwnRequestReplacesAnEarlierWaitingOne) {
    // A choice made within Init's 0.2 s: its change to Anim is replaced by Init's change to Playing.
    director->fsm.Initialize(director.get(), Phase::Init);
    Frames(1);
    director->fsm.ChangeState(Phase::Anim);
    Frames(5);
    EXPECT_THAT(director->trace, ElementsAre("Init@0", "Init-end@2", "Playing@2", "Playing-return@2"));

    // And at the end of Anim: a second choice's Anim is ignored, the end's own request is applied.
    director->animEndsIn = Phase::Lose;
    director->fsm.ChangeState(Phase::Anim);
    Frames(3);
    director->fsm.ChangeState(Phase::Anim);
    Frames(10);
    EXPECT_EQ(director->fsm.state(), Phase::Lose);
    EXPECT_EQ(director->trace.back(), "Lose@16");
}

TEST_F(StateMachineTest, ChangeAskedByAPlainEnterWaitsUntilItReturns) {
    director->readyChange = Phase::Win;
    director->fsm.Initialize(director.get(), Phase::Playing);
    EXPECT_THAT(director->trace, ElementsAre("Playing@0", "Playing-return@0", "Win@0"));
    EXPECT_EQ(director->fsm.state(), Phase::Win);
}

TEST_F(StateMachineTest, StatesWithoutAnOperationAreJustEntered) {
    director->fsm.Initialize(director.get(), Phase::Idle);
    EXPECT_EQ(director->fsm.state(), Phase::Idle);
    EXPECT_EQ(director->fsm.stateName(Phase::Idle), "");
    director->fsm.ChangeState(Phase::Win);
    EXPECT_THAT(director->trace, ElementsAre("Win@0"));
}

TEST_F(StateMachineTest, StoppedEnterRoutineDropsItsWaitingChange) {
    director->fsm.Initialize(director.get(), Phase::Anim);
    director->fsm.ChangeState(Phase::Win);
    director->gameObject()->SetActive(false);  // stops the owner's routines
    Frames(20);
    EXPECT_EQ(director->fsm.state(), Phase::Anim);
    EXPECT_FALSE(director->fsm.isEntering());
    director->gameObject()->SetActive(true);
    director->fsm.ChangeState(Phase::Lose);
    EXPECT_THAT(director->trace, ElementsAre("Anim@0", "Lose@20"));
}

TEST_F(StateMachineTest, ReinitializingStopsTheRunningEnterRoutine) {
    director->fsm.Initialize(director.get(), Phase::Anim);
    director->fsm.ChangeState(Phase::Win);
    director->fsm.Initialize(director.get(), Phase::Lose);
    Frames(20);
    EXPECT_THAT(director->trace, ElementsAre("Anim@0", "Lose@0"));
}

TEST_F(StateMachineTest, OwnerDestroyedWhileEnteringIsHarmless) {
    director->fsm.Initialize(director.get(), Phase::Anim);
    director->fsm.ChangeState(Phase::Win);
    Object::Destroy(director->gameObject());
    Frames(20);
    EXPECT_FALSE(director);
}

TEST_F(StateMachineTest, ContractViolationsThrow) {
    StateMachine<Phase> fsm;
    EXPECT_THROW(fsm.On(Phase::Win, "Win", &Director::Win_Enter), StateMachineError);
    EXPECT_THROW(fsm.On(Phase::Win, "_Enter", &Director::Win_Enter), StateMachineError);
    fsm.On(Phase::Win, "Win_Enter", &Director::Win_Enter);
    EXPECT_THROW(fsm.On(Phase::Win, "Win_Enter", &Director::Win_Enter), StateMachineError);
    EXPECT_THROW(fsm.ChangeState(Phase::Win), StateMachineError);
    EXPECT_THROW(fsm.state(), StateMachineError);
    auto other = Make("Other")->AddComponent<Other>();
    EXPECT_THROW(fsm.Initialize(other.get(), Phase::Win), StateMachineError);
    EXPECT_FALSE(fsm.isInitialized());
}

}  // namespace
