// Routines on fixed steps: each awaitable, the run-to-first-wait rule, and stopping by destroy, by
// deactivation and by hand.
#include <gmock/gmock.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives coroutines started through Host over engine frames. Each coroutine writes marks with the
// frame number into a Trace, the test advances frames with Step, and comparing the marks pins both
// order and timing. StartRoutine runs the body up to its first wait at once, and later frames
// resume it. Forever and Sentinel serve the stop tests, where a destructor shows that the
// coroutine's locals were released.
class Host : public Component {};

// Logs "<tag>@<frame>" at each point it reaches.
struct Trace {
    std::vector<std::string> marks;
    void Mark(const std::string& tag) { marks.push_back(tag + "@" + std::to_string(Time::frameCount())); }
};

class RoutineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = Make("Host")->AddComponent<Host>();
    }
    Ref<Host> host;
    Trace trace;
};

Routine Frames(Trace& t) {
    t.Mark("begin");
    co_await NextFrame();
    t.Mark("next");
    co_await NextFrame();
    t.Mark("end");
}

TEST_F(RoutineTest, RunsToFirstWaitInsideStartAndResumesOnLaterFrames) {
    // begin is marked before StartRoutine returns. Each NextFrame then costs one frame, so the
    // body finishes in frame 2 of the 3 stepped and the handle reports not running.
    auto h = host->StartRoutine(Frames(trace));
    EXPECT_THAT(trace.marks, ElementsAre("begin@0"));
    EXPECT_TRUE(h.IsRunning());
    Step(3);
    EXPECT_THAT(trace.marks, ElementsAre("begin@0", "next@1", "end@2"));
    EXPECT_FALSE(h.IsRunning());
}

Routine Seconds(Trace& t, float s) {
    co_await WaitForSeconds(s);
    t.Mark("waited");
}

TEST_F(RoutineTest, ZeroSecondsResumesOnTheNextFrameNotInsideTheCall) {
    host->StartRoutine(Seconds(trace, 0));
    EXPECT_TRUE(trace.marks.empty());
    Step();
    EXPECT_THAT(trace.marks, ElementsAre("waited@1"));
}

TEST_F(RoutineTest, SecondsUseGameTimeAndTimeScaleZeroHolds) {
    host->StartRoutine(Seconds(trace, 0.5f));
    Step(10, 0.04f);  // 0.4 s
    EXPECT_TRUE(trace.marks.empty());
    Time::SetTimeScale(0);
    Step(100, 0.04f);
    EXPECT_TRUE(trace.marks.empty());
    Time::SetTimeScale(1);
    Step(3, 0.04f);  // 0.44, 0.48, 0.52
    // Frames 1 to 10 give 0.4 s, frames 11 to 110 add nothing at scale 0, and 0.52 s in frame 113
    // is the first sum to reach 0.5.
    EXPECT_THAT(trace.marks, ElementsAre("waited@113"));
}

Routine Realtime(Trace& t) {
    co_await WaitForSecondsRealtime(0.125f);
    t.Mark("real");
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    Time::SetTimeScale(0);
    host->StartRoutine(Realtime(trace));
    // 0.0625 and 0.125 are exact in binary, so the wait ends in frame 2 with no rounding error,
    // although game time stands still.
    Step(3, 0.0625f);
    EXPECT_THAT(trace.marks, ElementsAre("real@2"));
}

Routine Condition(Trace& t, const int& counter) {
    co_await WaitUntil([&] { return counter >= 3; });
    t.Mark("until");
    co_await WaitWhile([&] { return counter < 5; });
    t.Mark("while");
}

TEST_F(RoutineTest, ConditionsAreCheckedOncePerFrame) {
    int counter = 0;
    host->StartRoutine(Condition(trace, counter));
    for (int i = 0; i < 6; ++i) {
        // The counter rises before the frame that looks at it, so it is 3 during frame 3 and 5
        // during frame 5.
        ++counter;
        Step();
    }
    EXPECT_THAT(trace.marks, ElementsAre("until@3", "while@5"));
}

Routine EndOfFrame(Trace& t) {
    co_await WaitForEndOfFrame();
    t.Mark("eof");
    co_await NextFrame();
    t.Mark("next");
}

TEST_F(RoutineTest, EndOfFrameResumesAtTheEndOfTheCurrentFrame) {
    Step();
    host->StartRoutine(EndOfFrame(trace));
    Step(2);
    EXPECT_THAT(trace.marks, ElementsAre("eof@2", "next@3"));
}

