// The binder: binding order, unbinding, immediate and delayed changes, and the reverse walk.
#include "notify/ModelBinder.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

using OrbKit::ModelBinder;
using OrbKit::ModelPropChangedData;
using OrbKit::PropChangedListener;

// Checks how changes to named properties reach their callbacks, either inside the OnPropChanged
// call or on a later frame when the delay is positive. Recorder callbacks append to one shared
// list, so a test reads both order and values from it. Delayed changes wait in a queue that Step()
// counts down, and PendingCount() tells how many are left. The tests reach the binder through its
// static calls and Instance(), which stops giving one out once the application quits.
class ModelBinderTest : public test::EngineFixture {
protected:
    static constexpr float kQuarter = 0.25f;  // exact in binary: delays land on known frames

    // A listener that writes "<name><value>" for every int it receives ("-" for no value).
    PropChangedListener Recorder(const std::string& name) {
        // The cast throws for a value that is neither empty nor an int, so keys bound to a
        // Recorder must carry ints. The function captures the fixture and must not be called after
        // it is gone.
        return PropChangedListener([this, name](const std::any& v) {
            seen.push_back(name + (v.has_value() ? std::to_string(std::any_cast<int>(v)) : "-"));
        });
    }
    std::vector<std::string> seen;
};

TEST_F(ModelBinderTest, CallsTheCallbacksOfAKeyInBindingOrder) {
    auto a = Recorder("A"), b = Recorder("B");
    ModelBinder::BindProp("coins", a);
    ModelBinder::BindProp("coins", b);
    // Sits on another key, so a "G5" in the result would mean that keys are mixed up.
    ModelBinder::BindProp("gems", Recorder("G"));
    ModelBinder::OnPropChanged("coins", 5, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"A5", "B5"}));
}

TEST_F(ModelBinderTest, UnbindingRemovesOneBindingAndTheKeyWithItsLast) {
    // Kept in variables because UnbindProp finds a binding by the listener it is given.
    auto a = Recorder("A"), b = Recorder("B");
    ModelBinder::BindProp("coins", a);
    ModelBinder::BindProp("coins", b);
    ModelBinder::BindProp("coins", a);
    ModelBinder::OnPropChanged("coins", 1, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "B1", "A1"}));

    seen.clear();
    // From A, B, A this leaves A, B. Dropping the first A instead would leave B, A and turn the
    // expected order round.
    ModelBinder::UnbindProp("coins", a);  // the most recent binding of A
    ModelBinder::OnPropChanged("coins", 2, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"A2", "B2"}));

    seen.clear();
    ModelBinder::UnbindProp("coins", a);
    // An unknown listener on a known key, and then an unknown key, must both leave B's binding
    // alone.
    ModelBinder::UnbindProp("coins", Recorder("never bound"));
    ModelBinder::UnbindProp("no such key", b);
    ModelBinder::OnPropChanged("coins", 3, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"B3"});

    seen.clear();
    ModelBinder::UnbindProp("coins", b);
    EXPECT_FALSE(ModelBinder::Instance()->IsBound("coins"));
    ModelBinder::OnPropChanged("coins", 4, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ModelBinderTest, ZeroAndNegativeDelaysFireInsideTheCall) {
    ModelBinder::BindProp("k", Recorder("A"));
    // Negative zero compares equal to zero, so it must take the immediate path and not enter the
    // queue.
    for (float delay : {0.0f, -1.0f, -0.0f}) {
        seen.clear();
        ModelBinder::OnPropChanged("k", 7, delay);
        EXPECT_EQ(seen, std::vector<std::string>{"A7"}) << "delay " << delay;
    }
    EXPECT_EQ(ModelBinder::Instance()->PendingCount(), 0u);
}

TEST_F(ModelBinderTest, ADelayedChangeFiresOnTheFrameItsDelayRunsOutWithItsOwnValue) {
    ModelBinder::BindProp("k", Recorder("A"));
    // The delay of 0.5 goes to 0.25 after the first quarter-second frame and to 0 after the
    // second, which is when it fires.
    ModelBinder::OnPropChanged("k", 1, 2 * kQuarter);
    ModelBinder::OnPropChanged("k", 2, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"A2"});
    Step(1, kQuarter);
    EXPECT_EQ(seen, std::vector<std::string>{"A2"});
    Step(1, kQuarter);
    EXPECT_EQ(seen, (std::vector<std::string>{"A2", "A1"}));  // the older value, not merged with 2
    // Further frames show that a fired change has left the queue and does not repeat.
    Step(4, kQuarter);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ModelBinderTest, ChangesDueInOneFrameFireNewestFirst) {
    ModelBinder::BindProp("k", Recorder("A"));
    ModelBinder::OnPropChanged("k", 1, kQuarter);
    ModelBinder::OnPropChanged("k", 2, kQuarter);
    ModelBinder::OnPropChanged("k", 3, 2 * kQuarter);
    ModelBinder::OnPropChanged("k", 4, 0.1f);
    // The frame leaves 0.25 on change 3 and nothing on the others. The walk goes back through the
    // queue, so it fires 4, passes over 3, then fires 2 and 1; equal delays therefore run in
    // reverse order of queueing.
    Step(1, kQuarter);
    EXPECT_EQ(seen, (std::vector<std::string>{"A4", "A2", "A1"}));
    Step(1, kQuarter);
    EXPECT_EQ(seen, (std::vector<std::string>{"A4", "A2", "A1", "A3"}));
}

