// Sliders and scroll views under a scripted pointer: jumping, dragging and clamping values; dragging
// content within its limits, elastic over-pull and spring back, inertia.
#include <gmock/gmock.h>

#include <functional>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using uitest::Widget;

namespace {

// Builds a slider whose track spans x = 100 to 400 on the screen, so a pointer at x stands for the
// value (x - 100) / 300 until clamping, direction and whole numbers come in. The tests below place
// their pointers by that formula: 325 gives 0.75 and 175 gives 0.25.
class SliderTest : public uitest::UIFixture {
protected:
    Ref<Slider> slider;
    RectTransform* handle = nullptr;
    RectTransform* fill = nullptr;
    // Values reported by onValueChanged, in order. The listener is attached before the first Step
    // in SetUp, yet the first test finds just its own three entries, so setting the slider up must
    // report nothing.
    std::vector<float> changes;
    void SetUp() override {
        UIFixture::SetUp();
        auto canvas = uitest::MakeCanvas();
        auto root = Widget(canvas->transform(), "Slider", 100, 100, 300, 40);
        auto fillArea = GameObject::Create("Fill Area", root->transform());
        // Both areas stretch over the whole slider without margins. An inset here would shift the
        // handle and break the expected positions, which assume the full 300 units.
        EnsureRectTransform(*fillArea)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        fill = Widget(fillArea->transform(), "Fill", 0, 0, 0, 0)->GetComponent<RectTransform>().get();
        fill->SetLayout({0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        fill->gameObject()->GetComponent<Image>()->raycastTarget = false;
        auto slideArea = GameObject::Create("Handle Slide Area", root->transform());
        EnsureRectTransform(*slideArea)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        handle = Widget(slideArea->transform(), "Handle", 0, 0, 20, 0)->GetComponent<RectTransform>().get();
        // The anchors span the height while x stays a single point with a centred pivot, so the
        // 20-wide handle is centred on the value's place along the track.
        handle->SetLayout({0, 0}, {0, 1}, {0, 0}, {20, 0}, {0.5f, 0.5f});
        slider = root->AddComponent<Slider>();
        slider->fillRect = Ref<RectTransform>(fill);
        slider->handleRect = Ref<RectTransform>(handle);
        slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
        Step();
    }
    // Averages two opposite corners, which gives the centre of the handle whatever its width. At
    // value v a left-to-right handle is centred on 100 + 300 * v.
    float HandleX() {
        Vector3 c[4];
        handle->GetWorldCorners(c);
        return (c[0].x + c[2].x) / 2;
    }
};

TEST_F(SliderTest, PressJumpsToThePointerAndDragFollowsIt) {
    ScriptedInput script;
    // The first argument is the frame, counted from the creation of the script, so each Step below
    // plays the next entry. The final Step(2) takes in both the move to 600 and the release, and
    // the release at the same place adds no fourth change.
    script.PointerDown(1, {325, 120})
        .PointerMove(2, {175, 120})
        .PointerMove(3, {600, 120})
        .PointerUp(4, {600, 120});
    Step();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(HandleX(), 325, 1e-3f);
    Step();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4f);
    Step(2);
    EXPECT_EQ(slider->value(), 1.0f);  // dragged past the end: clamped
    EXPECT_THAT(changes, ::testing::ElementsAre(::testing::FloatNear(0.75f, 1e-4f),
                                                ::testing::FloatNear(0.25f, 1e-4f), 1.0f));
}

// The press lands 5 to the right of the handle's centre and that offset is kept. The move to 285
// therefore puts the centre at 280, and (280 - 100) / 300 = 0.6. Without the offset the press
// alone would already move the value to about 0.517.
TEST_F(SliderTest, PressingTheHandleKeepsTheGripPoint) {
    slider->SetValue(0.5f);  // handle centred at x = 250
    changes.clear();
    ScriptedInput script;
    script.PointerDown(1, {255, 120}).PointerMove(2, {285, 120}).PointerUp(3, {285, 120});
    Step();
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    Step();
    EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
}

TEST_F(SliderTest, WholeNumbersRangesAndReversedDirections) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->direction = Slider::Direction::RightToLeft;
    ScriptedInput script;
    // The click is at x = 226. Measured from the right that is 0.58 of the track, 5.8 on the 0 to
    // 10 range, which rounds to 6. The handle then snaps to the rounded value, 0.4 from the left,
    // and not to the pointer.
    script.Click(1, {100 + 300 * 0.42f, 120});
    Step(2);
    EXPECT_EQ(slider->value(), 6.0f);  // 42% from the left is 58% along a right-to-left slider
    EXPECT_NEAR(HandleX(), 100 + 300 * 0.4f, 1e-3f);
    slider->SetValue(42);
    EXPECT_EQ(slider->value(), 10.0f);
    slider->SetValueWithoutNotify(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);
    // The click and SetValue(42) report. SetValueWithoutNotify rounds 3.4 to 3 as well but adds no
    // entry.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->SetInteractable(false);
    ScriptedInput script;
    // The same spot would give 0.75 on an interactable slider.
    script.Click(1, {325, 120});
    Step(2);
    EXPECT_EQ(slider->value(), 0.0f);
}

// A 200 x 200 view, y = 100 to 300 on the screen, over content 600 tall that hangs from its top
// edge. Y() is 0 at the top and grows as the content moves up, to 600 - 200 = 400 at the end; the
// normalized position runs the other way, from 1 at the top to 0.
class ScrollRectTest : public uitest::UIFixture {
protected:
    Ref<ScrollRect> scroll;
    RectTransform* content = nullptr;
    std::vector<Vector2> values;
    void SetUp() override {
        UIFixture::SetUp();
        // With no threshold the first move already starts a drag. The distances below rely on
        // this: content follows the pointer from where that first move left it, not from the
        // press.
        EventSystem::current()->pixelDragThreshold = 0;
        auto canvas = uitest::MakeCanvas();
        auto view = Widget(canvas->transform(), "Scroll View", 100, 100, 200, 200);
        view->AddComponent<RectMask2D>();
        auto c = GameObject::Create("Content", view->transform());
        content = EnsureRectTransform(*c);
        content->SetLayout({0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});  // 600 tall, hanging from the top
        // Item0 is the topmost: positions count from the content's lower edge, so it fills 500 to
        // 600 and Item5 fills 0 to 100.
        for (int i = 0; i < 6; ++i)
            Widget(c->transform(), "Item" + std::to_string(i), 0, 500.0f - 100 * i, 200, 100);
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content);
        scroll->horizontal = false;
        scroll->onValueChanged.Add([this](Vector2 v) { values.push_back(v); });
        Step();
    }
    float Y() const { return content->anchoredPosition().y; }
};

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Inertia would go on moving the content after the release and blur the exact positions
    // checked here.
    scroll->inertia = false;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
    ScriptedInput script;
    script.Drag(1, {200, 150}, {200, 260}, 11);  // drag begins at the first move: 100 up
    Step(13);
    EXPECT_NEAR(Y(), 100, 1e-3f);
    ScriptedInput far;
    // Two moves of 500 each: the first starts the drag, the second asks for 100 + 500 = 600, and
    // clamping leaves 400. The drag back asks for 595 down from 400 and stops at 0 in the same
    // way.
    far.Drag(1, {150, 110}, {150, 1110}, 2);
    Step(4);
    EXPECT_NEAR(Y(), 400, 1e-3f);  // 600 - 200: the last item sits at the bottom of the view
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    ScriptedInput back;
    back.Drag(1, {150, 290}, {150, -900}, 2);
    Step(4);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_FALSE(values.empty());
}

