// The manager's tick frame by frame: the timing every finite-time action shares, pausing, removal and the
// re-entrance cases (a step that starts or stops actions while the tick runs).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "orbkit/actions/OrbCallFunc.h"
#include "orbkit/actions/OrbExtraAction.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbSequence.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using ::testing::ElementsAre;

class OrbActionManagerTest : public ActionFixture {};

// One timing example. The test runs one frame per entry of updates, so the list has to be
// complete, from the first 0 to the final 1.
struct TimingCase {
    float duration;
    float dt;
    std::vector<float> updates;  // every Update the state gets, until it is removed
};

class FiniteTimingTest : public ActionFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(FiniteTimingTest, FirstStepIsZeroAndTheStepThatReachesTheDurationIsOne) {
    const TimingCase& c = GetParam();
    auto obj = Make("obj");
    auto state = OrbActionExtension::RunAction(obj, Rec(c.duration));
    ASSERT_TRUE(state);
    for (size_t frame = 0; frame < c.updates.size(); ++frame) {
        // Checked before every frame: the state must still be there until the frame that hands it
        // 1.
        EXPECT_EQ(Running(obj), 1) << "frame " << frame;
        Step(1, c.dt);
    }
    // Stopped and removed in the very tick that gave Update(1).
    EXPECT_EQ(journal->updates, c.updates);
    EXPECT_EQ(journal->stops, 1);
    EXPECT_EQ(Running(obj), 0);
    // Extra frames show that a removed state gets no further updates.
    Step(3, c.dt);
    EXPECT_EQ(journal->updates.size(), c.updates.size());
}

// The thirds are written as divisions because the results are compared exactly. In the third case
// elapsed time reaches 0.75 s of 0.5 s, which would be 1.5, so the last value also shows the clamp
// to 1.
INSTANTIATE_TEST_SUITE_P(
    Durations, FiniteTimingTest,
    ::testing::Values(TimingCase{1.0f, 0.25f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
                      TimingCase{0.75f, 0.25f, {0.0f, 0.25f / 0.75f, 0.5f / 0.75f, 1.0f}},
                      // The first frame's delta time is never counted, however large.
                      TimingCase{0.5f, 0.375f, {0.0f, 0.75f, 1.0f}}, TimingCase{0.5f, 2.0f, {0.0f, 1.0f}},
                      // A zero duration is the smallest positive float: Update(0), then Update(1).
                      TimingCase{0.0f, 0.25f, {0.0f, 1.0f}}));

// Only the constructor replaces zero, which keeps the division of elapsed time by duration from
// being 0 / 0. SetDuration stores what it is given, even a negative number.
TEST_F(OrbActionManagerTest, ZeroDurationIsStoredAsTheSmallestPositiveFloat) {
    auto a = Rec(0.0f);
    EXPECT_EQ(a->Duration(), engine::Mathf::Epsilon);
    a->SetDuration(-2.0f);
    EXPECT_EQ(a->Duration(), -2.0f);
}

TEST_F(OrbActionManagerTest, AZeroDeltaTimeHoldsAStateBelowItsEnd) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, Rec(0.0f));
    Step(3, 0.0f);
    // 0 / epsilon is 0: a frozen frame never completes even an empty action.
    EXPECT_THAT(journal->updates, ElementsAre(0.0f, 0.0f, 0.0f));
    // The first step is already spent, so this delta counts. It is far larger than epsilon, and
    // the action completes at once.
    Step(1, 0.25f);
    EXPECT_EQ(journal->stops, 1);
}

// The state is made inside RunAction, before any tick, while its update waits for the next frame.
// Actions that act on creation and actions that act on update therefore take effect at different
// moments.
TEST_F(OrbActionManagerTest, InstantActionActsInItsFirstStepAndIsGoneInThatTick) {
    auto obj = Make("obj");
    auto once = std::make_shared<CountingInstant>();
    OrbActionExtension::RunAction(obj, once);
    EXPECT_EQ(once->created, 1);
    EXPECT_EQ(once->updated, 0);
    Step();
    EXPECT_EQ(once->updated, 1);
    EXPECT_EQ(Running(obj), 0);
}