TEST_F(ModelBinderTest, AChangeQueuedByACallbackWaitsForTheNextFrame) {
    PropChangedListener chain([this](const std::any& v) {
        seen.push_back("chain" + std::to_string(std::any_cast<int>(v)));
        if (std::any_cast<int>(v) == 1) ModelBinder::OnPropChanged("k", 2, 0.01f);
    });
    ModelBinder::BindProp("k", chain);
    ModelBinder::OnPropChanged("k", 1, kQuarter);
    Step(1, kQuarter);
    EXPECT_EQ(seen, std::vector<std::string>{"chain1"});
    // The new delay of 0.01 is far shorter than the frame that queued it, yet the change is still
    // pending: a running walk does not pick up what its callbacks add.
    EXPECT_EQ(ModelBinder::Instance()->PendingCount(), 1u);
    Step(1, kQuarter);
    EXPECT_EQ(seen, (std::vector<std::string>{"chain1", "chain2"}));
}

TEST_F(ModelBinderTest, AQueuedRecordIsCountedDownInPlace) {
    ModelBinder::BindProp("k", Recorder("A"));
    // The test holds on to the queued record itself, so it can watch delay fall from 0.75 to 0.5
    // and, two frames later, to 0.
    auto change = std::make_shared<ModelPropChangedData>("k", 9, 3 * kQuarter);
    ModelBinder::OnPropChanged(change);
    Step(1, kQuarter);
    EXPECT_FLOAT_EQ(change->delay, 2 * kQuarter);
    Step(2, kQuarter);
    EXPECT_EQ(seen, std::vector<std::string>{"A9"});
    EXPECT_LE(change->delay, 0.0f);

    // An empty record with no delay fires at once with no value.
    seen.clear();
    auto empty = std::make_shared<ModelPropChangedData>();
    empty->propKey = "k";
    ModelBinder::OnPropChanged(empty);
    EXPECT_EQ(seen, std::vector<std::string>{"A-"});
}

TEST_F(ModelBinderTest, AChangeForAKeyWithoutCallbacksIsCountedDownAndDropped) {
    // A missing callback does not keep the change out of the queue; it takes its place there and
    // is removed when its time is up.
    ModelBinder::OnPropChanged("nobody", 1, kQuarter);
    EXPECT_EQ(ModelBinder::Instance()->PendingCount(), 1u);
    Step(1, kQuarter);
    EXPECT_EQ(ModelBinder::Instance()->PendingCount(), 0u);
    // Binding afterwards does not bring it back.
    ModelBinder::BindProp("nobody", Recorder("A"));
    Step(2, kQuarter);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ModelBinderTest, ACallbackMayUnbindItsOwnKeyWhileItRuns) {
    // Declared before it gets its function because the lambda refers to it by reference to unbind
    // itself. The variable must outlive the calls made through it.
    PropChangedListener once;
    once = PropChangedListener([this, &once](const std::any&) {
        seen.push_back("once");
        ModelBinder::UnbindProp("k", once);
    });
    ModelBinder::BindProp("k", once);
    ModelBinder::BindProp("k", Recorder("B"));
    // The first listener leaves the list during this call, and B, next in line, must still get
    // value 1.
    ModelBinder::OnPropChanged("k", 1, 0);
    ModelBinder::OnPropChanged("k", 2, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"once", "B1", "B2"}));
}

TEST_F(ModelBinderTest, SurvivesSceneLoadsAndIsGoneOnceTheApplicationQuits) {
    auto binder = ModelBinder::Instance();
    ASSERT_TRUE(binder);
    EXPECT_EQ(binder->gameObject()->name(), "OrbKit.ModelBinder (Singleton)");
    // Living in this scene is what carries the binder over scene loads.
    EXPECT_EQ(binder->gameObject()->scene(), engine().surviveScene());

    engine().DeliverQuit();
    EXPECT_FALSE(ModelBinder::Instance());
    ModelBinder::BindProp("k", Recorder("A"));  // nothing to bind to, and nothing made
    ModelBinder::OnPropChanged("k", 1, 0);
    EXPECT_TRUE(seen.empty());
    // The binder made before the quit still has its object, so one is expected; two would mean
    // that a call after the quit built another.
    int binders = 0;
    engine().ForEachGameObject([&](engine::GameObject& g) {
        binders += g.GetComponent<ModelBinder>() ? 1 : 0;
        return true;
    });
    EXPECT_EQ(binders, 1);
}

}  // namespace
