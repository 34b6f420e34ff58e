/*
 * Checks two ways to get hold of components: a per-type lookup that remembers the live instance it
 * found, and a pool that hands out copies of a template. Both keep references to objects that may
 * be destroyed elsewhere, so the cases destroy such objects, step a frame and ask again. A
 * remembered reference has to be tested for life before it is returned.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentBinder.h"
#include "pools/ComponentPool.h"
#include "pools/SingleObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// A type of its own, so that a search by type finds only what these tests create.
class Beacon : public engine::Component {};

class SingleObjectTest : public test::EngineFixture {};

TEST_F(SingleObjectTest, FindsTheLiveComponentAndSearchesAgainWhenItIsGone) {
    // A failed search is not remembered; otherwise the component added next would stay unseen.
    EXPECT_FALSE(OrbKit::SingleObject::Get<Beacon>());
    auto first = Make("first")->AddComponent<Beacon>();
    EXPECT_EQ(OrbKit::SingleObject::Get<Beacon>(), first);  // searched again: none was found before
    auto second = Make("second")->AddComponent<Beacon>();
    EXPECT_EQ(OrbKit::SingleObject::Get<Beacon>(), first);  // cached
    // Destroying the cached one forces a new search, which now finds the second. The frame in
    // between lets the destruction take effect.
    engine::Object::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(OrbKit::SingleObject::Get<Beacon>(), second);
}

TEST_F(SingleObjectTest, ANewEngineStartsWithAnEmptyCache) {
    auto b = Make("b")->AddComponent<Beacon>();
    ASSERT_TRUE(OrbKit::SingleObject::Get<Beacon>());
    // The cache has to be dropped with the old engine, since its entry refers to an object of that
    // engine.
    Restart();
    EXPECT_FALSE(OrbKit::SingleObject::Get<Beacon>());
}

class ComponentPoolTest : public test::EngineFixture {
protected:
    // Copies carry registered components only.
    void Configure(engine::EngineConfig&) override { engine::ComponentTypes::Register<Beacon>("Beacon"); }
};

TEST_F(ComponentPoolTest, TakesIdleCopiesAndMakesNewOnesAtTheRootWhenEmpty) {
    auto tpl = Make("tpl");
    tpl->AddComponent<Beacon>();
    auto parent = Make("parent");
    // Two copies are made up front under the parent. The template is neither moved there nor
    // counted as unused.
    ComponentPool<Beacon> pool(2, tpl, parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(pool.UnusedCount(), 2u);
    Ref<Beacon> a = pool.GetUnusedOne();
    Ref<Beacon> b = pool.GetUnusedOne();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    Ref<Beacon> c = pool.GetUnusedOne();  // empty: a new one at the scene root
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->gameObject()->activeInHierarchy());
    EXPECT_EQ(c->transform()->parent(), nullptr);
    // Handing back deactivates the object and makes it available again. It is the only idle one,
    // so the next request must return it.
    pool.Retrive(a);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool.GetUnusedOne(), a);
}

TEST_F(ComponentPoolTest, AnIdleCopyDestroyedMeanwhileIsSkippedForGood) {
    auto tpl = Make("tpl");
    tpl->AddComponent<Beacon>();
    ComponentPool<Beacon> pool(1, tpl, nullptr);
    Ref<Beacon> one = pool.GetUnusedOne();
    pool.Retrive(one);
    // The copy is destroyed while the pool still lists it as idle.
    engine::Object::Destroy(one->gameObject());
    Step();
    Ref<Beacon> fresh = pool.GetUnusedOne();
    ASSERT_TRUE(fresh);
    pool.Retrive(fresh);
    // Had the dead entry been passed over but kept, it could be met again before the copy just
    // handed back.
    EXPECT_EQ(pool.GetUnusedOne(), fresh);  // reused: the dead entry no longer sits in front
}

}  // namespace
