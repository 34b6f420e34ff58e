// Transforms (world and local values, re-parenting with and without keeping the world position, sibling
// order), references, delegates and events, and Instantiate of live trees.
#include <gmock/gmock.h>

#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Event.h"
#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Puts small object trees through the engine and checks transforms, references, events, copying,
// searching and per-engine state. The trees come from the fixture's Make, which takes an optional
// parent transform, and are held through Ref handles that turn false once the object is gone.
// Transform changes are read back at once, while the effects of Object::Destroy are checked after
// Step has run a frame. Counter serves the tests that need a component: hits counts calls, and
// target is a reference that copying has to follow.
class TransformTest : public test::EngineFixture {};

// Compares axis by axis with an absolute tolerance of 1e-4, because values that pass through a
// rotation pick up floating-point rounding.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    auto parent = Make("P");
    auto child = Make("C", parent->transform());
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetLocalPosition({1, 0, 0});
    // The parent applies scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0),
    // turns 90 degrees about z to (0, 2, 0), and moves to (10, 2, 0).
    ExpectNear(child->transform()->position(), {10, 2, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});
    child->transform()->SetPosition({10, 4, 0});
    // The inverse runs backwards: (10, 4, 0) less the parent's position is (0, 4, 0), turned back
    // it is (4, 0, 0), and halved it is (2, 0, 0).
    ExpectNear(child->transform()->localPosition(), {2, 0, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({10, 4, 0}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValues) {
    auto a = Make("A");
    auto b = Make("B");
    auto c = Make("C");
    b->transform()->SetLocalPosition({5, 5, 0});
    c->transform()->SetLocalPosition({1, 0, 0});
    // True keeps the world position and recomputes the local one: (1, 0, 0) minus (5, 5, 0) is
    // (-4, -5, 0). False, used next, keeps the local numbers instead.
    c->transform()->SetParent(b->transform(), true);
    ExpectNear(c->transform()->position(), {1, 0, 0});
    ExpectNear(c->transform()->localPosition(), {-4, -5, 0});
    c->transform()->SetParent(a->transform(), false);
    ExpectNear(c->transform()->localPosition(), {-4, -5, 0});
    EXPECT_EQ(b->transform()->childCount(), 0);
    EXPECT_EQ(c->transform()->root(), a->transform());
    // No cycles.
    a->transform()->SetParent(c->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrder) {
    auto p = Make("P");
    auto x = Make("X", p->transform()), y = Make("Y", p->transform()), z = Make("Z", p->transform());
    z->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), z->transform());
    EXPECT_EQ(x->transform()->GetSiblingIndex(), 1);
    // The order is Z, X, Y by now. An index past the end is clamped, so 5 means the last place and
    // gives Z, Y, X.
    x->transform()->SetSiblingIndex(5);
    EXPECT_EQ(p->transform()->GetChild(2), x->transform());
    EXPECT_EQ(p->transform()->Find("Y"), y->transform());
    auto deep = Make("Deep", y->transform());
    EXPECT_EQ(p->transform()->Find("Y/Deep"), deep->transform());
    // Find walks a path that starts at the direct children, so a deeper object isn't found by its
    // bare name.
    EXPECT_EQ(p->transform()->Find("Deep"), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    auto off = Make("Off");
    off->SetActive(false);
    auto c = Make("C");
    c->transform()->SetParent(off->transform());
    // Only the parent's state makes c inactive, so detaching it is enough to bring it back.
    EXPECT_FALSE(c->activeInHierarchy());
    c->transform()->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

class Counter : public Component {
public:
    int hits = 0;
    Ref<Transform> target;
    void Hit() { ++hits; }
    static void Bind(ComponentBinder<Counter>& b) {
        b.Field("hits", &Counter::hits);
        b.Field("target", &Counter::target);
    }
};

TEST_F(TransformTest, EventsAddRemoveAndInvokeSafely) {
    auto c = Make("C")->AddComponent<Counter>();
    Event<void()> e;
    Delegate<void()> hit(c.get(), &Counter::Hit);
    e.Add(hit);
    e.Add(Delegate<void()>(c.get(), &Counter::Hit));  // equal to the first
    int lambdaCalls = 0;
    Delegate<void()> lambda([&] { ++lambdaCalls; });
    e.Add(lambda);
    e.Invoke();
    EXPECT_EQ(c->hits, 2);
    // Equality goes by object and method, so a freshly built delegate matches. One call removes
    // one of the two equal entries, which leaves Count at 1 after the lambda goes too.
    EXPECT_TRUE(e.Remove(Delegate<void()>(c.get(), &Counter::Hit)));
    EXPECT_FALSE(e.Remove(Delegate<void()>([&] { ++lambdaCalls; })));  // another lambda: not equal
    EXPECT_TRUE(e.Remove(lambda));
    EXPECT_EQ(e.Count(), 1u);

    // A callback that removes and adds during Invoke changes the next Invoke only.
    Event<void()> f;
    int second = 0;
    Delegate<void()> two([&] { ++second; });
    Delegate<void()> one([&] {
        f.Remove(two);
        f.Add(Delegate<void()>([] {}));
    });
    f.Add(one);
    f.Add(two);
    // The callback one removes two before its turn comes, yet two still runs in this pass and
    // second becomes 1.
    f.Invoke();
    EXPECT_EQ(second, 1);
    f.Invoke();
    EXPECT_EQ(second, 1);

    // A delegate of a destroyed object does nothing.
    Object::Destroy(c->gameObject());
    Step();
    // The event still holds one Hit on the destroyed Counter; the test passes if this call simply
    // returns.
    e.Invoke();
}

TEST_F(TransformTest, InstantiateCopiesLiveTreesAndRemapsInternalReferences) {
    ComponentTypes::Register<Counter>("Counter");
    auto root = Make("Root");
    auto child = Make("Child", root->transform());
    auto outside = Make("Outside");
    auto counter = root->AddComponent<Counter>();
    counter->hits = 7;
    // This target lies inside the copied tree, so the copy must point to its own Child. The one
    // set on the child's Counter lies outside and must stay as it is.
    counter->target = child->transform();
    auto other = child->AddComponent<Counter>();
    other->target = outside->transform();
    root->transform()->SetLocalPosition({1, 2, 3});

    auto copy = Instantiate(*root);
    auto cc = copy->GetComponent<Counter>();
    EXPECT_EQ(cc->hits, 7);
    EXPECT_EQ(cc->target->gameObject()->name(), "Child");
    EXPECT_NE(cc->target, counter->target);
    EXPECT_EQ(cc->target->parent(), copy->transform());
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->GetComponent<Counter>()->target,
              outside->transform());
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));

    auto single = Instantiate(*other);  // by component: the copy of that component
    EXPECT_EQ(single->gameObject()->name(), "Child(Clone)");
    EXPECT_EQ(single->target, outside->transform());
}

