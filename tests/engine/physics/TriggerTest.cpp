// Trigger and collision callbacks at the fixed step, frame by frame: enter, stay, exit; which pairs
// report; their order; and the exit that a disabled, deactivated or destroyed collider still sends.
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame

std::vector<std::string>* g_log = nullptr;

// Writes "<object>:<callback>:<other>@<frame>".
class Listener : public Component, public PhysicsCallbacks {
public:
    void Note(const char* what, const std::string& other) {
        g_log->push_back(name() + ":" + what + ":" + other + "@" + std::to_string(Time::frameCount()));
    }
    void OnTriggerEnter(Collider& o) override { Note("Enter", o.name()); }
    void OnTriggerStay(Collider& o) override {
        if (logStay) Note("Stay", o.name());
    }
    void OnTriggerExit(Collider& o) override { Note("Exit", o.name()); }
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject->name()); }
    void OnTriggerEnter2D(Collider2D& o) override { Note("Enter2D", o.name()); }
    void OnTriggerExit2D(Collider2D& o) override { Note("Exit2D", o.name()); }
    bool logStay = false;
};

// Moves its object along x by `speed` each Update.
class Mover : public Component {
public:
    float speed = 0;
    void Update() override { transform()->Translate({speed, 0, 0}); }
};

class TriggerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        g_log = &log;
        EngineFixture::SetUp();
        RegisterPhysicsTypes();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        g_log = nullptr;
    }
    // A box of size 1 at x with a listener; a kinematic body when asked.
    Ref<GameObject> Thing(const std::string& name, float x, bool trigger, bool body) {
        auto obj = Make(name);
        obj->transform()->SetPosition({x, 0, 0});
        obj->AddComponent<BoxCollider>()->isTrigger = trigger;
        if (body) obj->AddComponent<Rigidbody>()->isKinematic = true;
        obj->AddComponent<Listener>();
        return obj;
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

TEST_F(TriggerTest, EnterStayExitComeAtTheFixedStepAfterTheMove) {
    auto zone = Thing("Zone", 0, true, false);
    auto ball = Thing("Ball", -3, false, true);
    auto mover = ball->AddComponent<Mover>();
    mover->speed = 1;  // after frame n's Update x is n - 3: touching (faces meet) from x = -1 to x = 1
    zone->GetComponent<Listener>()->logStay = true;
    Step(7, kStep);
    // The move happens in Update (step 5); the fixed step (step 4) of the next frame sees it.
    EXPECT_THAT(Take(), ElementsAre("Zone:Enter:Ball@3", "Ball:Enter:Zone@3", "Zone:Stay:Ball@4",
                                    "Zone:Stay:Ball@5", "Zone:Exit:Ball@6", "Ball:Exit:Zone@6"));
}

TEST_F(TriggerTest, APairReportsOnlyWhenOneSideHasABody) {
    Thing("Zone", 0, true, false);
    Thing("Rock", 0.5f, false, false);
    Step(3, kStep);
    EXPECT_THAT(Take(), IsEmpty());
    auto body = Make("Carrier");
    Thing("Bird", 0.2f, false, false)->transform()->SetParent(body->transform());
    body->AddComponent<Rigidbody>()->isKinematic = true;  // the bird's collider belongs to this body
    Step(1, kStep);
    // The carrier's object hears it too, but has no listener; the two solid ones never pair.
    EXPECT_THAT(Take(), ElementsAre("Zone:Enter:Bird@4", "Bird:Enter:Zone@4"));
}

TEST_F(TriggerTest, IgnoredLayersDoNotMeet) {
    auto zone = Thing("Zone", 0, true, false);
    auto ball = Thing("Ball", 0, false, true);
    ball->SetLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    Step(2, kStep);
    EXPECT_THAT(Take(), IsEmpty());
    Physics::IgnoreLayerCollision(0, 9, false);
    Step(1, kStep);
    EXPECT_THAT(Take(), ElementsAre("Zone:Enter:Ball@3", "Ball:Enter:Zone@3"));
}

TEST_F(TriggerTest, DisablingDeactivatingAndDestroyingSendTheExit) {
    auto zone = Thing("Zone", 0, true, false);
    auto a = Thing("A", 0, false, true);
    auto b = Thing("B", 0.1f, false, true);
    auto c = Thing("C", -0.1f, false, true);
    Step(1, kStep);
    EXPECT_EQ(Take().size(), 6u);
    a->GetComponent<BoxCollider>()->SetEnabled(false);  // at once, both sides
    EXPECT_THAT(Take(), ElementsAre("Zone:Exit:A@1", "A:Exit:Zone@1"));
    b->SetActive(false);  // inactive: its listener is off too, but it still hears (disabled components do)
    EXPECT_THAT(Take(), ElementsAre("Zone:Exit:B@1", "B:Exit:Zone@1"));
    Object::Destroy(c);
    Step(1, kStep);  // torn down at the end of the frame: only the side that stays hears it
    EXPECT_THAT(Take(), ElementsAre("Zone:Exit:C@2"));
    Step(2, kStep);
    EXPECT_THAT(Take(), IsEmpty());
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(1, kStep);
    EXPECT_THAT(Take(), ElementsAre("Zone:Enter:A@5", "A:Enter:Zone@5"));
}

TEST_F(TriggerTest, TriggersComeBeforeCollisionsAndPairsInAFixedOrder) {
    auto ground = Thing("Ground", 0, false, false);
    ground->transform()->SetLocalScale({10, 1, 10});
    auto zone = Thing("Zone", 0, true, false);
    zone->transform()->SetPosition({0, 1, 0});
    auto crate = Make("Crate");
    crate->transform()->SetPosition({0, 1, 0});  // resting on the ground's top face
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<Listener>();
    Step(1, kStep);
    EXPECT_THAT(Take(), ElementsAre("Zone:Enter:Crate@1", "Crate:Enter:Zone@1",
                                    "Ground:CollisionEnter:Crate@1", "Crate:CollisionEnter:Ground@1"));
}

TEST_F(TriggerTest, DisabledListenersStillHear) {
    auto zone = Thing("Zone", 0, true, false);
    zone->GetComponent<Listener>()->SetEnabled(false);
    Thing("Ball", 0, false, true);
    Step(1, kStep);
    EXPECT_THAT(Take(), ElementsAre("Zone:Enter:Ball@1", "Ball:Enter:Zone@1"));
}

TEST_F(TriggerTest, TwoDimensionalTriggersNeedABodyToo) {
    auto zone = Make("Zone");
    zone->AddComponent<CircleCollider2D>()->isTrigger = true;
    zone->AddComponent<Listener>();
    auto coin = Make("Coin");
    coin->transform()->SetPosition({3, 0, 0});
    coin->AddComponent<BoxCollider2D>();
    coin->AddComponent<Listener>();
    Step(1, kStep);
    coin->transform()->SetPosition({0.5f, 0, 0});
    Step(1, kStep);
    EXPECT_THAT(Take(), IsEmpty());
    coin->AddComponent<Rigidbody2D>()->SetKinematic(true);
    Step(1, kStep);
    coin->transform()->SetPosition({3, 0, 0});
    Step(1, kStep);
    EXPECT_THAT(Take(), ElementsAre("Zone:Enter2D:Coin@3", "Coin:Enter2D:Zone@3", "Zone:Exit2D:Coin@4",
                                    "Coin:Exit2D:Zone@4"));
}

}  // namespace