TEST_F(ScrollRectTest, ElasticContentGivesAndSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    ScriptedInput script;
    script.PointerDown(1, {200, 150})
        .PointerMove(2, {200, 140})
        .PointerMove(3, {200, 40})
        .PointerUp(4, {200, 40});
    // Stops before the release in frame 4, so the over-pull is measured while the pointer still
    // holds the content. The 100 count from the move to 140, where the drag began.
    Step(3);
    float pulled = Y();  // pulled down 100 past the top
    EXPECT_LT(pulled, -10);
    EXPECT_GT(pulled, -100);  // with resistance
    EXPECT_NEAR(pulled, -ScrollRubberDelta(100, 200), 1e-3f);
    Step(120);
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentAfterRelease) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    ScriptedInput script;
    script.Drag(1, {200, 110}, {200, 170}, 6);
    // The content is still being dragged at this point. The release falls into the next ten
    // frames, so the further travel checked below has to come from inertia.
    Step(7);
    float released = Y();
    Step(10);
    EXPECT_GT(Y(), released + 5);
    EXPECT_LE(Y(), 400.0f);
    Step(300);
    float settled = Y();
    Step(10);
    // Exact comparisons on purpose: the velocity has to end at zero, not merely fade towards it,
    // or the content would creep on for ever.
    EXPECT_EQ(Y(), settled);
    EXPECT_EQ(scroll->velocity, Vector2::zero());
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 400, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // (1 - 0.25) * 400 = 300.
    EXPECT_NEAR(Y(), 300, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-4f);
    // Setting the position does not report by itself after this point: the one report arrives
    // during the Step and carries the final position.
    values.clear();
    Step();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0].y, 0.25f, 1e-4f);
    Step();
    EXPECT_EQ(values.size(), 1u);  // nothing moved: no report
}

