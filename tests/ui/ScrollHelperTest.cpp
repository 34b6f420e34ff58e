// The scroll helper over a real scroll view: elastic limits, and queues of automatic moves that land on an
// item, run to the end on their own, and stop when the player drags the list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/ScrollHelper.h"

namespace {

using OrbKit::Actions::OrbMoveTo;

class ScrollHelperTest : public uikittest::UIKitFixture {
protected:
    static constexpr float kItem = 40;
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::RectTransform> holder;
    engine::Ref<engine::GameObject> list;
    std::unique_ptr<ScrollHelper> helper;

    // A 300 x 200 view at (120, 300) on the screen over a list of 20 items of 40 units.
    void Build(bool horizontal, engine::Vector2 listSize = {300, 20 * kItem}) {
        auto view = Widget("View", 120, 300, 300, 200);
        view->AddComponent<engine::RectMask2D>();
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->horizontal = horizontal;
        scroll->movementType = engine::ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        auto h = engine::GameObject::Create("Holder", view->transform());
        holder = engine::Ref<engine::RectTransform>(engine::EnsureRectTransform(*h));
        holder->SetLayout({0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 0}, {0.5f, 1});
        scroll->content = holder;
        list = engine::GameObject::Create("List");
        engine::EnsureRectTransform(*list)->SetLayout({0.5f, 1}, {0.5f, 1}, {0, 0}, listSize, {0.5f, 1});
        helper = std::make_unique<ScrollHelper>(scroll, holder);
        helper->SetContent(list, false);
    }
    void TearDown() override {
        helper.reset();
        UIKitFixture::TearDown();
    }
    // A move of the holder that puts item k at the top of the view.
    std::shared_ptr<OrbMoveTo> ToItem(int k, float seconds = 0.2f) {
        engine::Vector3 p = holder->localPosition();
        p.y += kItem * static_cast<float>(k) - holder->anchoredPosition().y;
        return std::make_shared<OrbMoveTo>(seconds, p, false);
    }
    float TopItem() const { return holder->anchoredPosition().y / kItem; }
};

TEST_F(ScrollHelperTest, TheElasticAreaSetsTheLimitsOfTheScrollPosition) {
    Build(true, {500, 800});
    EXPECT_EQ(list->transform()->parent(), holder.get());
    helper->SetElasticRect({0, 0, 500, 800});  // the content's own area
    EXPECT_FLOAT_EQ(helper->minHPos, 0);
    EXPECT_FLOAT_EQ(helper->maxHPos, 1);
    EXPECT_FLOAT_EQ(helper->minVPos, 0);
    EXPECT_FLOAT_EQ(helper->maxVPos, 1);
    EXPECT_EQ(holder->sizeDelta(), engine::Vector2(500, 800));

    helper->SetElasticRect({100, 0, 600, 800});  // 100 more on the left; the view is 300 narrower
    EXPECT_FLOAT_EQ(helper->minHPos, -100.0f / 300.0f);
    EXPECT_FLOAT_EQ(helper->maxHPos, 1);
    EXPECT_FLOAT_EQ(helper->maxScrollX, 1.5f);
    EXPECT_FLOAT_EQ(helper->minScrollX, -1.5f);
    EXPECT_EQ(helper->GetCorrectedContentPos({9, -9, 4}), engine::Vector3(1.5f, -3.0f, 4));

    helper->SetElasticRect({0, 0, 0.5f, 800});  // below one unit: no area at all
    EXPECT_EQ(holder->sizeDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(list->transform()->localPosition().x, 0);
}

TEST_F(ScrollHelperTest, QueuedMovesRunOneAfterAnotherAndLandOnTheLastItem) {
    for (bool interruptable : {false, true}) {
        SCOPED_TRACE(interruptable);
        Build(false);
        helper->SetElasticRect({0, 0, 300, 20 * kItem});
        Step();
        // The interruptable run must not take its own steps for a drag.
        helper->AutoScrollAction(interruptable, {ToItem(2), ToItem(5), ToItem(10)});
        EXPECT_EQ(helper->_autoScrollActions.size(), 3u);
        // 0.2 s a move: twelve frames each, the first one starting it.
        Step(13);
        EXPECT_NEAR(TopItem(), 2, 0.01f);
        EXPECT_EQ(helper->_autoScrollActions.size(), 2u);
        Step(12);
        EXPECT_NEAR(TopItem(), 5, 0.01f);
        EXPECT_EQ(helper->_autoScrollActions.size(), 1u);
        Step(13);
        EXPECT_NEAR(TopItem(), 10, 0.01f);
        EXPECT_TRUE(helper->_autoScrollActions.empty());
        EXPECT_FALSE(helper->_autoScrollCurrState);
        helper.reset();
        engine::Object::Destroy(scroll->gameObject());
        Step();
    }
}

TEST_F(ScrollHelperTest, ADragStopsAnInterruptableRunQueueAndAll) {
    Build(false);
    helper->SetElasticRect({0, 0, 300, 20 * kItem});
    Step();
    helper->AutoScrollAction(true, {ToItem(2), ToItem(5), ToItem(10)});
    Step(16);  // into the second move
    Script().Drag(1, {270, 350}, {270, 450}, 5);
    Step(8);
    EXPECT_TRUE(helper->_autoScrollActions.empty());
    EXPECT_FALSE(helper->_autoScrollCurrState);
    const float left = TopItem();
    Step(40);
    EXPECT_FLOAT_EQ(TopItem(), left);
    EXPECT_LT(left, 10);
}

}  // namespace