// Whether a target is paused is settled when its first action is added. After that the flag
// belongs to the target's element and is shared by all its actions, so forcing a later one does
// not wake it.
TEST_F(OrbActionManagerTest, InactiveTargetStaysPendingUnlessForcedOrResumed) {
    auto obj = Make("obj");
    obj->SetActive(false);
    OrbActionExtension::RunAction(obj, Rec(1.0f));
    EXPECT_EQ(journal->starts, 1);  // started: its start values are taken now
    Step(10, 0.25f);
    EXPECT_EQ(Running(obj), 1);
    EXPECT_TRUE(journal->updates.empty());

    // Joining a paused element stays pending, forced or not.
    OrbActionExtension::ForceRunAction(obj, Rec(1.0f, "b"));
    Step(2, 0.25f);
    EXPECT_TRUE(journal->updates.empty());
    EXPECT_EQ(Running(obj), 2);

    // The object itself is still inactive. Resuming only lifts the manager's pause, and both
    // waiting actions get their first update in the same frame.
    Manager()->ResumeTarget(obj);
    Step(1, 0.25f);
    EXPECT_EQ(journal->updates.size(), 2u);

    // A fresh element made by ForceRunAction runs even on an inactive object.
    auto other = Make("other");
    other->SetActive(false);
    // Clears the first object's two running actions, which would otherwise write into the journal
    // checked below.
    OrbActionExtension::StopAllActions(obj);
    journal->Clear();
    OrbActionExtension::ForceRunAction(other, Rec(0.5f, "c"));
    Step(3, 0.25f);
    EXPECT_THAT(journal->updates, ElementsAre(0.0f, 0.5f, 1.0f));
}

// Removal by StopAction does not call Stop on the state. Once the update returns, the manager has
// to notice that the state is gone and leave it alone, then drop the target, which has nothing
// left to run.
TEST_F(OrbActionManagerTest, StateThatStopsItselfIsNeitherAskedNorStopped) {
    auto obj = Make("obj");
    auto a = Rec(0.0f);
    OrbActionStatePtr self;
    // self is captured by reference because the state exists only after RunAction returns. The
    // lambda first runs in the tick, when self is already filled.
    a->onUpdate = [&](float, OrbActionState&) { OrbActionExtension::StopAction(obj, self); };
    self = OrbActionExtension::RunAction(obj, a);
    Step();
    EXPECT_EQ(journal->updates.size(), 1u);
    EXPECT_EQ(journal->stops, 0);
    EXPECT_EQ(Running(obj), 0);
    EXPECT_EQ(Manager()->TargetCount(), 0u);
}

// Taking out an earlier entry moves the later ones down by one. If the loop did not allow for
// that, third would slide into the place of second and miss its step.
TEST_F(OrbActionManagerTest, StoppingAnEarlierStateStillStepsTheNextOneOnce) {
    auto obj = Make("obj");
    auto first = Rec(5.0f, "first");
    auto second = Rec(5.0f, "second");
    auto third = Rec(5.0f, "third");
    OrbActionStatePtr firstState = OrbActionExtension::RunAction(obj, first);
    second->onUpdate = [&](float, OrbActionState&) {
        // The reset makes this happen once; later updates of second find firstState empty.
        if (firstState) OrbActionExtension::StopAction(obj, firstState), firstState.reset();
    };
    OrbActionExtension::RunAction(obj, second);
    OrbActionExtension::RunAction(obj, third);
    Step();
    EXPECT_THAT(journal->lines,
                ElementsAre("first:start", "second:start", "third:start", "first:update:0.000000",
                            "second:update:0.000000", "third:update:0.000000"));
    EXPECT_EQ(Running(obj), 2);
    Step();
    // Three updates in the first tick and two in the second, as first is gone.
    EXPECT_EQ(journal->updates.size(), 5u);
}

