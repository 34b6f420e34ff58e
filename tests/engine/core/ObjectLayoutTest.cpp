// The memory layout of engine objects: reference cells made on first use and freed with their last
// reference, blocks reused after a teardown, the linked list of an object's components, tag names.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Named : public Component {
public:
    int id = 0;
    int awakes = 0;
    std::function<void(Named&)> onAwake;
    void Awake() override {
        ++awakes;
        if (onAwake) onAwake(*this);
    }
    void Poke() { ++pokes; }
    int pokes = 0;
};

Routine Forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame();
    }
}

std::vector<int> Ids(const GameObject& g) {
    std::vector<int> out;
    for (Component* c : g.components())
        if (auto* n = dynamic_cast<Named*>(c)) out.push_back(n->id);
    return out;
}

class ObjectLayoutTest : public test::EngineFixture {};

TEST_F(ObjectLayoutTest, AReferenceTakenAgainAfterTheLastOneWentFindsTheSameLiveObject) {
    auto obj = Make("A");
    Named* raw = obj->AddComponent<Named>().get();  // the reference of AddComponent is gone
    Ref<Named> again(raw);
    Ref<Named> third = obj->GetComponent<Named>();
    EXPECT_TRUE(again);
    EXPECT_EQ(again, third);
    EXPECT_EQ(again.get(), raw);
    Object::Destroy(raw);
    Step();
    EXPECT_FALSE(again);
    EXPECT_FALSE(third);
    EXPECT_EQ(again, third);  // two references to one gone object stay equal
}

TEST_F(ObjectLayoutTest, TheIdentityOfAnObjectStaysWhileItLivesAndItsDelegatesStopWithIt) {
    auto obj = Make("A");
    Named* named = obj->AddComponent<Named>().get();
    const void* identity = named->HandleForDelegate();
    { Ref<Named> passing(named); }
    EXPECT_EQ(Ref<Named>(named).identity(), identity);
    auto other = obj->AddComponent<Named>();
    const void* keyed = other.identity();  // a table keys by it and keeps no reference
    other = nullptr;
    Ref<GameObject> taker = Make("B");  // its new cell would take a freed one's place
    EXPECT_NE(taker.identity(), keyed);
    EXPECT_EQ(obj->GetComponents<Named>().back().identity(), keyed);
    Delegate<void()> poke(named, &Named::Poke);
    poke();
    EXPECT_EQ(named->pokes, 1);
    Object::Destroy(obj);
    Step();
    poke();  // the object is gone: nothing runs, nothing dangles
}

TEST_F(ObjectLayoutTest, ANewComponentInAFreedBlockStartsWithoutTheOldOnesRoutines) {
    int oldTicks = 0, newTicks = 0;
    auto first = Make("A")->AddComponent<Named>();
    first->StartRoutine(Forever(oldTicks));
    Object::Destroy(first->gameObject());
    Step();
    auto second = Make("B")->AddComponent<Named>();  // likely the block the first one had
    second->StartRoutine(Forever(newTicks));
    Step(2);
    EXPECT_EQ(oldTicks, 2);  // it ran once more in the frame of its teardown
    EXPECT_EQ(newTicks, 3);
    second->StopAllRoutines();
    Step();
    EXPECT_EQ(newTicks, 3);
}

TEST_F(ObjectLayoutTest, ComponentsKeepTheirOrderThroughRemovalsAndAdditionsInsideAwake) {
    auto obj = Make("A");
    std::vector<Ref<Named>> made;
    for (int id = 1; id <= 3; ++id) {
        made.push_back(obj->AddComponent<Named>());
        made.back()->id = id;
    }
    Object::Destroy(made[1]);  // the middle one
    Step();
    EXPECT_EQ(Ids(*obj), (std::vector<int>{1, 3}));
    EXPECT_EQ(obj->components().front(), obj->transform());
    EXPECT_EQ(obj->components().size(), 3u);

    // An inactive object's components awake on activation, and one added by an Awake awakes too.
    auto dormant = Make("D");
    dormant->SetActive(false);
    auto adder = dormant->AddComponent<Named>();
    adder->id = 1;
    adder->onAwake = [](Named& n) {
        if (n.id == 1) n.gameObject()->AddComponent<Named>()->id = 2;
    };
    dormant->SetActive(true);
    EXPECT_EQ(Ids(*dormant), (std::vector<int>{1, 2}));
    for (auto& n : dormant->GetComponents<Named>()) EXPECT_EQ(n->awakes, 1);
}

