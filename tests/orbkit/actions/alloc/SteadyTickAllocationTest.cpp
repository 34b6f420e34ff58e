// A steady-state tick of the action manager allocates nothing: counted with a replaced global allocator
// (counts are exact and deterministic, unlike timings). The mix is the benchmark's: relative and absolute
// moves, eased moves, sequences of move and scale, and endless rotations, which start a fresh inner state
// every cycle.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbActionManager.h"
#include "orbkit/actions/OrbEaseActions.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbRotateBy.h"
#include "orbkit/actions/OrbScaleTo.h"
#include "orbkit/actions/OrbSequence.h"
#include "orbkit/actions/OrbStatePool.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace OrbKit::Actions;
using engine::Vector3;

class SteadyTickAllocationTest : public test::EngineFixture {};

TEST_F(SteadyTickAllocationTest, ATickOfMixedActionsAllocatesNothing) {
    if (!detail::StatePoolEnabled()) GTEST_SKIP() << "sanitizer build: states come from the plain heap";
    auto forever = [](float seconds) {
        return std::make_shared<OrbRepeatForever>(std::make_shared<OrbRotateBy>(seconds, 0.0f, 0.0f, 360.0f));
    };
    for (int i = 0; i < 400; ++i) {
        auto obj = Make("o" + std::to_string(i));
        OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveBy>(1000.0f, Vector3(1, 0, 0)));
        OrbActionExtension::RunAction(obj, std::make_shared<OrbEaseSineInOut>(std::make_shared<OrbMoveTo>(
                                               1000.0f, Vector3(0, 5, 0), false)));
        // Short cycles: every few frames a cycle ends and fresh inner states (a sequence's children too)
        // are made.
        OrbActionExtension::RunAction(obj, std::make_shared<OrbRepeatForever>(OrbSequence::Create(
                                               {std::make_shared<OrbMoveBy>(0.05f, Vector3(0, 1, 0)),
                                                std::make_shared<OrbScaleTo>(0.05f, 1.5f)})));
        OrbActionExtension::RunAction(obj, forever(0.1f + 0.01f * static_cast<float>(i % 7)));
    }
    Step(30);  // manager start, first ticks, every free list warm
    auto manager = OrbActionManager::Instance();
    const size_t before = test::AllocationCount();
    for (int i = 0; i < 120; ++i) manager->Tick(1.0f / 60.0f);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(manager->TargetCount(), 400u);
}

TEST_F(SteadyTickAllocationTest, AFullEngineFrameWithRunningActionsAllocatesNothing) {
    if (!detail::StatePoolEnabled()) GTEST_SKIP() << "sanitizer build: states come from the plain heap";
    for (int i = 0; i < 200; ++i) {
        auto obj = Make("o" + std::to_string(i));
        OrbActionExtension::RunAction(
            obj, std::make_shared<OrbRepeatForever>(std::make_shared<OrbRotateBy>(0.1f, 90.0f)));
        OrbActionExtension::RunAction(obj, std::make_shared<OrbMoveBy>(1000.0f, Vector3(1, 0, 0)));
    }
    Step(30);
    const size_t before = test::AllocationCount();
    Step(60);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
}

// Once every state is gone, the pool carves the next ones side by side again instead of handing out
// blocks scattered by the earlier runs (which made the next run's tick read from far-apart places).
TEST(StateMemoryTest, AfterEveryBlockIsReleasedNewBlocksAreCarvedSideBySide) {
    if (!detail::StatePoolEnabled()) GTEST_SKIP() << "sanitizer build: states come from the plain heap";
    if (detail::StateBlocksInUse() != 0) GTEST_SKIP() << "states of an earlier test are still alive";
    constexpr size_t kBlocks = 64;
    char* first[kBlocks];
    for (size_t i = 0; i < kBlocks; ++i)
        first[i] = static_cast<char*>(detail::AllocateStateMemory(i % 2 ? 96 : 128));
    // Released out of order, one kept back: the lists then hold the rest, reused last-released first.
    const size_t order[] = {5, 1, 60, 2, 33, 7};
    for (size_t i : order) detail::FreeStateMemory(first[i], i % 2 ? 96 : 128);
    EXPECT_EQ(detail::AllocateStateMemory(128), first[2]);
    detail::FreeStateMemory(first[2], 128);
    for (size_t i = 0; i < kBlocks; ++i)
        if (std::find(std::begin(order), std::end(order), i) == std::end(order))
            detail::FreeStateMemory(first[i], i % 2 ? 96 : 128);
    EXPECT_EQ(detail::StateBlocksInUse(), 0u);
    char* again[kBlocks];
    for (size_t i = 0; i < kBlocks; ++i)
        again[i] = static_cast<char*>(detail::AllocateStateMemory(i % 2 ? 96 : 128));
    for (size_t i = 1; i < kBlocks; ++i) EXPECT_EQ(again[i], again[i - 1] + (i % 2 ? 128 : 96)) << i;
    for (size_t i = 0; i < kBlocks; ++i) detail::FreeStateMemory(again[i], i % 2 ? 96 : 128);
}

}  // namespace