// A state added to the target being stepped joins the list the tick is walking, so it gets its
// Update(0) before the tick ends.
TEST_F(OrbActionManagerTest, NewStateOnTheSameTargetIsSteppedInTheSameTick) {
    auto obj = Make("obj");
    auto spawner = Rec(0.0f, "spawner");
    spawner->onUpdate = [&](float t, OrbActionState&) {
        // The check for 0 limits this to one child, since the spawner would also be updated with 1
        // in its second frame.
        if (t == 0.0f) OrbActionExtension::RunAction(obj, Rec(1.0f, "child"));
    };
    OrbActionExtension::RunAction(obj, spawner);
    Step(1, 0.25f);
    EXPECT_THAT(journal->lines, ElementsAre("spawner:start", "spawner:update:0.000000", "child:start",
                                            "child:update:0.000000"));
}

// Unlike a new action on the current target, a new target is not in the list of targets the tick
// began with. Its state is created at once, as the start entry shows, but its first update comes a
// frame later.
TEST_F(OrbActionManagerTest, NewTargetDuringATickIsFirstSteppedInTheNext) {
    auto obj = Make("obj");
    auto other = Make("other");
    auto spawner = Rec(5.0f, "spawner");
    spawner->onUpdate = [&](float t, OrbActionState&) {
        if (t == 0.0f) OrbActionExtension::RunAction(other, Rec(1.0f, "child"));
    };
    OrbActionExtension::RunAction(obj, spawner);
    Step(1, 0.25f);
    EXPECT_THAT(journal->lines, ElementsAre("spawner:start", "spawner:update:0.000000", "child:start"));
    Step(1, 0.25f);
    EXPECT_EQ(journal->lines.back(), "child:update:0.000000");
}

// The state being stepped removes itself and its neighbour. The rest of the turn must not touch
// the emptied list, so next is never updated, and the target is dropped by the end of the tick.
TEST_F(OrbActionManagerTest, StepThatStopsAllActionsOfItsTargetEndsTheTurnCleanly) {
    auto obj = Make("obj");
    auto stopper = Rec(5.0f, "stopper");
    stopper->onUpdate = [&](float, OrbActionState&) { OrbActionExtension::StopAllActions(obj); };
    OrbActionExtension::RunAction(obj, stopper);
    OrbActionExtension::RunAction(obj, Rec(5.0f, "next"));
    Step();
    EXPECT_EQ(journal->updates.size(), 1u);
    EXPECT_EQ(journal->stops, 0);
    EXPECT_EQ(Manager()->TargetCount(), 0u);
    // The target can run again right away.
    OrbActionExtension::RunAction(obj, Rec(0.5f, "again"));
    // Three frames at 0, 0.5 and 1 finish the new action, so the earlier stop leaves nothing
    // behind that blocks the target.
    Step(3, 0.25f);
    EXPECT_EQ(journal->lines.back(), "again:stop");
}

// Targets are stepped in the order they were added. The two updates belong to before and wipe, and
// after is removed before its turn comes.
TEST_F(OrbActionManagerTest, RemoveAllActionsInsideATickStepsNothingElse) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    auto wipe = Rec(5.0f, "wipe");
    wipe->onUpdate = [&](float, OrbActionState&) { Manager()->RemoveAllActions(); };
    OrbActionExtension::RunAction(a, Rec(5.0f, "before"));
    OrbActionExtension::RunAction(b, wipe);
    OrbActionExtension::RunAction(c, Rec(5.0f, "after"));
    Step();
    // The tick goes on over its own snapshot and meets only deleted targets after the wipe.
    EXPECT_THAT(journal->updates, ElementsAre(0.0f, 0.0f));
    EXPECT_EQ(Manager()->TargetCount(), 0u);
    Step(3);
    EXPECT_EQ(journal->updates.size(), 2u);
}

