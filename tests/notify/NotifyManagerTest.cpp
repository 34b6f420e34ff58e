// The bus: order, removal, duplicates, names without lists, and listeners that change the list mid-post.
#include "notify/NotifyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "tests/support/EngineFixture.h"

namespace {

using NotifyManagerNS::INotifyListener;
using NotifyManagerNS::MakeArgs;
using NotifyManagerNS::NotifyArgs;
using NotifyManagerNS::NotifyManager;

// Writes "<name>:<event>" for every call into a shared journal.
struct Recorder : INotifyListener {
    // The journal is held by reference and must outlive the recorder. Sharing one between
    // recorders is what makes the order of calls across listeners visible.
    Recorder(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    void OnNotifying(const std::string& eventName, const NotifyArgs& data) override {
        journal.push_back(name + ":" + eventName);
        // Shares the posted array instead of copying its values, so a test can check that the same
        // one arrived; a null argument is kept as null.
        lastData = data;
    }
    std::string name;
    std::vector<std::string>& journal;
    NotifyArgs lastData;
};

// The bus lives for the process: every test takes its own event names.
std::string Name(const std::string& suffix) {
    // GoogleTest has a current test only while one is running, so this must be called from inside
    // a test. In the first test below, "A" becomes
    // "CallsListenersInSubscriptionOrderUntilRemoved.A".
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + suffix;
}

TEST(NotifyManager, CallsListenersInSubscriptionOrderUntilRemoved) {
    std::vector<std::string> journal;
    Recorder l1("L1", journal), l2("L2", journal);
    const std::string a = Name("A");
    NotifyManager::AddListener(a, &l1);
    NotifyManager::AddListener(a, &l2);
    NotifyManager::Post(a);
    // Posting twice shows that a subscription is not used up by a call.
    NotifyManager::Post(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"L1:" + a, "L2:" + a, "L1:" + a, "L2:" + a}));

    journal.clear();
    NotifyManager::RemoveListener(a, &l1);
    NotifyManager::Post(a);
    EXPECT_EQ(journal, std::vector<std::string>{"L2:" + a});
    // The listener is a local variable and the bus outlives the test, so its address must be taken
    // off before the test returns.
    NotifyManager::RemoveListener(a, &l2);
}

TEST(NotifyManager, DuplicateSubscriptionsAreCalledAndRemovedOneAtATime) {
    std::vector<std::string> journal;
    Recorder l1("L1", journal), l2("L2", journal);
    const std::string a = Name("A");
    NotifyManager::AddListener(a, &l1);
    NotifyManager::AddListener(a, &l2);
    // The list is not a set: a second subscription of L1 gets its own place behind L2.
    NotifyManager::AddListener(a, &l1);
    NotifyManager::Post(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"L1:" + a, "L2:" + a, "L1:" + a}));

    // The first occurrence goes: L2 now comes before the remaining L1.
    journal.clear();
    // ModelBinder does the opposite and drops the most recent binding, so code moved from one to
    // the other changes its call order.
    NotifyManager::RemoveListener(a, &l1);
    NotifyManager::Post(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"L2:" + a, "L1:" + a}));

    journal.clear();
    NotifyManager::RemoveListener(a, &l1);
    NotifyManager::RemoveListener(a, &l2);
    NotifyManager::Post(a);
    EXPECT_TRUE(journal.empty());
    // An emptied list stays; removing again changes nothing.
    EXPECT_TRUE(NotifyManager::Instance().HasList(a));
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(a), 0u);
    NotifyManager::RemoveListener(a, &l1);
}

TEST(NotifyManager, NamesAreExactAndUnknownNamesDoNothing) {
    std::vector<std::string> journal;
    Recorder l1("L1", journal);
    const std::string a = Name("A");
    NotifyManager::AddListener(a, &l1);
    NotifyManager::Post(Name("a"));
    // Neither case nor a trailing space is forgiven; the name must match exactly.
    NotifyManager::Post(a + " ");
    NotifyManager::RemoveListener(Name("never"), &l1);
    // Removing from an unknown name must not create a list for it as a side effect.
    EXPECT_FALSE(NotifyManager::Instance().HasList(Name("never")));
    EXPECT_TRUE(journal.empty());
    NotifyManager::RemoveListener(a, &l1);
}

