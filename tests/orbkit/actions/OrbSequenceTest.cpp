// Sequences and spawns: when each child starts and ends, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orbkit/actions/OrbCallFunc.h"
#include "orbkit/actions/OrbDelayTime.h"
#include "orbkit/actions/OrbParallel.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbSequence.h"
#include "orbkit/actions/OrbSpawn.h"
#include "tests/orbkit/actions/ActionTestSupport.h"

namespace actions_test {
namespace {

using ::testing::ElementsAre;

// Runs sequences, spawns and parallels built from recording actions and compares the journal they
// share with the expected order of calls. Rec makes a child that logs its start, updates and stop,
// and Call one that logs just its name. A sequence splits its normalized time between two children
// in proportion to their durations, completes and stops the first before it starts the second, and
// rescales the time for whichever is running. Longer lists become nested pairs. As elsewhere, the
// first Step updates at time 0, so a duration of n frames takes n + 1 of them.
class OrbSequenceTest : public ActionFixture {
protected:
    std::shared_ptr<OrbCallFunc> Call(const std::string& name) {
        // The lambda owns copies of the journal pointer and of the name, because it runs long
        // after the reference parameter has gone out of scope.
        return std::make_shared<OrbCallFunc>([j = journal, name] { j->lines.push_back(name); });
    }
};

TEST_F(OrbSequenceTest, CallbackAfterAMoveRunsWhenTheMoveHasEnded) {
    auto obj = Make("obj");
    OrbActionExtension::RunActions(obj, {Rec(1.0f, "move"), Call("call")});
    // Four frames reach only 0.75 s, so the callback must not have run yet. The fifth reaches 1 s
    // and does three things in order: last update of the move, its stop, then the callback.
    Step(4, 0.25f);
    EXPECT_EQ(journal->lines.back(), "move:update:0.750000");
    Step(1, 0.25f);
    EXPECT_THAT(journal->lines, ElementsAre("move:start", "move:update:0.000000", "move:update:0.250000",
                                            "move:update:0.500000", "move:update:0.750000",
                                            "move:update:1.000000", "move:stop", "call"));
    EXPECT_EQ(Running(obj), 0);
}

TEST_F(OrbSequenceTest, CallbackBeforeAMoveRunsOnTheFirstStep) {
    auto obj = Make("obj");
    OrbActionExtension::RunActions(obj, {Call("call"), Rec(1.0f, "move")});
    // At time 0 the sequence is still in its first child, so the callback runs alone. The move is
    // started one frame later and gets 0.25 as its first update; it never sees 0.
    Step(1, 0.25f);
    EXPECT_THAT(journal->lines, ElementsAre("call"));
    Step(1, 0.25f);
    EXPECT_THAT(journal->lines, ElementsAre("call", "move:start", "move:update:0.250000"));
}

TEST_F(OrbSequenceTest, ALargeStepStillCompletesTheFirstChildBeforeTheSecondStarts) {
    auto obj = Make("obj");
    OrbActionExtension::RunActions(obj, {Rec(0.5f, "a"), Rec(0.5f, "b")});
    Step(1, 0.25f);
    // Elapsed time jumps from 0 to 0.9 s, across the split at 0.5. The first child still gets its
    // final 1, and the second starts at (0.9 - 0.5) / 0.5 = 0.8.
    Step(1, 0.9f);
    EXPECT_THAT(journal->lines, ElementsAre("a:start", "a:update:0.000000", "a:update:1.000000", "a:stop",
                                            "b:start", "b:update:0.800000"));
}

TEST_F(OrbSequenceTest, AChildNeverReachedBeforeItsEndIsStartedCompletedAndStopped) {
    // The inner sequence first runs at half its time: its first child never had an update.
    auto obj = Make("obj");
    auto inner = std::make_shared<OrbSequence>(Rec(0.5f, "a"), Rec(0.5f, "b"));
    OrbActionExtension::RunActions(obj, {Rec(0.5f, "x"), inner});
    Step(1, 0.25f);
    journal->Clear();
    // The outer sequence lasts 1.5 s and splits at 1/3. At 1 s its time is 2/3, so the inner one
    // gets (2/3 - 1/3) / (2/3) = 0.5, exactly its own split. Child a is therefore already over and
    // is run through in one go, and b begins at 0.
    Step(1, 1.0f);
    EXPECT_THAT(journal->lines, ElementsAre("x:update:1.000000", "x:stop", "a:start", "a:update:1.000000",
                                            "a:stop", "b:start", "b:update:0.000000"));
}

TEST_F(OrbSequenceTest, FiveActionsNestFromTheLeftAndTheReversePlaysTheLastFirst) {
    OrbFiniteTimeActions list;
    for (int i = 0; i < 5; ++i) list.push_back(Rec(0.25f, "a" + std::to_string(i)));
    auto seq = OrbSequence::Create(list);
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    // The nesting is (((a0, a1), a2), a3), a4: at every level index 1 holds the latest action and
    // index 0 everything before it.
    EXPECT_EQ(seq->Actions[1], list[4]);
    auto l3 = std::dynamic_pointer_cast<OrbSequence>(seq->Actions[0]);
    ASSERT_TRUE(l3);
    EXPECT_EQ(l3->Actions[1], list[3]);
    auto l2 = std::dynamic_pointer_cast<OrbSequence>(l3->Actions[0]);
    ASSERT_TRUE(l2);
    auto l1 = std::dynamic_pointer_cast<OrbSequence>(l2->Actions[0]);
    ASSERT_TRUE(l1);
    EXPECT_EQ(l1->Actions[0], list[0]);
    EXPECT_EQ(l1->Actions[1], list[1]);

    // Reversing swaps the two children at each level as well as reversing them, which turns the
    // whole order round. The apostrophe in the expected names marks a reversed recorder.
    OrbActionExtension::RunAction(Make("obj"), seq->Reverse());
    Step(8, 0.25f);
    std::vector<std::string> starts;
    // The length is tested first because size() - 6 is unsigned and would wrap round for a shorter
    // line.
    for (const auto& line : journal->lines)
        if (line.size() > 6 && line.substr(line.size() - 6) == ":start") starts.push_back(line);
    EXPECT_THAT(starts, ElementsAre("a4':start", "a3':start", "a2':start", "a1':start", "a0':start"));
}

TEST_F(OrbSequenceTest, SingleActionIsPairedWithAFillerAndTheAccessorsShowTheChildren) {
    auto a = Rec(0.5f);
    auto seq = OrbSequence::Create({a});
    auto state = std::dynamic_pointer_cast<OrbSequenceState>(OrbActionExtension::RunAction(Make("obj"), seq));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->Actions(0), a);
    // Child states are created when the child is reached, not when the sequence is started, so
    // callers must expect an empty pointer. An index beyond the two children also gives an empty
    // result.
    EXPECT_FALSE(state->ActionStates(0));  // not started before the first step
    EXPECT_FALSE(state->Actions(2));
    Step(1, 0.25f);
    EXPECT_TRUE(state->ActionStates(0));
    EXPECT_FALSE(state->ActionStates(1));
    EXPECT_THROW(OrbSequence::Create({}), OrbArgumentError);
    EXPECT_THROW(OrbSequence(a, nullptr), OrbArgumentError);
}

TEST_F(OrbSequenceTest, ChildrenOfZeroDurationSplitAtTheMiddle) {
    auto obj = Make("obj");
    auto state = std::dynamic_pointer_cast<OrbSequenceState>(
        OrbActionExtension::RunActions(obj, {Rec(0.0f, "a"), Rec(0.0f, "b")}));
    // Two zero durations give no usable proportion, so the split is the middle. The second frame
    // goes straight to time 1: a is completed and stopped, then b gets (1 - 0.5) / 0.5 = 1 as its
    // only update.
    EXPECT_EQ(state->split, 0.5f);
    Step(2, 0.25f);
    EXPECT_THAT(journal->lines, ElementsAre("a:start", "a:update:0.000000", "a:update:1.000000", "a:stop",
                                            "b:start", "b:update:1.000000", "b:stop"));
}

TEST_F(OrbSequenceTest, ASequenceThatReachesARepeatForeverNeverEndsAndFeedsItTheFrameTime) {
    auto obj = Make("obj");
    auto seq = OrbSequence::Create({Rec(0.5f, "a"), std::make_shared<OrbRepeatForever>(Rec(0.5f, "b"))});
    auto state = OrbActionExtension::RunAction(obj, seq);
    Step(3, 0.25f);  // a runs 0, 0.5, 1; the endless child starts
    EXPECT_EQ(journal->lines.back(), "b:start");
    EXPECT_FALSE(state->IsDone());
    journal->Clear();
    // The endless child is stepped with the frame time, not with the sequence's normalized time.
    // Its first two frames give 0 and 0.5. The third gives 1, then opens a new cycle with an
    // update at 0 and another for the overshoot, which is 0 here.
    Step(3, 0.25f);
    EXPECT_THAT(journal->updates, ElementsAre(0.0f, 0.5f, 1.0f, 0.0f, 0.0f));
    Step(200, 0.25f);
    EXPECT_EQ(Running(obj), 1);
    EXPECT_FALSE(state->IsDone());
}

TEST_F(OrbSequenceTest, SpawnPadsTheShorterChildAndLastsAsLongAsTheLongerOne) {
    auto obj = Make("obj");
    auto spawn = std::make_shared<OrbSpawn>(Rec(1.0f, "move"), Rec(3.0f, "scale"));
    EXPECT_FLOAT_EQ(spawn->Duration(), 3.0f);
    // The one-second child is wrapped in a sequence with a delay of 3 - 1 = 2 s, so both halves of
    // the spawn have equal length and can share one normalized time.
    auto padded = std::dynamic_pointer_cast<OrbSequence>(spawn->ActionOne);
    ASSERT_TRUE(padded);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbDelayTime>(padded->Actions[1]));
    EXPECT_FLOAT_EQ(padded->Actions[1]->Duration(), 2.0f);