// A list that does not move keeps the bounds it computed; whatever they are made of, changed by anyone,
// gives the bounds a fresh computation gives.
TEST_F(ScrollRectTest, AStillListKeepsItsBoundsAndSeesEveryChangeTheyDependOn) {
    RectTransform* view = scroll->viewRect();
    struct Case {
        const char* what;
        std::function<void()> change;
        // How many onValueChanged calls the frame after the change must bring.
        size_t reports;
    };
    // The changes add up: each case starts from the state the earlier ones left, so their order
    // matters to the bounds being compared.
    const Case cases[] = {
        {"content moved by hand",
         [&] {
             content->SetAnchoredPosition({0, 50});
         },
         1},
        {"content turned",
         [&] {
             content->SetLocalEulerAngles({0, 0, 10});
         },
         1},
        {"content scaled",
         [&] {
             content->SetLocalScale({1, 1.5f, 1});
         },
         1},
        {"content taller",
         [&] {
             content->SetSizeDelta({0, 700});
         },
         1},
        {"view resized",
         [&] {
             view->SetSizeDelta({200, 150});
         },
         1},
        {"view moved (content with it)",
         [&] {
             // The content is a child of the view and moves along, so its bounds relative to the
             // view stay the same and nothing is reported.
             view->SetAnchoredPosition({120, 90});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets the previous case settle, so that its late reports are not counted for this one.
        Step(3);
        values.clear();
        c.change();
        Step();
        // A new ScrollRect over the same content and view has no kept bounds, so its UpdateBounds
        // serves as the fresh computation. It is created after the Step so that it takes no part
        // in the frame being measured.
        auto witness = GameObject::Create("Witness")->AddComponent<ScrollRect>();
        witness->content = Ref<RectTransform>(content);
        witness->viewport = Ref<RectTransform>(view);
        witness->UpdateBounds();
        const Bounds kept = scroll->contentBounds(), fresh = witness->contentBounds();
        EXPECT_TRUE(kept.center.Exactly(fresh.center) && kept.extents.Exactly(fresh.extents));
        EXPECT_TRUE(scroll->viewBounds().center.Exactly(witness->viewBounds().center));
        EXPECT_TRUE(scroll->viewBounds().extents.Exactly(witness->viewBounds().extents));
        EXPECT_EQ(values.size(), c.reports);  // a change of the bounds is reported once
        // Switched off so that a second ScrollRect does not act on the same content during the
        // next case.
        witness->gameObject()->SetActive(false);
    }
}

TEST_F(ScrollRectTest, WheelScrollsAStepPerNotch) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    ScriptedInput script;
    // The pointer is moved over the view a frame earlier, so the wheel has a target under it.
    script.PointerMove(1, {200, 200}).At(2, InputEvent::Scroll({0, -2}));
    Step(2);
    EXPECT_NEAR(Y(), 80, 1e-3f);  // down two notches of 40
}

}  // namespace