TEST(NotifyManager, PassesTheValuesThroughUntouched) {
    std::vector<std::string> journal;
    Recorder l1("L1", journal);
    const std::string a = Name("A");
    NotifyManager::AddListener(a, &l1);
    NotifyArgs args = MakeArgs(3, std::string("x"));
    NotifyManager::Post(a, args);
    EXPECT_EQ(l1.lastData, args);  // the same array, not a copy
    // No values still gives a real, empty array, whereas the explicit null further down arrives as
    // null. A listener therefore has to test the pointer before it reads the values.
    NotifyManager::Post(a, MakeArgs());
    ASSERT_TRUE(l1.lastData);
    EXPECT_TRUE(l1.lastData->empty());
    NotifyManager::Post(a, nullptr);
    EXPECT_FALSE(l1.lastData);
    NotifyManager::RemoveListener(a, &l1);
}

// Removes itself and subscribes another listener from inside its call.
struct SelfRemover : INotifyListener {
    std::string event;
    INotifyListener* newcomer = nullptr;
    int calls = 0;
    void OnNotifying(const std::string&, const NotifyArgs&) override {
        ++calls;
        // Both changes hit the list of the very event being posted, while the bus is still working
        // through it.
        NotifyManager::RemoveListener(event, this);
        NotifyManager::AddListener(event, newcomer);
    }
};

TEST(NotifyManager, ChangesFromInsideAPostApplyToTheNextPost) {
    std::vector<std::string> journal;
    Recorder after("After", journal), newcomer("New", journal);
    SelfRemover remover;
    remover.event = Name("A");
    remover.newcomer = &newcomer;
    NotifyManager::AddListener(remover.event, &remover);
    NotifyManager::AddListener(remover.event, &after);
    // The list goes from remover, After to After, New during this post. After must still be called
    // once, although the entry before it has gone, and New must wait for the next post.
    NotifyManager::Post(remover.event);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(journal, std::vector<std::string>{"After:" + remover.event});

    journal.clear();
    NotifyManager::Post(remover.event);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"After:" + remover.event, "New:" + remover.event}));
    NotifyManager::RemoveListener(remover.event, &after);
    NotifyManager::RemoveListener(remover.event, &newcomer);
}

// A component that subscribes and never unsubscribes.
class CarelessListener : public engine::Component, public INotifyListener {
public:
    std::string event;
    // Points to a counter in the test, which can still be read once the component is destroyed. It
    // must be set before the first post.
    int* calls = nullptr;
    // Start runs in the first frame, so the event name has to be set before the first Step().
    void Start() override { NotifyManager::AddListener(event, this); }
    void OnNotifying(const std::string&, const NotifyArgs&) override { ++*calls; }
};

// Only tests with components need an engine; the ones above use the bus without it.
class NotifyManagerEngineTest : public test::EngineFixture {};

TEST_F(NotifyManagerEngineTest, SkipsComponentsThatWereTornDownWithoutUnsubscribing) {
    int calls = 0;
    auto listener = Make("careless")->AddComponent<CarelessListener>();
    const std::string a = Name("A");
    listener->event = a;
    listener->calls = &calls;
    Step();
    NotifyManager::Post(a);
    EXPECT_EQ(calls, 1);
    // Nothing calls RemoveListener here. The bus itself has to notice that the component is gone
    // and pass over its entry.
    engine::Object::Destroy(listener->gameObject());
    Step();
    NotifyManager::Post(a);  // would call into freed memory
    EXPECT_EQ(calls, 1);
}

TEST_F(NotifyManagerEngineTest, ComponentSubscriptionsDoNotOutliveTheirEngine) {
    int calls = 0;
    auto listener = Make("careless")->AddComponent<CarelessListener>();
    const std::string a = Name("A");
    listener->event = a;
    listener->calls = &calls;
    Step();
    NotifyManager::Post(a);
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(a), 1u);
    // Replaces the engine without destroying the object first. The subscription itself must
    // disappear, so the count is checked as well as the calls.
    Restart();
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(a), 0u);
    NotifyManager::Post(a);
    EXPECT_EQ(calls, 1);
}

}  // namespace
