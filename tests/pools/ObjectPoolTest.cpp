// The object pool over real stored templates (assets/prefabs/actions), frame by frame: preload, refill,
// take, hand back, destroy through the pool, reset.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "pools/ObjectPool.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// The path serves both to load the stored template and as the key of its idle set.
const std::string kSpark = "prefabs/actions/Spark";

class ObjectPoolTest : public test::EngineFixture {
protected:
    static Ref<ObjectPool> Pool() { return ObjectPool::Instance(); }
};

TEST_F(ObjectPoolTest, SecondPreloadOfAPathChangesNothing) {
    ObjectPool::Preload(kSpark, 5);
    // The first call fixes the target: neither the idle count nor the refill target moves from 5
    // to 10 or 15.
    ObjectPool::Preload(kSpark, 10);
    EXPECT_EQ(Pool()->IdleCount(kSpark), 5);
    EXPECT_EQ(Pool()->RefillTarget(kSpark), 5);
    EXPECT_EQ(Pool()->gameObject()->name(), "ObjectPool (Singleton)");
    // Template plus copies under the pool's object, which survives scene loads.
    EXPECT_EQ(Pool()->transform()->childCount(), 6);
    EXPECT_EQ(Pool()->gameObject()->scene(), engine().surviveScene());
}

TEST_F(ObjectPoolTest, RefillMakesWhatWasTakenAndLogsIt) {
    ObjectPool::Preload(kSpark, 5);
    // New copies finish their first-frame routine here. Without this frame, the copies taken below
    // would be switched off again by it.
    Step();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ObjectPool::GetObject(kSpark, true));
    EXPECT_EQ(Pool()->IdleCount(kSpark), 2);
    // Refilling compares only the idle count with the target: 5 - 2 = 3 are made. The three copies
    // still out are not counted, so eight now exist besides the template.
    ObjectPool::RefillPool();
    EXPECT_TRUE(Logged("path is " + kSpark + " addNum 3"));
    EXPECT_EQ(Pool()->IdleCount(kSpark), 5);
    // The earlier "addNum 3" has to go, or it would be found by the check that a full pool logs
    // nothing.
    ClearLog();
    ObjectPool::RefillPool();
    EXPECT_FALSE(Logged("addNum"));
}

TEST_F(ObjectPoolTest, TakingFromAPathNeverPreloaded) {
    // With true, only a preloaded path can supply an object. With false, the template is loaded
    // and copied on demand, without creating an idle set for the path.
    EXPECT_FALSE(ObjectPool::GetObject(kSpark, true));
    Ref<GameObject> copy = ObjectPool::GetObject(kSpark, false);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->transform()->localPosition().Exactly(Vector3(0, 0, 0)));
    EXPECT_EQ(copy->transform()->parent(), nullptr);  // at the scene root
    EXPECT_EQ(copy->transform()->childCount(), 1);
    // Handed back: its path has no idle set, so it is destroyed.
    ObjectPool::PoolObject(copy, 0.0f);
    Step(2);
    // A Ref to a destroyed object tests false, which is how these cases tell destroyed from merely
    // hidden.
    EXPECT_FALSE(copy);
}

TEST_F(ObjectPoolTest, HandingBackRejoinsTheIdleSetOnALaterFrame) {
    ObjectPool::Preload(kSpark, 1);
    Step();
    Ref<GameObject> copy = ObjectPool::GetObject(kSpark, true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform()->parent(), Pool()->transform());  // still under the pool until re-parented
    // The copy waits out its delay before it counts as idle: still 0 after 0.25 s, and 1 once 0.5
    // s have passed.
    ObjectPool::PoolObject(copy, 0.5f);
    EXPECT_EQ(Pool()->IdleCount(kSpark), 0);
    Step(1, 0.25f);
    EXPECT_EQ(Pool()->IdleCount(kSpark), 0);
    Step(1, 0.25f);
    EXPECT_EQ(Pool()->IdleCount(kSpark), 1);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(ObjectPool::GetObject(kSpark, true), copy);  // the same copy again
}

TEST_F(ObjectPoolTest, PoolDestroyOfAPoolMadeObjectIgnoresTheDelay) {
    ObjectPool::Preload(kSpark, 1);
    Step();
    Ref<GameObject> copy = ObjectPool::GetObject(kSpark, true);
    Ref<GameObject> holder = Make("holder");
    // Moving the copy out of the pool's tree makes the parent check below meaningful, as a copy
    // just taken still sits under the pool.
    copy->transform()->SetParent(holder->transform(), false);
    // The 2 s delay does not apply to a pool-made object: it is hidden and moved back within the
    // call, and is idle again after one frame.
    ObjectPool::PoolDestroy(copy, 2.0f, "");
    EXPECT_FALSE(copy->activeSelf());  // hidden at once
    EXPECT_EQ(copy->transform()->parent(), Pool()->transform());
    Step();
    EXPECT_EQ(Pool()->IdleCount(kSpark), 1);
    // 200 frames of 0.02 s are 4 s, well past the 2 s, to show that no delayed destruction
    // follows.
    Step(200, 0.02f);
    EXPECT_TRUE(copy);
}