class Ticker : public Component {
public:
    int starts = 0, updates = 0, fixedUpdates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};
class FixedTicker : public Ticker {
public:
    void FixedUpdate() override { ++fixedUpdates; }
};

class Spawner : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (auto run = std::exchange(onUpdate, nullptr)) run();
    }
};

// A component's fixed-list place doubles as its start-queue place unless its type has FixedUpdate.
TEST_F(ObjectLayoutTest, ComponentsTornDownBeforeTheirStartLeaveTheOthersInTheirLists) {
    auto host = Make("Host");
    auto fixedEarly = host->AddComponent<FixedTicker>();  // the first place of the fixed list
    auto plainEarly = host->AddComponent<Ticker>();
    Ref<Ticker> plainNew;
    Ref<FixedTicker> fixedNew;
    host->AddComponent<Spawner>()->onUpdate = [&] {
        auto gone = GameObject::Create("Gone");
        gone->AddComponent<Ticker>();       // the first place of the start queue
        gone->AddComponent<FixedTicker>();  // its queue place is kept by the engine
        Object::Destroy(gone);              // torn down at the end of this frame, before their Start
        plainNew = host->AddComponent<Ticker>();
        fixedNew = host->AddComponent<FixedTicker>();
    };
    Step(4, 0.02f);
    EXPECT_GE(fixedEarly->fixedUpdates, 3);
    EXPECT_GE(fixedNew->fixedUpdates, 2);
    EXPECT_EQ(plainEarly->updates, 4);
    EXPECT_EQ(plainNew->updates, 3);
    for (const Ref<Ticker>& t : {Ref<Ticker>(fixedEarly), plainEarly, plainNew, Ref<Ticker>(fixedNew)})
        EXPECT_EQ(t->starts, 1);
}

TEST_F(ObjectLayoutTest, TagsAreSharedByNameAndFoundAgain) {
    auto a = Make("A");
    auto b = Make("B");
    EXPECT_EQ(a->tag(), "Untagged");
    a->SetTag("Coin");
    b->SetTag(std::string("Co") + "in");
    EXPECT_TRUE(b->CompareTag("Coin"));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Coin").size(), 2u);
    b->SetTag("Gem");
    EXPECT_EQ(GameObject::FindWithTag("Gem"), b);
    EXPECT_EQ(a->tag(), "Coin");
}

TEST_F(ObjectLayoutTest, ObjectsOutsideScenesAreCountedAndTornDownWithTheEngine) {
    const size_t before = engine().gameObjectCount();
    Ref<GameObject> tpl = GameObject::CreateDetached("Template");
    GameObject::CreateDetached("Child", tpl->transform())->AddComponent<Named>();
    Make("InScene");
    EXPECT_EQ(engine().gameObjectCount(), before + 3);
    Restart();  // the old engine tears the template down (the leak check of the sanitiser build sees it)
    EXPECT_FALSE(tpl);
}

TEST(BlockPoolTest, FreedBlocksComeBackFirstAndTheFirstLiveOneIsFoundAcrossChunks) {
    detail::BlockPool pool(40, true);
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(pool.Allocate());  // several chunks
    EXPECT_EQ(pool.live(), 3000u);
    EXPECT_NE(pool.FirstLive(), nullptr);
    for (int i = 0; i < 2999; ++i) pool.Free(blocks[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.FirstLive(), blocks.back());
    EXPECT_EQ(pool.Allocate(), blocks[2998]);  // the last freed
    pool.Free(blocks[2998]);
    pool.ReleaseIfIdle();  // one is still in use: nothing is given back
    EXPECT_EQ(pool.FirstLive(), blocks.back());
    pool.Free(blocks.back());
    EXPECT_EQ(pool.FirstLive(), nullptr);
    pool.ReleaseIfIdle();
    EXPECT_NE(pool.Allocate(), nullptr);  // a released pool starts again
}

}  // namespace