// An action only describes what to do, and each run makes a state of its own. Lookup and removal,
// by action or by tag, take the oldest match and leave the others running.
TEST_F(OrbActionManagerTest, SameActionTwiceMakesTwoStatesAndRemovalTakesTheFirst) {
    auto obj = Make("obj");
    auto a = Rec(1.0f);
    a->Tag = 3;
    auto s1 = OrbActionExtension::RunAction(obj, a);
    auto s2 = OrbActionExtension::RunAction(obj, a);
    EXPECT_NE(s1, s2);
    EXPECT_EQ(OrbActionExtension::GetActionState(obj, 3), s1);
    // Takes out s1, so the same tag now finds s2.
    Manager()->RemoveAction(OrbActionPtr(a), obj);
    EXPECT_EQ(OrbActionExtension::GetActionState(obj, 3), s2);
    OrbActionExtension::RunAction(obj, a);
    // Two states carry the tag at this point, and a stop by tag ends just one of them.
    OrbActionExtension::StopAction(obj, 3);
    EXPECT_EQ(Running(obj), 1);
    EXPECT_EQ(OrbActionExtension::GetAction(obj, 3), a);
}

// What runs on the target is the repeating wrapper, not the action itself. Without the copied tag,
// the stop by tag below would find nothing and the repeat would go on.
TEST_F(OrbActionManagerTest, RepeatForeverTakesTheTagOfItsAction) {
    auto obj = Make("obj");
    auto a = Rec(0.5f);
    a->Tag = 7;
    OrbActionExtension::RepeatForever(obj, OrbFiniteTimeActionPtr(a));
    // The first frame counts no time, so ten frames make 2.25 s, more than four passes of the
    // half-second action.
    Step(10, 0.25f);
    EXPECT_EQ(Running(obj), 1);
    OrbActionExtension::StopAction(obj, 7);
    EXPECT_EQ(Running(obj), 0);
}

TEST_F(OrbActionManagerTest, RunActionsWithOneActionRunsItButAddActionsWrapsIt) {
    auto obj = Make("obj");
    auto a = Rec(1.0f);
    auto direct = OrbActionExtension::RunActions(obj, {a});
    EXPECT_EQ(direct->Action, a);
    // Removed first, so that the lookup below can only find the wrapper. No tag was set on that
    // one, and it is found under -1.
    OrbActionExtension::StopAction(obj, direct);

    // With a single action, the second place of the sequence is filled by an OrbExtraAction.
    OrbActionExtension::AddActions(obj, false, {a});
    auto wrapped = std::dynamic_pointer_cast<OrbSequence>(Manager()->GetActionState(-1, obj)->Action);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->Actions[0], a);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbExtraAction>(wrapped->Actions[1]));
}

// The tick checks for destroyed targets even when they are paused; otherwise a paused one would
// stay in the manager for good. Their states get no Stop, as the object they acted on is gone.
TEST_F(OrbActionManagerTest, DestroyedTargetIsDroppedInTheNextTickWithoutStop) {
    auto running = Make("running");
    auto paused = Make("paused");
    OrbActionExtension::RunAction(running, Rec(5.0f));
    OrbActionExtension::AddAction(paused, Rec(5.0f, "p"), true);
    Step();
    engine::Object::Destroy(running);
    engine::Object::Destroy(paused);
    Step();  // torn down at the end of this frame
    // Both are still counted, because the tick of that frame ran before the objects were torn
    // down.
    EXPECT_EQ(Manager()->TargetCount(), 2u);
    Step();
    EXPECT_EQ(Manager()->TargetCount(), 0u);
    EXPECT_EQ(journal->stops, 0);
}

// The returned list is meant for a later ResumeTargets. It leaves out b, which was paused before,
// so resuming from the list restores the earlier situation and does not wake everything.
TEST_F(OrbActionManagerTest, PauseAllReturnsOnlyTheTargetsItPaused) {
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    OrbActionExtension::RunAction(a, Rec(5.0f));
    OrbActionExtension::RunAction(b, Rec(5.0f));
    OrbActionExtension::RunAction(c, Rec(5.0f));
    Manager()->PauseTarget(b);
    auto paused = Manager()->PauseAllRunningActions();
    ASSERT_EQ(paused.size(), 2u);
    // Either order is accepted; only the membership matters.
    EXPECT_TRUE((paused[0] == a && paused[1] == c) || (paused[0] == c && paused[1] == a));
    Step();
    EXPECT_TRUE(journal->updates.empty());
    Manager()->ResumeTargets(paused);
    Step();
    EXPECT_EQ(journal->updates.size(), 2u);  // b is still paused, as before
}