TEST_F(ObjectPoolTest, PoolDestroyOfAPlainObjectReturnsItsPoolMadeChildren) {
    ObjectPool::Preload(kSpark, 2);
    Step();
    Ref<GameObject> parent = Make("parent");
    Ref<GameObject> plainChild = Make("plain", parent->transform());
    Ref<GameObject> a = ObjectPool::GetObject(kSpark, true);
    Ref<GameObject> b = ObjectPool::GetObject(kSpark, true);
    a->transform()->SetParent(parent->transform(), false);
    b->transform()->SetParent(parent->transform(), false);
    // The pool-made children leave the parent early and rejoin the idle set, while the parent
    // lives on for its 1 s. Left in place, they would be destroyed together with it.
    ObjectPool::PoolDestroy(parent, 1.0f, "");
    Step(1, 0.25f);
    EXPECT_EQ(Pool()->IdleCount(kSpark), 2);
    EXPECT_TRUE(parent);
    // This brings the total to 1.25 s, past the delay, so the parent is gone and its plain child
    // with it.
    Step(4, 0.25f);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(plainChild);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

TEST_F(ObjectPoolTest, ACopyTakenInItsFirstFrameIsStillPutAwayByItsPendingRoutine) {
    ObjectPool::Preload(kSpark, 1);
    // No frame has run since the preload, so the routine started with the copy is still pending.
    // Taking the copy does not cancel it, and the next frame hides the copy although a caller
    // holds it. Code that preloads should let a frame pass before taking.
    Ref<GameObject> copy = ObjectPool::GetObject(kSpark, true);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->activeSelf());
    Step();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(copy->transform()->position().Exactly(Vector3(0, 0, 0)));
}

TEST_F(ObjectPoolTest, AfterResetACopyThatWasOutIsDestroyedWhenHandedBack) {
    ObjectPool::Preload(kSpark, 2);
    Step();
    Ref<GameObject> out = ObjectPool::GetObject(kSpark, true);
    // Outside the pool's tree the copy survives the reset, which clears everything below the pool,
    // the template included.
    out->transform()->SetParent(nullptr, false);
    ObjectPool::Reset();
    Step();
    EXPECT_EQ(Pool()->transform()->childCount(), 0);
    EXPECT_TRUE(out);
    // The reset removed the path's idle set, so there is nothing to rejoin and the copy is
    // destroyed.
    ObjectPool::PoolObject(out, 0.0f);
    Step(2);
    EXPECT_FALSE(out);
}

TEST_F(ObjectPoolTest, MissingStoredObjectWarnsAndMakesNothing) {
    ObjectPool::Preload("prefabs/actions/Nothing", 3);
    EXPECT_TRUE(Logged("Path don't have prefab path is :prefabs/actions/Nothing"));
    EXPECT_EQ(Pool()->IdleCount("prefabs/actions/Nothing"), 0);
    // The target is recorded even though no template was found, so a refill tries the path again
    // and repeats the warning.
    EXPECT_EQ(Pool()->RefillTarget("prefabs/actions/Nothing"), 3);
    EXPECT_FALSE(ObjectPool::GetObject("prefabs/actions/Nothing", false));
    ClearLog();
    ObjectPool::RefillPool();
    EXPECT_TRUE(Logged("Path don't have prefab path is :prefabs/actions/Nothing"));
}

TEST_F(ObjectPoolTest, ADestroyedIdleCopyIsReplacedFromTheStoredObject) {
    ObjectPool::Preload(kSpark, 1);
    Step();
    Ref<GameObject> only = ObjectPool::GetObject(kSpark, true);
    ObjectPool::PoolObject(only, 0.0f);
    Step();
    // The copy is idle at this point and is destroyed behind the pool's back, leaving a dead entry
    // in the idle set.
    engine::Object::Destroy(only);
    Step();
    Ref<GameObject> fresh = ObjectPool::GetObject(kSpark, true);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, only);
    // Taking skipped the dead entry and made a new copy without removing it. The idle count can
    // therefore exceed the number of usable copies.
    EXPECT_EQ(Pool()->IdleCount(kSpark), 1);  // the destroyed entry stays until a reset
}

TEST_F(ObjectPoolTest, NothingHappensOnceTheApplicationQuits) {
    ObjectPool::Preload(kSpark, 1);
    engine().DeliverQuit();
    // After quitting, Instance returns an empty Ref, so the static calls have to cope without a
    // pool. The last two check only that they return without crashing.
    EXPECT_FALSE(ObjectPool::Instance());
    EXPECT_FALSE(ObjectPool::GetObject(kSpark, false));
    ObjectPool::Preload(kSpark, 1);
    ObjectPool::RefillPool();
}

}  // namespace
