// The routine acts frame by frame: tweens, delays, sequences, joints, clearing, stopping, scene loads and
// targets destroyed under running acts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actlib/ActLib.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace ActLib;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// An assets folder of one empty scene, for the scene-load test.
std::string EmptySceneAssets() {
    // The lambda runs on the first call only, so every test in the process shares one folder, and
    // later calls just return its path.
    static const std::string dir = [] {
        std::string d = test::MakeTempDir("actlib-assets");
        std::filesystem::create_directories(d + "/scenes");
        // The stream is a temporary that closes at the end of this statement, so the scene text is
        // on disk before the path is handed out.
        std::ofstream(d + "/scenes/Empty.scene") << R"({"objects": [{"name": "Floor"}]})";
        return d;
    }();
    return dir;
}

class ActLibTest : public test::EngineFixture {
protected:
    std::string AssetsDir() const override { return EmptySceneAssets(); }
    static Ref<ActMgr> Mgr() { return ActMgr::Instance(); }
    // A call act that records when (frame) it ran.
    ActPtr Mark(const std::string& what) {
        // The name is copied because the act runs long after this call returns. The fixture is
        // held by pointer, so a marked act must not run once the test object is gone.
        return std::make_shared<ActCallFunc>([this, what] {
            marks.push_back({what, engine::Time::frameCount()});
        });
    }
    // Gives the frame of the first run under that name, or -1 if it never ran. Waits test for > 0
    // and "did not run" checks compare with -1.
    int FrameOf(const std::string& what) const {
        for (const auto& [w, f] : marks)
            if (w == what) return f;
        return -1;
    }
    std::vector<std::pair<std::string, int>> marks;
};

