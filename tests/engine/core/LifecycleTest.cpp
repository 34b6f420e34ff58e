// The life-cycle order of components, frame by frame, including objects created, destroyed and
// (de)activated in the middle of a step.
#include <algorithm>
#include <set>

#include <gmock/gmock.h>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives the engine frame by frame and compares the exact sequence of life-cycle calls, noted as
// "id.Event". Recorder components append to the list behind this pointer; the fixture owns that
// list, and Take empties it before the part a test cares about. Because whole sequences are
// compared, an extra or missing call fails just as a wrong order does. The tests of destruction
// and search also look at references and found objects.
std::vector<std::string>* g_events = nullptr;

// FixedUpdate is not overridden, so fixed steps leave no events and the expected lists do not
// depend on how many of them a frame holds.
class Recorder : public Component {
public:
    std::string id = "r";
    // A hook runs after its event is noted, so whatever it causes appears behind the call that
    // caused it.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onDestroy;
    void Note(const std::string& what) { g_events->push_back(id + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnApplicationQuit() override { Note("Quit"); }
};

class LifecycleTest : public test::EngineFixture {
protected:
    void SetUp() override {
        g_events = &events;
        EngineFixture::SetUp();
    }
    // The pointer is cleared last because Note dereferences it unchecked, and a component torn
    // down by the base class would still note its events.
    void TearDown() override {
        EngineFixture::TearDown();
        g_events = nullptr;
    }
    // On an active object Awake and OnEnable have run before AddComponent returns, so they are
    // noted under "r". On an inactive object they come later and carry the given id.
    Ref<Recorder> Add(Ref<GameObject> obj, const std::string& id) {
        auto r = obj->AddComponent<Recorder>();
        r->id = id;
        return r;
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, AwakeAndEnableInsideAddComponentStartBeforeFirstUpdate) {
    auto obj = Make("A");
    auto a = obj->AddComponent<Recorder>();  // id set after Awake: named "r"
    EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update", "r.LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
    auto a = Make("A");
    auto b = Make("B");
    Add(b, "b1");
    Add(a, "a1");
    Add(b, "b2");
    Take();
    Step(2);
    auto e = Take();
    // The two frames give 15 events: three starts and six updates, then six updates more. The
    // order is that of the components, not grouped by object.
    EXPECT_THAT(std::vector<std::string>(e.begin(), e.begin() + 3),
                ElementsAre("b1.Start", "a1.Start", "b2.Start"));
    EXPECT_THAT(std::vector<std::string>(e.end() - 6, e.end()),
                ElementsAre("b1.Update", "a1.Update", "b2.Update", "b1.LateUpdate", "a1.LateUpdate",
                            "b2.LateUpdate"));
}

// Components leave the frame lists by the place they hold in them; the places move up as the lists close
// their gaps at the end of a frame. Removals over several frames must each take the right component.
TEST_F(LifecycleTest, ComponentsDestroyedOverSeveralFramesLeaveTheRightUpdates) {
    std::vector<Ref<Recorder>> r;
    for (int i = 0; i < 6; ++i) r.push_back(Add(Make("O" + std::to_string(i)), std::to_string(i)));
    Step();
    // Both leave at the end of the next step, and 0, 2, 4 and 5 close up to places 0 to 3.
    // Component 6 then joins at place 4, so removing component 4 by its old place would hit 6
    // instead.
    Object::Destroy(r[1].get());
    Object::Destroy(r[3]->gameObject());
    Step();
    Take();
    Add(Make("O6"), "6");
    Object::Destroy(r[4].get());  // its place moved from 4 to 2
    Step();
    Object::Destroy(r[5].get());  // from 5 to 3
    Step();
    Take();
    Step();
    EXPECT_THAT(Take(), ElementsAre("0.Update", "2.Update", "6.Update", "0.LateUpdate", "2.LateUpdate",
                                    "6.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto obj = Make("A");
    auto a = Add(obj, "a");
    Ref<GameObject> made;
    a->onUpdate = [&](Recorder&) {
        // The hook runs again in the second step and would make another object there.
        if (made) return;
        made = Make("B");
        Add(made, "b");
    };
    Step();
    // The new component awakes inside a's Update, but gets no LateUpdate in this frame because it
    // has not started.
    EXPECT_THAT(Take(), ElementsAre("r.Awake", "r.OnEnable", "a.Start", "a.Update", "r.Awake", "r.OnEnable",
                                    "a.LateUpdate"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefTestsFalseAfterwards) {
    auto obj = Make("A");
    auto a = Add(obj, "a");
    auto b = Add(Make("B"), "b");
    Step();
    Take();
    // Component a was created first and updates first. Were b the older one, its Update would have
    // run before it was marked.
    a->onUpdate = [&](Recorder&) { Object::Destroy(b->gameObject()); };
    Step();
    // b was marked in a's Update: it skips the rest of the frame and is torn down at its end.
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"));
    EXPECT_FALSE(b);
    EXPECT_TRUE(a);
}

TEST_F(LifecycleTest, DestroyedObjectStillAnswersUntilEndOfFrame) {
    auto obj = Make("A");
    auto a = Add(obj, "a");
    Object::Destroy(obj);
    EXPECT_TRUE(obj);
    EXPECT_EQ(obj->name(), "A");
    Step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(a);
    EXPECT_EQ(a.get(), nullptr);
}

TEST_F(LifecycleTest, ChildrenTornDownFirst) {
    auto parent = Make("P");
    auto child = Make("C", parent->transform());
    Add(parent, "p");
    Add(child, "c");
    Step();
    Take();
    Object::Destroy(parent);
    Step();
    // Only the parent was marked; the child goes with it. Each object finishes both calls before
    // the next one begins.
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"));
    EXPECT_FALSE(child);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInGameTime) {
    auto obj = Make("A");
    Object::Destroy(obj, 0.5f);
    // 29 steps of 1/60 s make 0.483 s, just short of the delay. The hundred frames at scale 0 add
    // nothing to that, so about 0.017 s is still to run afterwards.
    Step(29, 1.0f / 60);
    EXPECT_TRUE(obj);
    Time::SetTimeScale(0);
    Step(100);
    EXPECT_TRUE(obj);  // held by the time scale
    Time::SetTimeScale(1);
    Step(2);
    EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnActivation) {
    auto obj = Make("A");
    obj->SetActive(false);
    auto a = Add(obj, "a");
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_TRUE(Take().empty());
    // Activation delivers these calls at once, without a step, and Awake only the first time.
    // Start still waits for the next frame.
    obj->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenComponents) {
    auto obj = Make("A");
    obj->SetActive(false);
    Add(obj, "a");
    Object::Destroy(obj);
    Step();
    // A component that never awoke gets no OnDisable either, so the list is wholly empty.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndParentDeactivationReachesChildren) {
    auto parent = Make("P");
    auto child = Make("C", parent->transform());
    auto c = Add(child, "c");
    Step();
    Take();
    c->SetEnabled(false);
    Step();
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable"));
    // Enabling c and deactivating its parent each act at once, giving one event apiece with no
    // step between.
    c->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_THAT(Take(), ElementsAre("c.OnEnable", "c.OnDisable"));
}

TEST_F(LifecycleTest, QuitReachesEveryActiveComponentOnce) {
    Add(Make("A"), "a");
    auto off = Make("B");
    Add(off, "b");
    off->SetActive(false);
    Take();
    engine().DeliverQuit();
    // The second delivery must add nothing; b is missing because its object is inactive.
    engine().DeliverQuit();
    EXPECT_THAT(Take(), ElementsAre("a.Quit"));
}

TEST_F(LifecycleTest, FindSeesActiveObjectsInSceneOrder) {
    auto a = Make("Same");
    a->SetTag("Player");
    auto b = Make("Other");
    auto c = Make("Same", b->transform());
    c->SetTag("Player");
    EXPECT_EQ(GameObject::Find("Same"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Same"), c);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    a->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    // The search goes depth first: with b moved ahead of a, its child c is met before a, though it
    // lies a level deeper.
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(GameObject::FindWithTag("Player"), c);
}

// What a watcher of new components relies on to skip its walk: whenever a search of the scenes finds a
// component it did not find before, the structure version has moved; a frame that adds and places nothing
// leaves it.
TEST_F(LifecycleTest, TheStructureVersionMovesWheneverASearchCanFindANewComponent) {
    auto found = [] {
        std::set<int> ids;
        for (const Ref<Recorder>& r : FindObjectsOfType<Recorder>(true)) ids.insert(r->GetInstanceID());
        return ids;
    };
    auto parent = Make("Parent");
    Ref<GameObject> stored = GameObject::CreateDetached("Stored");
    Add(stored, "stored");
    Ref<GameObject> built = GameObject::CreateDetached("Built");
    Add(built, "built");
    Ref<GameObject> hanging = GameObject::CreateDetached("Hanging", parent->transform());
    // The actions run in this order on shared objects and build on each other: hanging gets its
    // own component first and later takes stored as a child.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"a frame", [&] { Step(); }},
        {"a component added", [&] { Add(parent, "a"); }},
        {"an object made", [&] { Add(Make("Child", parent->transform()), "b"); }},
        {"a copy of a stored one", [&] { Instantiate(*stored, parent->transform()); }},
        {"a built one placed", [&] { built->PlaceInScene(parent->scene()); }},
        {"a component on a detached child", [&] { Add(hanging, "c"); }},
        {"a stored one put under a detached child",
         [&] { stored->transform()->SetParent(hanging->transform()); }},
        {"an inactive one", [&] { Make("Off")->SetActive(false); }},
        {"a frame after all that", [&] { Step(); }},
    };
    for (const auto& [what, act] : actions) {
        SCOPED_TRACE(what);
        const std::set<int> before = found();
        const uint64_t version = GameObject::structureVersion();
        act();
        const std::set<int> after = found();
        // The condition holds only if a new id turned up; a component that is no longer found asks
        // nothing of the version. std::includes needs sorted ranges, which std::set provides.
        if (!std::includes(before.begin(), before.end(), after.begin(), after.end())) {
            EXPECT_NE(GameObject::structureVersion(), version);
        }
        // The label selects this check: both entries starting with "a frame" must leave the
        // version alone, so renaming one would drop it.
        if (std::string(what).starts_with("a frame")) {
            EXPECT_EQ(GameObject::structureVersion(), version);
        }
    }
}

}  // namespace
