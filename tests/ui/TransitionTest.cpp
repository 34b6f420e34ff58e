// The show/hide transitions stepped frame by frame: slide positions, scale keys, fade alphas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/FadeContoller.h"
#include "ui/ScaleAnim.h"
#include "ui/SlideIn.h"

namespace {

using engine::Vector2;

class TransitionTest : public uikittest::UIKitFixture {
protected:
    static constexpr float kStep = 0.05f;  // exact enough: 0.3 s is six frames

    // A 200 x 100 panel centred on the canvas, anchored at (x, y).
    engine::Ref<SlideIn> Panel(SlideDir dir, SlidePOS pos, Vector2 at) {
        auto go = engine::GameObject::Create("Panel", canvas->transform());
        auto* rt = engine::EnsureRectTransform(*go);
        rt->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 100}, {0.5f, 0.5f});
        go->SetActive(false);  // wakes with its fields set
        auto slide = go->AddComponent<SlideIn>();
        slide->_slideDir = dir;
        slide->_sidePos = pos;
        // Keeps the panel still when it is switched on, so that a test starts the slide itself and
        // can check what Show returns.
        slide->ShowOnEnable = false;
        go->SetActive(true);
        return slide;
    }
    static Vector2 At(const engine::Ref<SlideIn>& s) { return s->rect->anchoredPosition(); }
};

TEST_F(TransitionTest, SlidesByItsOwnSizeInEachDirectionAndBack) {
    struct Case {
        SlideDir dir;
        SlidePOS pos;
        Vector2 start, shown;
    };
    // Relative slides add the panel's own size to where it stands: 200 across or 100 up. The
    // DownToUp row starts at -300 and so ends at -200, not at the centre. The Center row ends at
    // (0, 0) from any offset, with the size playing no part.
    const Case cases[] = {
        {SlideDir::LeftToRight, SlidePOS::Reletive, {-200, 0}, {0, 0}},
        {SlideDir::RightToLeft, SlidePOS::Reletive, {200, 0}, {0, 0}},
        {SlideDir::UpToDown, SlidePOS::Reletive, {0, 100}, {0, 0}},
        {SlideDir::DownToUp, SlidePOS::Reletive, {0, -300}, {0, -200}},
        {SlideDir::RightToLeft, SlidePOS::Center, {-50, 70}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir) * 10 + static_cast<int>(c.pos));
        auto slide = Panel(c.dir, c.pos, c.start);
        EXPECT_FLOAT_EQ(slide->Show(), 0.3f);
        // Three frames land inside the slide. Together with the four below they make seven: one to
        // start the action and six for its 0.3 s.
        Step(3, kStep);
        const Vector2 mid = At(slide);
        EXPECT_NE(mid, c.start);
        EXPECT_NE(mid, c.shown);
        Step(4, kStep);
        EXPECT_EQ(At(slide), c.shown);
        EXPECT_FLOAT_EQ(slide->Hide(), 0.3f);
        Step(7, kStep);
        EXPECT_EQ(At(slide), c.start);
        // Removes the panel so the next case has the canvas to itself.
        engine::Object::Destroy(slide->gameObject());
    }
}

// With no direction, Show returns 0, moves nothing and leaves the listed objects as they were, but
// still raises its event once.
TEST_F(TransitionTest, DirectionNoneOnlyRaisesItsEventAndDisablingPutsThePanelBack) {
    auto still = Panel(SlideDir::None, SlidePOS::Reletive, {10, 20});
    auto body = Make("Body");
    still->panelObjects = {body};
    body->SetActive(false);
    int raised = 0;
    still->enableAction.Add([&] { ++raised; });
    EXPECT_EQ(still->Show(), 0.0f);
    Step(10, kStep);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(At(still), Vector2(10, 20));
    EXPECT_FALSE(body->activeSelf());

    auto slide = Panel(SlideDir::LeftToRight, SlidePOS::Reletive, {-200, 0});
    // The panel is already on, so this takes effect at the next enable, and the first Show has to
    // be called by hand.
    slide->ShowOnEnable = true;
    slide->Show();
    Step(10, kStep);
    slide->gameObject()->SetActive(false);
    // No frame is stepped after switching off: the panel must be back at its start at once, or the
    // next show would begin from the shown position.
    EXPECT_EQ(At(slide), Vector2(-200, 0));
    slide->gameObject()->SetActive(true);  // shows again on enable
    Step(10, kStep);
    EXPECT_EQ(At(slide), Vector2(0, 0));
}

