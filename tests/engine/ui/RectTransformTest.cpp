// Rectangle layout: anchors, pivots, offsets, stretching with the parent, the canvas covering the screen
// and the canvas scaler's factor.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// Index 0 is the lower-left corner and index 2 the upper-right; these two settle a rectangle that
// is not rotated.
void ExpectCorners(const RectTransform& rt, Vector2 lo, Vector2 hi) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, lo.x, 1e-3f);
    EXPECT_NEAR(c[0].y, lo.y, 1e-3f);
    EXPECT_NEAR(c[2].x, hi.x, 1e-3f);
    EXPECT_NEAR(c[2].y, hi.y, 1e-3f);
}

// Parent covers (100, 200) to (500, 500), and most expected corners below are worked out from
// these edges.
class RectTransformTest : public UIFixture {
protected:
    RectTransform* parent = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        auto canvas = uitest::MakeCanvas();
        parent = uitest::Widget(canvas->transform(), "Parent", 100, 200, 400, 300)
                     ->GetComponent<RectTransform>()
                     .get();
    }
    // The object starts with a plain transform that the added RectTransform replaces, so callers
    // must work with the returned pointer.
    RectTransform* Child(Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size, Vector2 pivot) {
        RectTransform* rt = GameObject::Create("Child", parent)->AddComponent<RectTransform>().get();
        rt->SetLayout(amin, amax, pos, size, pivot);
        return rt;
    }
};