// Destroying the manager outside of a quit is not final: the next Instance call makes a new one.
// Running actions are lost without a Stop and are not carried over.
TEST_F(OrbActionManagerTest, DestroyingTheManagerDropsEverythingAndANewOneStartsEmpty) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, Rec(5.0f));
    Ref<OrbActionManager> first = Manager();
    EXPECT_EQ(first->gameObject()->name(), "OrbKit.Actions.OrbActionManager (Singleton)");
    EXPECT_EQ(engine::GameObject::Find("OrbKit.Actions.OrbActionManager (Singleton)").get(),
              first->gameObject());
    engine::Object::Destroy(first->gameObject());
    Step();
    // The reference turns false once its object is destroyed, which is how callers can tell that a
    // manager they kept is gone.
    EXPECT_FALSE(first);
    EXPECT_FALSE(OrbActionManager::IsShuttingDown());
    Ref<OrbActionManager> second = Manager();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->NumberOfRunningActionsInTarget(obj), 0);
    EXPECT_EQ(journal->stops, 0);
}

// After the quit, Instance gives an empty reference and does not make a new manager. The calls
// built on it return empty results, so code that runs during shutdown has to check what it gets.
TEST_F(OrbActionManagerTest, NothingRunsWhileTheApplicationQuits) {
    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, Rec(1.0f));
    engine().DeliverQuit();
    EXPECT_FALSE(OrbActionManager::Instance());
    EXPECT_FALSE(OrbActionExtension::RunAction(obj, Rec(1.0f)));
    EXPECT_FALSE(OrbActionExtension::RunActions(obj, {Rec(1.0f)}));
    EXPECT_FALSE(OrbActionExtension::GetAction(obj, -1));
    OrbActionExtension::StopAllActions(obj);  // does nothing, harmlessly
}

// The shutting-down flag is static and would outlive the engine it was set for. If the restart did
// not clear it, no action could run in the new engine.
TEST_F(OrbActionManagerTest, ANewEngineStartsWithoutManagerOrShuttingDownFlag) {
    OrbActionExtension::RunAction(Make("obj"), Rec(1.0f));
    engine().DeliverQuit();
    ASSERT_TRUE(OrbActionManager::IsShuttingDown());
    Restart();
    EXPECT_FALSE(OrbActionManager::IsShuttingDown());
    auto obj = Make("obj");
    ASSERT_TRUE(OrbActionExtension::RunAction(obj, Rec(0.5f)));
    Step(3, 0.25f);
    // The journal belongs to the fixture and survives the restart. The one stop comes from the new
    // action, since the first never got a frame.
    EXPECT_EQ(journal->stops, 1);
}

// The static calls take no target and use the manager's own object, which suits callbacks that
// belong to no object in the scene.
TEST_F(OrbActionManagerTest, ManagerRunsCallbacksOnItsOwnObject) {
    int calls = 0;
    auto state = OrbActionManager::RunActions({std::make_shared<OrbCallFunc>([&] { ++calls; })});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->OriginalTarget, Ref<GameObject>(Manager()->gameObject()));
    Step();
    EXPECT_EQ(calls, 1);
    // The callback was removed in its own tick, so this is the only action left on the manager's
    // object, and the count of 0 shows that StopAction found it there.
    auto longer = OrbActionManager::RunActions({Rec(5.0f)});
    OrbActionManager::StopAction(longer);
    EXPECT_EQ(Running(Ref<GameObject>(Manager()->gameObject())), 0);
}

}  // namespace
}  // namespace actions_test