Routine Child(Trace& t) {
    t.Mark("child");
    co_await WaitForSeconds(0.05f);
    t.Mark("child done");
}

Routine Parent(Trace& t) {
    co_await Child(t);
    t.Mark("parent");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItHasFinished) {
    host->StartRoutine(Parent(trace));
    // Game time reaches 0.02, 0.04 and 0.06, so the child passes 0.05 in frame 3. The parent's
    // frame is left open below; only its place after the child is checked.
    Step(4, 0.02f);
    ASSERT_GE(trace.marks.size(), 3u);
    EXPECT_EQ(trace.marks[0], "child@0");
    EXPECT_EQ(trace.marks[1], "child done@3");
    EXPECT_EQ(trace.marks[2].substr(0, 7), "parent@");
}

TEST_F(RoutineTest, AwaitingAnAsyncOperation) {
    auto op = std::make_shared<AsyncOperation>();
    // The operation and the trace come in as parameters, not captures: the lambda object dies at
    // the end of this statement, while parameters live in the coroutine frame until it is
    // destroyed.
    host->StartRoutine([](Trace& t, std::shared_ptr<AsyncOperation> o) -> Routine {
        co_await o;
        t.Mark("op");
    }(trace, op));
    Step(3);
    EXPECT_TRUE(trace.marks.empty());
    op->Complete();
    Step();
    EXPECT_THAT(trace.marks, ElementsAre("op@4"));
}

// A local whose destructor tells us the routine's frame is gone.
struct Sentinel {
    // Must outlive the coroutine frame, since the destructor writes through it.
    bool* released;
    ~Sentinel() { *released = true; }
};

Routine Forever(Trace& t, bool* released) {
    // The loop has no exit, so this destructor runs only when the suspended frame is destroyed
    // from outside.
    Sentinel s{released};
    while (true) {
        t.Mark("tick");
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndReleasesTheirLocals) {
    bool released = false;
    auto h = host->StartRoutine(Forever(trace, &released));
    Step(2);
    // Takes effect without a Step, and activating again does not bring the routine back.
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(released);
    host->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(trace.marks.size(), 3u);  // ticks at frames 0, 1, 2 only
}

TEST_F(RoutineTest, DestroyStopsRoutinesAtTheTeardown) {
    bool released = false;
    host->StartRoutine(Forever(trace, &released));
    Object::Destroy(host->gameObject());
    Step();
    EXPECT_TRUE(released);
    // Counted after the teardown frame, so the test leaves open whether that frame still ticks and
    // checks only the later ones.
    size_t n = trace.marks.size();
    Step(3);
    EXPECT_EQ(trace.marks.size(), n);
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutines) {
    bool r1 = false, r2 = false;
    auto a = host->StartRoutine(Forever(trace, &r1));
    host->StartRoutine(Forever(trace, &r2));
    host->StopRoutine(a);
    EXPECT_TRUE(r1);
    EXPECT_FALSE(r2);
    host->StopAllRoutines();
    EXPECT_TRUE(r2);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAfterItsCurrentStep) {
    // The coroutine holds a reference to this handle, which is assigned only after StartRoutine
    // returns; the NextFrame before StopRoutine makes sure it is filled in by then.
    RoutineHandle self;
    bool released = false;
    self = host->StartRoutine([](Trace& t, RoutineHandle& me, Host* h, bool* rel) -> Routine {
        Sentinel s{rel};
        co_await NextFrame();
        h->StopRoutine(me);
        t.Mark("after stop");  // the current step runs to its next wait
        co_await NextFrame();
        t.Mark("never");
    }(trace, self, host.get(), &released));
    Step(3);
    EXPECT_THAT(trace.marks, ElementsAre("after stop@1"));
    EXPECT_TRUE(released);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndStartsNothing) {
    host->gameObject()->SetActive(false);
    auto h = host->StartRoutine(Frames(trace));
    EXPECT_FALSE(h.IsRunning());
    // Not even begin is marked: calling Frames only creates the coroutine, and its body waits for
    // a start that is refused.
    EXPECT_TRUE(trace.marks.empty());
    EXPECT_TRUE(Logged("Coroutine couldn't be started"));
}

TEST_F(RoutineTest, ExceptionInsideARoutineIsLoggedAndEndsIt) {
    auto h = host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }());
    Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Logged("boom"));
}

}  // namespace