// Anchors pick a point or span of the parent, the position shifts the pivot from there, and the
// size is added to the anchor span. "stretched with insets" takes 400 by 300 less 20 by 40, which
// is 380 by 260 centred on (300, 350): (110, 220) to (490, 480). "left half" spans x 100 to 300,
// moved by 10.
TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vector2 amin, amax, pos, size, pivot, lo, hi;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0.5f, 0.5f}, {250, 325}, {350, 375}},
        {"top-right corner", {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {1, 1}, {440, 470}, {490, 490}},
        {"stretched with insets", {0, 0}, {1, 1}, {0, 0}, {-20, -40}, {0.5f, 0.5f}, {110, 220}, {490, 480}},
        {"top band", {0, 1}, {1, 1}, {0, -5}, {0, 60}, {0.5f, 1}, {100, 435}, {500, 495}},
        {"left half, offset pivot", {0, 0}, {0.5f, 1}, {10, 0}, {0, 0}, {0, 0.5f}, {110, 200}, {310, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Child(c.amin, c.amax, c.pos, c.size, c.pivot);
        ExpectCorners(*rt, c.lo, c.hi);
        EXPECT_NEAR(rt->rect().width, c.hi.x - c.lo.x, 1e-3f);
        Object::Destroy(rt->gameObject());
    }
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheParentsSize) {
    RectTransform* fill = Child({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    RectTransform* grand = GameObject::Create("Grand", fill)->AddComponent<RectTransform>().get();
    grand->SetLayout({1, 0}, {1, 0}, {0, 0}, {10, 10}, {1, 0});  // pinned to the bottom-right corner
    // Parent keeps its lower-left corner and now ends at (300, 300). fill stretches with it and
    // grand hangs on fill's corner at (300, 200), so the change must pass through two levels.
    parent->SetSizeDelta({200, 100});
    ExpectCorners(*fill, {100, 200}, {300, 300});
    ExpectCorners(*grand, {290, 200}, {300, 210});
}

// Rectangles are cached: every change that moves one must reach the rectangles read before it.
TEST_F(RectTransformTest, ReadRectanglesFollowLaterChangesAbove) {
    auto canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    Screen::SetResolution(800, 600);
    Canvas::UpdateCanvases();
    auto* band = GameObject::Create("Band", canvas->transform())->AddComponent<RectTransform>().get();
    band->SetLayout({0, 0}, {1, 0}, {0, 0}, {-100, 50}, {0.5f, 0});  // the screen's width less 100
    RectTransform* fill = Child({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    RectTransform* grand = GameObject::Create("Grand", fill)->AddComponent<RectTransform>().get();
    grand->SetLayout({0, 0}, {1, 1}, {0, 0}, {-10, -10}, {0.5f, 0.5f});
    // These reads fill the caches; without them the later checks could not catch a stale
    // rectangle.
    EXPECT_NEAR(band->rect().width, 700, 1e-3f);
    EXPECT_NEAR(grand->rect().width, 390, 1e-3f);

    Screen::SetResolution(1000, 600);  // the screen, through the root canvas
    Canvas::UpdateCanvases();
    EXPECT_NEAR(band->rect().width, 900, 1e-3f);

    parent->SetPivot({0, 0});  // a change two levels up, pivot only: sizes stay
    EXPECT_NEAR(grand->rect().width, 390, 1e-3f);
    parent->SetSizeDelta({200, 100});
    EXPECT_NEAR(grand->rect().width, 190, 1e-3f);
    EXPECT_NEAR(grand->rect().height, 90, 1e-3f);

    fill->SetParent(band, false);  // a new parent
    // The band is 900 by 50 by now, and grand is 10 less each way.
    EXPECT_NEAR(grand->rect().width, 890, 1e-3f);
    EXPECT_NEAR(grand->rect().height, 40, 1e-3f);

    // Under a plain transform a rectangle has only its size delta; when that transform is replaced by a
    // rectangle, the rectangles below follow the new parent, also on an inactive object (no wake-up yet).
    auto plain = GameObject::Create("Plain", parent);
    fill->SetParent(plain->transform(), false);
    // fill's size delta is 0, so its width is 0 and grand's is 10 less: a negative width is kept,
    // not clamped.
    EXPECT_NEAR(grand->rect().width, -10, 1e-3f);
    plain->SetActive(false);
    auto* replaced = plain->AddComponent<RectTransform>().get();
    replaced->SetSizeDelta({60, 30});
    EXPECT_NEAR(fill->rect().width, 60, 1e-3f);
    EXPECT_NEAR(grand->rect().width, 50, 1e-3f);
    EXPECT_NEAR(grand->rect().height, 20, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsetsRewriteSizeAndPosition) {
    RectTransform* rt = Child({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    rt->SetOffsetMin({10, 20});
    // Setting the upper corner must leave the lower one alone: (500 - 30, 500 - 40) above, (100 +
    // 10, 200 + 20) below.
    rt->SetOffsetMax({-30, -40});
    ExpectCorners(*rt, {110, 220}, {470, 460});
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    // The inset counts down from the parent's top at 500, giving 495 and 445. The horizontal
    // extent must not change.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
    ExpectCorners(*rt, {110, 445}, {470, 495});
    // The anchors still span 400 across, so a width of 100 needs a size delta of -300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* rt = Child({1, 1}, {1, 1}, {0, 0}, {10, 10}, {0.5f, 0.5f});
    // Local and anchored position describe one place, so setting the first must rewrite the
    // second. The centre goes from (500, 500) to (485, 475).
    rt->SetLocalPosition(rt->localPosition() + Vector3(-15, -25, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-15, -25));
    parent->SetSizeDelta({100, 100});  // the anchored offset from the corner survives a resize
    ExpectCorners(*rt, {100 + 100 - 20, 200 + 100 - 30}, {100 + 100 - 10, 200 + 100 - 20});
}

TEST_F(RectTransformTest, ReparentingKeepsTheAnchoredLayout) {
    RectTransform* rt = Child({1, 0}, {1, 0}, {-5, 5}, {20, 20}, {1, 0});
    auto other = uitest::Widget(parent->parent(), "Other", 0, 0, 100, 100);
    // Passing false keeps the anchored values and lets the world place change: Other's corner
    // (100, 0) plus (-5, 5) puts the pivot at (95, 5).
    rt->SetParent(other->transform(), false);
    ExpectCorners(*rt, {75, 5}, {95, 25});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-5, 5));
    // Passing true does the reverse, so the anchored position has to be worked out anew against
    // this parent.
    rt->SetParent(parent, true);  // keeping the world place instead
    ExpectCorners(*rt, {75, 5}, {95, 25});
}

TEST_F(RectTransformTest, CopiesAndDataFilesUseTheAnchoredFields) {
    Scene* scene = engine().activeScene();
    // The canvas's upper-right corner is at (540, 960) here, so the offset (-10, -20) gives (530,
    // 940). The two 999 values must have no effect.
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(R"({"objects": [
        {"name": "C", "components": [{"type": "Canvas"}], "children": [
          {"name": "Corner", "position": [999, 999, 3], "components": [{"type": "RectTransform", "fields": {
             "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -20],
             "sizeDelta": [100, 40]}}]}]}]})",
                                                  "t.scene", *scene));
    auto corner = GameObject::Find("Corner");
    auto* rt = dynamic_cast<RectTransform*>(corner->transform());
    ASSERT_TRUE(rt);
    ExpectCorners(*rt, {430, 900}, {530, 940});
    EXPECT_EQ(rt->localPosition().z, 3);  // a UI object's "position" gives only its z
    // The copy takes over the anchored fields, not the world place: the same offset from Parent's
    // corner (500, 500) gives (490, 480).
    auto copy = Instantiate(*corner, parent);
    ExpectCorners(*dynamic_cast<RectTransform*>(copy->transform()), {390, 440}, {490, 480});
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreen) {
    auto canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    Screen::SetResolution(800, 600);
    Canvas::UpdateCanvases();
    ExpectCorners(*canvas->rectTransform(), {0, 0}, {800, 600});
    EXPECT_TRUE(canvas->isRootCanvas());
}

// A matchWeight of 0 follows the width and 1 the height. The text in what becomes the test's name,
// so it must be unique and hold only letters, digits or underscores.
struct ScalerCase {
    const char* what;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWeight;
    int width, height;
    float factor;
};

class CanvasScalerTest : public UIFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, FactorFitsTheReferenceResolution) {
    const ScalerCase& c = GetParam();
    Screen::SetResolution(c.width, c.height);
    auto canvas = uitest::MakeCanvas();
    auto scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWeight;
    scaler->referenceResolution = {540, 960};
    // Set in each case although only the constant mode should use it; a scaling mode that read it
    // would miss its expected factor.
    scaler->scaleFactor = 1.5f;
    auto corner = uitest::Widget(canvas->transform(), "TopRight", 0, 0, 100, 50);
    corner->GetComponent<RectTransform>()->SetLayout({1, 1}, {1, 1}, {0, 0}, {100, 50}, {1, 1});
    Canvas::UpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
    Rect r = canvas->rectTransform()->rect();
    EXPECT_NEAR(r.width, static_cast<float>(c.width) / c.factor, 1e-2f);
    // Whatever the factor, a widget anchored to the top-right corner touches the screen's corner...
    ExpectCorners(*corner->GetComponent<RectTransform>(),
                  {c.width - 100 * c.factor, c.height - 50 * c.factor},
                  {static_cast<float>(c.width), static_cast<float>(c.height)});
}

// Against the 540 by 960 reference, 1080 by 2340 gives ratios of 2 and 2.4375. Expand takes the
// smaller, so the canvas is 540 by 1170, no less than the reference either way. Shrink takes the
// larger, about 443 by 960, no more than the reference.
INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasScalerTest,
    ::testing::Values(
        ScalerCase{"constant", CanvasScaler::ScaleMode::ConstantPixelSize, {}, 0, 540, 960, 1.5f},
        ScalerCase{"width", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                   CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1080, 2340, 2.0f},
        ScalerCase{"height", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                   CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1080, 2340, 2.4375f},
        ScalerCase{"blend", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                   CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1080, 2340,
                   2.2079402f},  // sqrt(2 x 2.4375)
        ScalerCase{"expand", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                   CanvasScaler::ScreenMatchMode::Expand, 0, 1080, 2340, 2.0f},
        ScalerCase{"shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize,
                   CanvasScaler::ScreenMatchMode::Shrink, 0, 1080, 2340, 2.4375f}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