    OrbActionExtension::RunAction(obj, spawn);
    Step(3, 0.5f);  // elapsed 0, 0.5, 1.0
    // The last line is the longer child's update in the same frame, so the stop of the shorter one
    // is next to last.
    EXPECT_EQ(journal->lines[journal->lines.size() - 2], "move:stop");
    Step(4, 0.5f);  // elapsed 3.0: the spawn ends with its longer child
    EXPECT_EQ(Running(obj), 0);
    EXPECT_EQ(journal->updates.back(), 1.0f);
    // The delay is not a recorder and logs nothing, so the two stops belong to the two recorded
    // children.
    EXPECT_EQ(journal->stops, 2);
}

TEST_F(OrbSequenceTest, SpawnOfAnArrayNestsFromTheLeft) {
    auto spawn = OrbSpawn::Create({Rec(1.0f, "a"), Rec(2.0f, "b"), Rec(0.5f, "c")});
    EXPECT_FLOAT_EQ(spawn->Duration(), 2.0f);
    // The array becomes a spawn of (a, b) and c, with padding applied at each level: a is brought
    // up to 2 s first, then c.
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbSpawn>(spawn->ActionOne));
    EXPECT_FLOAT_EQ(spawn->ActionTwo->Duration(), 2.0f);  // c padded by 1.5 s
    auto reversed = spawn->Reverse();
    EXPECT_FLOAT_EQ(reversed->Duration(), 2.0f);
}

TEST_F(OrbSequenceTest, ParallelLengthensTheEntriesOfTheCallersArray) {
    OrbFiniteTimeActions list{Rec(1.0f, "a"), Rec(3.0f, "b"), Rec(2.0f, "c")};
    // The pointer is saved before the constructor runs, since that call replaces the shorter
    // entries of the list in place. The longest entry needs no padding and stays the same object.
    auto b = list[1];
    auto parallel = std::make_shared<OrbParallel>(list);
    EXPECT_FLOAT_EQ(parallel->Duration(), 3.0f);
    EXPECT_EQ(list[1], b);
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbSequence>(list[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<OrbSequence>(list[2]));
    EXPECT_EQ(parallel->Actions, list);

    auto obj = Make("obj");
    OrbActionExtension::RunAction(obj, parallel);
    // Seven frames are the one at time 0 plus six of 0.5 s, just enough for the padded length of 3
    // s.
    Step(7, 0.5f);
    EXPECT_EQ(Running(obj), 0);
    EXPECT_EQ(journal->stops, 3);
}

}  // namespace
}  // namespace actions_test