TEST_F(TransformTest, RefsCompareAndDowncast) {
    auto g = Make("G");
    auto c = g->AddComponent<Counter>();
    Ref<Component> base = c;
    EXPECT_EQ(base, c);
    EXPECT_TRUE(base.As<Counter>());
    EXPECT_FALSE(base.As<Transform>());
    Ref<Counter> copy = c;
    Object::Destroy(c);
    Step();
    EXPECT_FALSE(copy);
    // A Ref keeps its identity after the object is gone: it equals another Ref to that object and
    // also nullptr.
    EXPECT_EQ(copy, c);  // still the same (gone) object
    EXPECT_TRUE(copy == nullptr);
    EXPECT_TRUE(g);
    EXPECT_FALSE(g->GetComponent<Counter>());
}

}  // namespace

namespace {
TEST_F(TransformTest, FindObjectsOfTypeInSceneOrder) {
    auto a = Make("A");
    auto b = Make("B");
    // B gets its Counter before A does, but results follow the order of the objects in the scene,
    // so ca still comes before cb.
    auto cb = b->AddComponent<Counter>();
    auto ca = a->AddComponent<Counter>();
    auto survivor = Make("S");
    auto cs = survivor->AddComponent<Counter>();
    Object::DontDestroyOnLoad(survivor.get());
    EXPECT_EQ(FindObjectOfType<Counter>(), cs);  // the survive scene comes first
    auto all = FindObjectsOfType<Counter>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], ca);
    EXPECT_EQ(all[2], cb);
    a->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Counter>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Counter>(true).size(), 3u);
}
}  // namespace

namespace {
class WideTransform : public Transform {
public:
    float width = 0;
};

TEST_F(TransformTest, ReplacingTheTransformKeepsValuesAndChildrenAndLeavesNothingDangling) {
    auto parent = Make("P");
    auto g = Make("G", parent->transform());
    auto child = Make("C", g->transform());
    g->transform()->SetLocalPosition({1, 2, 3});
    Ref<Transform> old = g->transform();
    // Adding a Transform subclass replaces the current transform on the spot: the old Ref is false
    // before any Step, and the links from parent and child must lead to the new one.
    auto wide = g->AddComponent<WideTransform>();
    EXPECT_FALSE(old);
    EXPECT_EQ(g->transform(), wide.get());
    EXPECT_EQ(wide->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(wide->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), wide.get());
    EXPECT_EQ(child->transform()->parent(), wide.get());
    EXPECT_EQ(g->components().front(), wide.get());
    Step(2);  // nothing of the old transform is left in the frame's queues
}
}  // namespace

namespace {
struct Tally {
    int n = 0;
};
TEST_F(TransformTest, EngineLocalStateStartsCleanWithEachEngine) {
    EngineLocal<Tally>().n = 5;
    EXPECT_EQ(EngineLocal<Tally>().n, 5);
    // After a restart the Tally is back at its default, so n reads 0 and not 5.
    Restart();
    EXPECT_EQ(EngineLocal<Tally>().n, 0);
    Restart();  // registered once: the value stays usable across many engines
    EngineLocal<Tally>().n += 1;
    EXPECT_EQ(EngineLocal<Tally>().n, 1);
}
}  // namespace