// Each hand-over from one child to the next costs a frame or so on top of the child's own time,
// which is why the expected frame gaps are a little larger than seconds times 60.
TEST_F(ActLibTest, ASequenceRunsMoveCallDelayCallJointCallInOrder) {
    auto box = Make("Box");
    box->transform()->SetLocalPosition({3, 0, 0});
    // Both children take 1 s and run side by side, so the joint lasts about 60 frames, not 120,
    // although it adds nothing to the sequence's Duration().
    auto joint = std::make_shared<ActJoint>(
        std::vector<ActPtr>{ActRotateTo::create(1, {0, 0, 90}), ActScaleTo::create(1, {2, 2, 2})});
    auto seq = std::make_shared<ActSeqences>(
        std::vector<ActPtr>{ActMoveToLocal::create(1, {0, 0, 0}), Mark("first"),
                            std::make_shared<ActDelay>(0.2f), Mark("second"), joint, Mark("last")});
    // The sum of the children's own durations: the joint's is 0, whatever its children take.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.2f);
    bool done = false;
    seq->DoneEvents.Add([&] { done = true; });
    // Taken before PlayAct, because the frame gaps below are counted from the moment the sequence
    // starts.
    const int start = engine::Time::frameCount();
    ActMgrExtension::PlayAct(box, seq);

    Step(30);  // half way along the move
    // The move covers 3 units in 60 frames, 0.05 a frame, so the tolerance of 0.06 allows for one
    // frame of offset.
    EXPECT_NEAR(box->transform()->localPosition().x, 1.5f, 0.06f);
    ASSERT_TRUE(StepUntil([&] { return FrameOf("first") > 0; }));
    EXPECT_EQ(box->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_NEAR(FrameOf("first") - start, 62, 1);  // the move's last step, then the next frame
    ASSERT_TRUE(StepUntil([&] { return FrameOf("second") > 0; }));
    EXPECT_NEAR(FrameOf("second") - FrameOf("first"), 14, 1);  // the next frame, then 0.2 s
    Step(30);                                                  // the turn and the scale together, half way
    EXPECT_NEAR(box->transform()->localScale().x, 1.5f, 0.06f);
    // The turn makes 1.5 degrees a frame, so 3 degrees is two frames of slack around the half-way
    // angle.
    EXPECT_NEAR(box->transform()->eulerAngles().z, 45, 3);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_NEAR(FrameOf("last") - FrameOf("second"), 63, 2);
    EXPECT_EQ(box->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(box->transform()->eulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(Mgr()->ActsOf(box));
}

// The frame times are chosen to overshoot: at 0.3 s the 0.7 s move needs three steps (0.9 s), and
// a single 1.5 s step passes both durations. The comparisons are exact, so a tween that ran past
// its end or stopped just short would fail.
TEST_F(ActLibTest, TweensEndExactlyOnTheirValueWhateverTheFrameTimes) {
    const float frames[] = {1 / 60.0f, 1 / 7.0f, 0.3f, 1.5f};
    for (float dt : frames) {
        auto box = Make("Box");
        ActMgrExtension::PlayAct(box, std::make_shared<ActScaleTo>(1.0f, 2.0f));
        ActMgrExtension::PlayAct(box, std::make_shared<ActMoveToWorld>(0.7f, Vector3(1, 2, 3)));
        ASSERT_TRUE(StepUntil([&] { return !Mgr()->ActsOf(box); }, 200, dt)) << dt;
        EXPECT_EQ(box->transform()->localScale(), Vector3(2, 2, 2)) << dt;
        EXPECT_EQ(box->transform()->position(), Vector3(1, 2, 3)) << dt;
    }
    auto now = Make("Now");  // duration 0: the end value in the first step
    ActMgrExtension::PlayAct(now, ActMoveToLocal::create(0, {5, 0, 0}));
    // There is no Step before this check, so the value must already be set inside PlayAct.
    EXPECT_EQ(now->transform()->localPosition(), Vector3(5, 0, 0));
}

TEST_F(ActLibTest, TheAnchorTweenMovesARectangleAndSkipsAnObjectWithout) {
    auto panel = Make("Panel");
    auto rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({10, 0});
    auto slide = std::make_shared<ActUIAnchorPositionChangeTo>(0.5f, engine::Vector2(-30, 20));
    ActMgrExtension::PlayAct(panel, slide);
    Step(15);
    // Started before the first frame (a delta time of 0), stepped at the end of each frame since: 14 of
    // the 30 steps of game time done.
    EXPECT_NEAR(rect->anchoredPosition().x, 10 - 40 * 14 / 30.0f, 1e-3);
    ASSERT_TRUE(StepUntil([&] { return slide->isDone; }, 40));
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(-30, 20));

    auto plain = Make("Plain");
    ActMgrExtension::PlayAct(plain,
                             std::make_shared<ActUIAnchorPositionChangeTo>(0.5f, engine::Vector2(1, 1)));
    EXPECT_TRUE(Logged("ActUIAnchorPositionChangeTo: 'Plain' has no RectTransform"));
    // The act is dropped during PlayAct itself, as no frame is stepped in between. An act that
    // can't work must not stay registered on its target.
    EXPECT_FALSE(Mgr()->ActsOf(plain));
}

TEST_F(ActLibTest, TwoActsOnOneTargetRunTogetherAndLeaveNoSet) {
    auto box = Make("Box");
    ActMgrExtension::PlayAct(box, ActMoveToLocal::create(0.5f, {1, 0, 0}));
    ActMgrExtension::PlayAct(box, ActScaleTo::create(1, {3, 3, 3}));
    ASSERT_TRUE(Mgr()->ActsOf(box));
    EXPECT_EQ(Mgr()->ActsOf(box)->size(), 2u);
    // One step more than the 30 frames of the 0.5 s move, because the first step has a delta time
    // of 0. The 1 s scale is then half way from 1 to 3, so about 2.
    Step(31);
    EXPECT_EQ(box->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(Mgr()->ActsOf(box)->size(), 1u);
    EXPECT_NEAR(box->transform()->localScale().x, 2, 0.1f);
    Step(31);
    EXPECT_FALSE(Mgr()->ActsOf(box));
    // The entry of the target itself must go with its last act. An empty set left behind would
    // still be counted here.
    EXPECT_EQ(Mgr()->TargetCount(), 0u);
}

TEST_F(ActLibTest, StoppingAndClearing) {
    auto box = Make("Box");
    ActMgrExtension::PlayAct(box, ActMoveToLocal::create(1, {4, 0, 0}));
    ActMgrExtension::StopPlayAllActs(box);  // right after starting: nothing moved, the set is gone
    EXPECT_FALSE(Mgr()->ActsOf(box));
    Step(10);
    EXPECT_EQ(box->transform()->localPosition(), Vector3(0, 0, 0));

    // A stopped sequence stops the child it is waiting on as well.
    ActMgrExtension::PlayActs(box, {ActScaleTo::create(1, {2, 2, 2}), Mark("never")});
    Step(10);
    // Ten frames into a 1 s scale, so the value lies strictly between 1 and 2 and shows whether
    // the child goes on moving.
    const Vector3 scaled = box->transform()->localScale();
    ActMgrExtension::StopPlayAllActs(box);
    // Longer than the rest of the scale, so a child that was still running would reach 2 and let
    // the sequence go on to its call.
    Step(80);
    EXPECT_EQ(box->transform()->localScale(), scaled);
    EXPECT_EQ(FrameOf("never"), -1);

    // Clearing forgets the acts without stopping them.
    ActMgrExtension::PlayAct(box, ActMoveToLocal::create(0.5f, {2, 0, 0}));
    Mgr()->ClearActs(box);
    EXPECT_FALSE(Mgr()->ActsOf(box));
    // Enough frames for the whole 0.5 s move. The box arrives at 2 although the manager no longer
    // lists the act, which is the difference from stopping.
    Step(31);
    EXPECT_EQ(box->transform()->localPosition(), Vector3(2, 0, 0));

    // A missing target does nothing.
    Mgr()->AddAct(std::make_shared<ActDelay>(1), Ref<GameObject>());
    Mgr()->StopPlayAllActs(Ref<GameObject>());
    EXPECT_EQ(Mgr()->TargetCount(), 0u);
}

TEST_F(ActLibTest, ClearActWaitsOneFrameAndDelayItsSeconds) {
    auto box = Make("Box");
    auto clear = std::make_shared<ActClear>();
    auto delay = std::make_shared<ActDelay>(0.5f);
    ActMgrExtension::PlayAct(box, clear);
    ActMgrExtension::PlayAct(box, delay);
    EXPECT_FALSE(clear->isDone);
    Step();
    EXPECT_TRUE(clear->isDone);
    // Now 29 frames in, 0.483 s at most, so the delay must still be waiting. Two more frames bring
    // it to its end.
    Step(28);
    EXPECT_FALSE(delay->isDone);
    Step(2);
    EXPECT_TRUE(delay->isDone);
}

TEST_F(ActLibTest, AJointWithACallAmongItsChildrenStillEnds) {
    auto box = Make("Box");
    auto joint =
        std::make_shared<ActJoint>(std::vector<ActPtr>{Mark("call"), ActScaleTo::create(0.5f, {2, 2, 2})});
    ActMgrExtension::PlayAct(box, joint);
    // The call has already run inside PlayAct, so one child is finished before any frame is
    // stepped. The joint must count that early end too, or the wait below would run out of its 60
    // frames.
    EXPECT_EQ(FrameOf("call"), engine::Time::frameCount());
    ASSERT_TRUE(StepUntil([&] { return joint->isDone; }, 60));
    EXPECT_EQ(joint->doneCount, 0);
}

TEST_F(ActLibTest, ASceneLoadStopsEveryActAndEmptiesTheMap) {
    auto box = Make("Box");
    ActMgrExtension::PlayAct(box, ActMoveToLocal::create(2, {4, 0, 0}));
    auto keeper = Make("Keeper");
    // The keeper outlives the scene change, so its acts can't end merely because their target went
    // away. Only a real stop by the manager holds it in place.
    engine::Object::DontDestroyOnLoad(keeper.get());
    auto seq = std::make_shared<ActSeqences>(
        std::vector<ActPtr>{ActMoveToLocal::create(2, {4, 0, 0}), Mark("after")});
    ActMgrExtension::PlayAct(keeper, seq);
    Step(10);
    ASSERT_TRUE(engine::SceneManager::LoadScenePath("scenes/Empty"));
    Step();
    EXPECT_EQ(Mgr()->TargetCount(), 0u);
    const Vector3 held = keeper->transform()->localPosition();
    // The move needs 120 frames and has had about 10, so 150 more would finish it and run the call
    // if either were still active.
    Step(150);
    EXPECT_EQ(keeper->transform()->localPosition(), held);  // its move was stopped, not just forgotten
    EXPECT_EQ(FrameOf("after"), -1);
}

TEST_F(ActLibTest, ActsWhoseTargetIsDestroyedEndQuietlyAndLeaveTheManager) {
    auto box = Make("Box");
    bool told = false;
    auto joint = std::make_shared<ActJoint>(
        std::vector<ActPtr>{ActRotateTo::create(1, {0, 0, 90}), ActScaleTo::create(1, {2, 2, 2})});
    joint->DoneEvents.Add([&] { told = true; });
    ActMgrExtension::PlayActs(box, {ActMoveToLocal::create(0.2f, {1, 0, 0}), joint, Mark("after")});
    ActMgrExtension::PlayAct(box, std::make_shared<ActMoveToWorld>(0.5f, Vector3(0, 3, 0)));
    // The 0.2 s move is over by now, the joint is part way through its turn and scale, and the
    // separate 0.5 s world move is still going. The destruction therefore hits a nested act and a
    // plain one together.
    Step(20);
    engine::Object::Destroy(box);
    // Emptied after the Destroy call, so the final check covers just what the orphaned acts log in
    // the frames that follow.
    ClearLog();
    Step(120);
    EXPECT_EQ(Mgr()->TargetCount(), 0u);
    // Losing the target is not completion: the joint's done notification stays silent, and the
    // sequence does not go on to its call.
    EXPECT_FALSE(told);
    EXPECT_EQ(FrameOf("after"), -1);
    EXPECT_TRUE(logs().empty());
}

TEST_F(ActLibTest, BounceIsThreeWorldMovesOfTheActionEngine) {
    auto ball = Make("Ball");
    auto bounce = ActionUtils::GetBounce(0.5f, ball, {2, 0, 0}, 0.1f);
    // Asserted, not expected, because the next check dereferences the result. The act is never
    // played here; only its total duration is read.
    ASSERT_TRUE(bounce);
    // 0.5 - 0.06 s out past the point, 0.02 s back past it, 0.02 s onto it.
    EXPECT_NEAR(bounce->Duration(), 0.48f, 1e-5);
    // Without a target there is nothing to build, so the result is empty and callers have to test
    // it before playing it.
    EXPECT_FALSE(ActionUtils::GetBounce(0.5f, Ref<GameObject>(), {2, 0, 0}, 0.1f));
}

}  // namespace