TEST_F(TransitionTest, ScalePopsThroughItsOvershootAndTheLastRequestDecidesTheEnd) {
    auto go = Make("Card");
    // A scale other than 1 separates factors from absolute values. The keys are 1.1, 0.95, 1.02
    // and 1 times the card's own 2, while the starting 0.1 is not multiplied.
    go->transform()->SetLocalScale({2, 2, 2});
    auto anim = go->AddComponent<ScaleAnim>();
    EXPECT_FLOAT_EQ(anim->Show(), 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.1f);  // absolute, whatever its own scale
    // Keys at 0.2, 0.3, 0.4 and 0.5 s, one frame each 0.05 s (the first frame only starts the action).
    const float keys[] = {2.2f, 1.9f, 2.04f, 2.0f};
    // The key's time over 0.05 s, plus the starting frame: 0.2 s is 4 + 1 = 5, and 0.5 s is 10 + 1
    // = 11.
    const int frameOfKey[] = {5, 7, 9, 11};
    int frame = 0;
    for (int k = 0; k < 4; ++k) {
        Step(frameOfKey[k] - frame, kStep);
        frame = frameOfKey[k];
        EXPECT_NEAR(go->transform()->localScale().x, keys[k], 1e-4f) << k;
    }
    Step(5, kStep);
    EXPECT_EQ(go->transform()->localScale(), engine::Vector3(2, 2, 2));

    // Hidden while it still pops up: it ends hidden, not back at full size.
    anim->Show();
    Step(3, kStep);
    EXPECT_FLOAT_EQ(anim->Hide(), 0.15f);
    // One second outlasts both the hide and what was left of the 0.5 s pop, so a show still
    // running would have brought the card back by now.
    Step(20, kStep);
    EXPECT_NEAR(go->transform()->localScale().x, 0.1f, 1e-5f);
}

TEST_F(TransitionTest, FadesMoveAlphaOnlyAndAFadeInReturnsToTheAlphaBeforeTheFadeOut) {
    auto root = Widget("Root", 0, 0, 100, 100);
    auto child = Widget("Child", 0, 0, 10, 10, root->transform());
    auto hidden = Widget("Hidden", 0, 0, 10, 10, root->transform());
    hidden->SetActive(false);
    // Starting at 0.8 rather than 1 shows whether a fade-in restores the image's own alpha or
    // simply makes it opaque.
    root->GetComponent<engine::Image>()->color = {1, 0, 0, 0.8f};
    auto fader = Make("Fader")->AddComponent<FadeContoller>();
    fader->fadeRoots = {root};
    fader->fadeTime = 0.5f;
    fader->fadeOpacity = 0.2f;
    Step(1, kStep);
    EXPECT_FLOAT_EQ(fader->FadeOut(), 0.5f);  // nothing collected yet: does nothing
    Step(4, kStep);
    EXPECT_FLOAT_EQ(root->GetComponent<engine::Image>()->color.a, 0.8f);
    // The inactive widget is not collected, which is why its alpha is still 1 at the end of the
    // test.
    ASSERT_EQ(fader->_graphicSet.size(), 2u);  // the root and its active child

    auto alpha = [&] { return root->GetComponent<engine::Image>()->color.a; };
    fader->FadeOut();
    Step(5, kStep);  // halfway
    const float partial = alpha();
    EXPECT_LT(partial, 0.8f);
    EXPECT_GT(partial, 0.2f);
    // Begun in the middle of the fade-out, so the alpha to return to must be the 0.8 from before
    // it, not the partial value the image has now.
    fader->FadeIn();
    Step(1, kStep);
    EXPECT_NEAR(alpha(), partial, 0.01f);  // starts where the fade-out stood
    Step(20, kStep);
    EXPECT_FLOAT_EQ(alpha(), 0.8f);
    EXPECT_FLOAT_EQ(child->GetComponent<engine::Image>()->color.a, 1.0f);
    EXPECT_EQ(root->GetComponent<engine::Image>()->color.r, 1.0f);
    fader->FadeOut();
    Step(20, kStep);
    // A fade-out stops at fadeOpacity, not at 0, and leaves the object switched on.
    EXPECT_FLOAT_EQ(alpha(), 0.2f);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FLOAT_EQ(hidden->GetComponent<engine::Image>()->color.a, 1.0f);
}

}  // namespace
