// The show/hide controllers: when they subscribe, what each name runs, and the delayed switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notify/NotifyEnableController.h"
#include "notify/NotifyManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using NotifyManagerNS::NotifyActiveController;
using NotifyManagerNS::NotifyEnableController;
using NotifyManagerNS::NotifyManager;

// Drives the show/hide controllers through real frames and posts events to them over the
// notification bus. Name() puts the running test's name before each event, which keeps the tests
// apart on a bus they share. A controller takes its event names in Init, subscribes on its first
// frame and then turns posts into Show or Hide. So a test fills in the names before the first
// Step() and posts after it. CountingController writes the calls down, while EnableController
// leaves the delayed switching of objects to its base class.
std::string Name(const std::string& suffix) {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + suffix;
}

// Takes its names in Init, as game subclasses do, and records what runs.
class CountingController : public NotifyActiveController {
public:
    std::string initActive, initInactive;
    std::vector<std::string> calls;
    void Init() override {
        // Records how many listeners the show event has at this moment, so "Init:0" proves that
        // Init runs before the controller subscribes.
        calls.push_back("Init:" + std::to_string(NotifyManager::Instance().ListenerCount(initActive)));
        activeEventName = initActive;
        inactiveEventName = initInactive;
    }
    void Show() override { calls.push_back("Show"); }
    void Hide() override { calls.push_back("Hide"); }
};

class EnableController : public NotifyEnableController {
public:
    // Index 0 is the show event and 1 the hide event. Both must be set before the first frame,
    // when Init copies them.
    std::string names[2];
    void Init() override {
        activeEventName = names[0];
        inactiveEventName = names[1];
    }
};

class NotifyControllerTest : public test::EngineFixture {
protected:
    static constexpr float kQuarter = 0.25f;  // exact in binary: delays land on known frames

    engine::Ref<CountingController> MakeCounting(const std::string& active, const std::string& inactive) {
        // Setting the names after AddComponent is early enough, because Init waits for the first
        // frame.
        auto c = Make("controller")->AddComponent<CountingController>();
        c->initActive = active;
        c->initInactive = inactive;
        return c;
    }
};

TEST_F(NotifyControllerTest, SubscribesAfterInitWhenItStartsAndLeavesWhenDestroyed) {
    const std::string show = Name("show"), hide = Name("hide");
    auto c = MakeCounting(show, hide);
    NotifyManager::Post(show);  // not started yet: not subscribed
    EXPECT_TRUE(c->calls.empty());

    Step();
    // The post made before the start is not replayed: Init is the sole entry.
    EXPECT_EQ(c->calls, std::vector<std::string>{"Init:0"});
    NotifyManager::Post(show);
    NotifyManager::Post(hide);
    NotifyManager::Post(Name("other"));
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Init:0", "Show", "Hide"}));

    // No test code unsubscribes; the controller's own teardown has removed both entries by the end
    // of the next frame.
    engine::Object::Destroy(c->gameObject());
    Step();
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(show), 0u);
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(hide), 0u);
}

TEST_F(NotifyControllerTest, EqualNamesSubscribeTwiceAndShowTwicePerPost) {
    const std::string both = Name("both");
    auto c = MakeCounting(both, both);
    Step();
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(both), 2u);
    NotifyManager::Post(both);
    // Both calls match the active name first, so Show runs twice and Hide is not reached.
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Init:0", "Show", "Show"}));
    // Both subscriptions go when it is destroyed.
    engine::Object::Destroy(c->gameObject());
    Step();
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(both), 0u);
}

TEST_F(NotifyControllerTest, EmptyNamesSubscribeToNothing) {
    auto c = MakeCounting("", "");
    Step();
    // Stronger than a zero count, since a list stays on the bus after its last listener has left.
    EXPECT_FALSE(NotifyManager::Instance().HasList(""));
    NotifyManager::Post("");
    EXPECT_EQ(c->calls, std::vector<std::string>{"Init:0"});
}

TEST_F(NotifyControllerTest, EnableControllerSwitchesItsObjectsAfterEachDelay) {
    auto panel = Make("panel"), badge = Make("badge");
    auto c = Make("controller")->AddComponent<EnableController>();
    c->names[0] = Name("show");
    c->names[1] = Name("hide");
    c->activeObjects = {panel, badge};
    // The two delays differ so that a mix-up shows: a hide takes two quarter-second frames and a
    // show takes one.
    c->hideDelay = 2 * kQuarter;
    c->showDelay = kQuarter;
    Step(1, kQuarter);

    NotifyManager::Post(c->names[1]);
    Step(1, kQuarter);
    EXPECT_TRUE(panel->activeSelf());
    // IsOn follows the objects and changes when the delay ends, not when the event is posted.
    EXPECT_TRUE(c->IsOn);
    Step(1, kQuarter);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(c->IsOn);

    NotifyManager::Post(c->names[0]);
    EXPECT_FALSE(panel->activeSelf());  // never within the post
    Step(1, kQuarter);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_TRUE(c->IsOn);
}

TEST_F(NotifyControllerTest, AShowAndAHidePostedTogetherBothCompleteInTheOrderOfTheirDelays) {
    auto panel = Make("panel");
    auto c = Make("controller")->AddComponent<EnableController>();
    c->names[0] = Name("show");
    c->names[1] = Name("hide");
    c->activeObjects = {panel};
    c->showDelay = 2 * kQuarter;
    c->hideDelay = kQuarter;
    Step(1, kQuarter);

    // The two delays run side by side. The show is posted first but is due after 0.5, the hide
    // after 0.25, so the show finishes last and decides the final state.
    NotifyManager::Post(c->names[0]);
    NotifyManager::Post(c->names[1]);
    Step(1, kQuarter);
    EXPECT_FALSE(panel->activeSelf());  // the hide ran first
    Step(1, kQuarter);
    EXPECT_TRUE(panel->activeSelf());  // the earlier show was not cancelled
    EXPECT_TRUE(c->IsOn);
}

TEST_F(NotifyControllerTest, EnableControllerSkipsObjectsThatAreGone) {
    auto kept = Make("kept"), gone = Make("gone");
    auto c = Make("controller")->AddComponent<EnableController>();
    // The object to be destroyed comes first, so a loop that stopped at it would leave the kept
    // one active.
    c->activeObjects = {gone, kept};
    Step();
    engine::Object::Destroy(gone);
    Step();
    // Called directly, which tests the switching without events or delays.
    c->SetObjectsActive(false);
    EXPECT_FALSE(kept->activeSelf());
}

}  // namespace
