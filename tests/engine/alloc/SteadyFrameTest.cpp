// A steady-state frame allocates nothing: counted with a replaced global allocator (counts are exact and
// deterministic, unlike timings).
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Fills a scene with 2000 objects that move every frame, gives every tenth one an endless routine,
// and counts the allocations of 60 frames after a short warm-up.
class Mover : public Component {
public:
    void Update() override {
        transform()->SetLocalPosition(transform()->localPosition() + Vector3(Time::deltaTime(), 0, 0));
    }
    void LateUpdate() override { ++late; }
    int late = 0;
};

// Never ends on its own; the counter is held by reference, so it must outlive every resume.
Routine Ticker(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
        co_await WaitForSeconds(0.01f);
    }
}

class SteadyFrameTest : public test::EngineFixture {};

TEST_F(SteadyFrameTest, AFrameOfObjectsAndRoutinesAllocatesNothing) {
    int ticks = 0;
    for (int i = 0; i < 2000; ++i) {
        auto g = Make("O" + std::to_string(i));
        auto m = g->AddComponent<Mover>();
        if (i % 10 == 0) m->StartRoutine(Ticker(ticks));
    }
    Step(5);  // starts, first waits, list growth
    size_t before = test::AllocationCount();
    Step(60);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // 200 routines share the counter and a round takes at least one frame, so the five warm-up
    // frames alone could not pass 2000.
    EXPECT_GT(ticks, 2000);
}

}  // namespace
