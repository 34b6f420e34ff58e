// The event system over real canvases: what is hit (top-most first, groups and masks), and the pointer
// events a scripted pointer produces: down/up/click, enter/exit, drags, selection.
#include <gmock/gmock.h>

#include "engine/core/ComponentBinder.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ::testing::ElementsAre;
using uitest::Recorder;
using uitest::Widget;

namespace {

// The raycast order is kept, so an ElementsAre check on the names tests the stacking as well as
// the set of objects hit.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.gameObject->name());
    return out;
}

// Recorders made by Record() share one log, so entries from different objects stay in delivery
// order and tests can check order across objects.
class EventSystemTest : public uitest::UIFixture {
protected:
    Ref<Canvas> canvas;
    std::vector<std::string> log;
    void SetUp() override {
        UIFixture::SetUp();
        canvas = uitest::MakeCanvas();
    }
    // Entries read "Name:Event". A recorder also answers the events it logs, drags included, so
    // adding one changes which object the event system picks as handler.
    Ref<Recorder> Record(Ref<GameObject> g) {
        auto r = g->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Queries the event system directly with no frame stepped, so a change to sorting, siblings or
    // groups must show in the very next call.
    std::vector<std::string> Hits(float x, float y) {
        return Names(EventSystem::current()->RaycastAll({x, y}));
    }
};

// At (125, 125) four rectangles overlap: Back spans 0 to 300, Child 50 to 150, Front 100 to 200
// and Popup 120 to 140. Sorting order decides between canvases; within one, a later sibling covers
// an earlier one with its whole subtree, so Front beats Child although Child is nested deeper.
TEST_F(EventSystemTest, HitsComeTopMostFirst) {
    auto back = Widget(canvas->transform(), "Back", 0, 0, 300, 300);
    Widget(back->transform(), "Child", 50, 50, 100, 100);
    Widget(canvas->transform(), "Front", 100, 100, 100, 100);
    auto overlay = uitest::MakeCanvas("Overlay", 5);
    Widget(overlay->transform(), "Popup", 120, 120, 20, 20);
    Widget(canvas->transform(), "Far", 400, 400, 10, 10);
    EXPECT_THAT(Hits(125, 125), ElementsAre("Popup", "Front", "Child", "Back"));
    EXPECT_THAT(Hits(60, 60), ElementsAre("Child", "Back"));
    EXPECT_THAT(Hits(10, 10), ElementsAre("Back"));
    EXPECT_THAT(Hits(301, 10), ElementsAre());
    overlay->sortingOrder = -1;
    EXPECT_THAT(Hits(125, 125), ElementsAre("Front", "Child", "Back", "Popup"));
    overlay->sortingOrder = 0;  // equal sorting: hierarchy order decides
    EXPECT_THAT(Hits(125, 125), ElementsAre("Popup", "Front", "Child", "Back"));
    // Sorting is still equal, so moving the overlay before the other canvas is enough to turn the
    // result around.
    overlay->transform()->SetAsFirstSibling();
    EXPECT_THAT(Hits(125, 125), ElementsAre("Front", "Child", "Back", "Popup"));
}

TEST_F(EventSystemTest, GroupsMasksAndNonTargetsLetThePointerThrough) {
    Widget(canvas->transform(), "Under", 0, 0, 200, 200);
    auto panel = Widget(canvas->transform(), "Panel", 0, 0, 200, 200);
    Widget(panel->transform(), "InPanel", 10, 10, 50, 50);
    // Label comes after Panel and covers the same area, so as a raycast target it would head the
    // results at (20, 20).
    Widget(canvas->transform(), "Label", 0, 0, 200, 200)->GetComponent<Image>()->raycastTarget = false;
    auto group = panel->AddComponent<CanvasGroup>();
    // The group sits on Panel, yet InPanel must drop out too: the setting reaches down to
    // children.
    group->blocksRaycasts = false;
    EXPECT_THAT(Hits(20, 20), ElementsAre("Under"));
    group->blocksRaycasts = true;
    group->alpha = 0;  // invisible still catches the pointer, as with a fully faded panel
    EXPECT_THAT(Hits(20, 20), ElementsAre("InPanel", "Panel", "Under"));

    auto view = Widget(canvas->transform(), "View", 300, 300, 100, 100, false);
    view->AddComponent<RectMask2D>();
    // Scrolled spans x 250 to 450 while the mask on View covers 300 to 400. The point x = 310 lies
    // in both; x = 280 is inside Scrolled but outside the mask, so it hits nothing.
    Widget(view->transform(), "Scrolled", -50, 0, 200, 100);
    EXPECT_THAT(Hits(310, 350), ElementsAre("Scrolled"));
    EXPECT_THAT(Hits(280, 350), ElementsAre());  // outside the mask
}

TEST_F(EventSystemTest, PressAndReleaseInsideClicks) {
    auto button = Widget(canvas->transform(), "Button", 100, 100, 100, 50);
    Record(button);
    ScriptedInput script;
    // Click(2, ...) presses in frame 2 and releases in frame 3, so three steps play the whole
    // script. The move in frame 1 puts Enter ahead of Down; a press with no move before it logs
    // Down first.
    script.PointerMove(1, {150, 125}).Click(2, {150, 125});
    Step(3);
    EXPECT_THAT(log, ElementsAre("Button:Enter", "Button:Down", "Button:Up", "Button:Click"));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

// An image that counts how often the event system asks it whether the pointer hits it.
class CountingImage : public Image {
public:
    mutable int asked = 0;
    bool Raycast(Vector2 p) const override {
        ++asked;
        return Image::Raycast(p);
    }
};

TEST_F(EventSystemTest, ATouchScreenHasNoPointerBetweenTouches) {
    // The last argument leaves out the widget's usual image, so the counting image is the one the
    // raycast asks.
    auto button = Widget(canvas->transform(), "Button", 100, 100, 100, 50, false);
    auto image = button->AddComponent<CountingImage>();
    Record(button);
    Step(3);  // no finger has landed yet: nothing to look for
    EXPECT_EQ(image->asked, 0);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());

    const Vector2 at{150, 125};
    ScriptedInput script;
    // The 2 px slide stays under the 10 px drag threshold, so the recorder, which answers drags,
    // must log none.
    script.At(1, InputEvent::Touch(InputEvent::Kind::TouchBegan, 0, at))
        .At(2, InputEvent::Touch(InputEvent::Kind::TouchMoved, 0, at + Vector2{2, 0}))
        .At(3, InputEvent::Touch(InputEvent::Kind::TouchEnded, 0, at + Vector2{2, 0}));
    Step(2);
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Enter"));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    // The lift: the release and click land where the finger was, then it leaves.
    Step(1);
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Enter", "Button:Up", "Button:Click", "Button:Exit"));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
    const int asked = image->asked;
    Step(5);
    EXPECT_EQ(image->asked, asked);
    EXPECT_EQ(log.size(), 5u);

    // A tap inside one frame is a whole click; the finger never stays over the button, so no enter.
    ScriptedInput tap;
    // Both events fall in frame 1, counted from the creation of this script and not from the start
    // of the test.
    tap.At(1, InputEvent::Touch(InputEvent::Kind::TouchBegan, 0, at))
        .At(1, InputEvent::Touch(InputEvent::Kind::TouchEnded, 0, at));
    Step(2);
    EXPECT_THAT(std::vector<std::string>(log.begin() + 5, log.end()),
                ElementsAre("Button:Down", "Button:Up", "Button:Click"));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, AMouseKeepsItsHoverAndIsLookedForEveryFrame) {
    auto button = Widget(canvas->transform(), "Button", 100, 100, 100, 50, false);
    auto image = button->AddComponent<CountingImage>();
    Record(button);
    ScriptedInput script;
    script.Click(1, {150, 125});
    Step(2);
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Enter", "Button:Up", "Button:Click"));
    const int asked = image->asked;
    Step(3);
    // The mouse rests, yet each of the three frames asks once. The log must still hold four
    // entries, so asking again does not repeat Enter.
    EXPECT_EQ(image->asked, asked + 3);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(EventSystemTest, ReleaseOutsideDoesNotClick) {
    auto button = Widget(canvas->transform(), "Button", 100, 100, 100, 50);
    Record(button);
    ScriptedInput script;
    // The button spans y 100 to 150, so the move to y = 300 both leaves it and, at 175 px, starts
    // a drag. Up still goes to the pressed object, but a click also needs the release to land over
    // it.
    script.PointerDown(1, {150, 125}).PointerMove(2, {150, 300}).PointerUp(3, {150, 300});
    Step(4);
    // (The recorder answers drags too: moving away while pressed drags it.)
    EXPECT_THAT(log, ElementsAre("Button:Down", "Button:Enter", "Button:Exit", "Button:BeginDrag",
                                 "Button:Drag", "Button:Up", "Button:EndDrag"));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, EnterAndExitWalkTheHierarchyBetweenTargets) {
    auto parent = Widget(canvas->transform(), "Parent", 0, 0, 200, 200);
    auto child = Widget(parent->transform(), "Child", 0, 0, 50, 50);
    auto other = Widget(canvas->transform(), "Other", 300, 0, 50, 50);
    Record(parent), Record(child), Record(other);
    ScriptedInput script;
    // The first and third points lie over Parent alone, the second over Child and the fourth over
    // Other. Parent stays entered while the pointer is on its Child, so the middle moves log only
    // Child. Leaving for Other ends Parent's hover before Other's begins.
    script.PointerMove(1, {100, 100})
        .PointerMove(2, {10, 10})
        .PointerMove(3, {100, 100})
        .PointerMove(4, {310, 10});
    Step(4);
    EXPECT_THAT(log, ElementsAre("Parent:Enter", "Child:Enter", "Child:Exit", "Parent:Exit", "Other:Enter"));
}

TEST_F(EventSystemTest, DraggingPastTheThresholdTakesOverFromTheClick) {
    auto area = Widget(canvas->transform(), "Area", 0, 0, 400, 400);
    Record(area);  // answers drags, like a scroll view around its buttons
    // Button takes the press but not the drag, which goes up to Area. Because the two handlers
    // differ, starting the drag cancels the press and the release cannot click.
    auto button = Widget(area->transform(), "Button", 100, 100, 100, 100)->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    ScriptedInput script;
    // Seven frames: press, five moves, release. The first move covers 5 px and starts nothing; the
    // second reaches 10 px and logs BeginDrag and a Drag; the other three add one Drag each.
    script.Drag(1, {150, 150}, {150, 175}, 5);  // 5 px steps: the second reaches the 10 px threshold
    Step(7);
    EXPECT_EQ(clicks, 0);
    EXPECT_THAT(log, ElementsAre("Area:Enter", "Area:BeginDrag", "Area:Drag", "Area:Drag", "Area:Drag",
                                 "Area:Drag", "Area:EndDrag"));
    EXPECT_FALSE(button->isPointerDown());  // the drag let go of the button's press
    ScriptedInput small;
    small.Drag(1, {150, 150}, {155, 150}, 1);  // under the threshold: still a click
    Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragEventsGoToTheNearestDragHandler) {
    auto area = Widget(canvas->transform(), "Area", 0, 0, 400, 400);
    Widget(area->transform(), "Plain", 100, 100, 100, 100);  // no handler: the event goes up to Area
    Record(area);
    ScriptedInput script;
    // The first 20 px move already passes the threshold, so BeginDrag and Drag share a frame. Area
    // handles both press and drag, so the press is not cancelled.
    script.Drag(1, {150, 150}, {150, 190}, 2);
    Step(4);
    // Pressing and releasing over the same answerer clicks even after a drag (it took both).
    EXPECT_THAT(log, ElementsAre("Area:Down", "Area:Enter", "Area:BeginDrag", "Area:Drag", "Area:Drag",
                                 "Area:Up", "Area:Click", "Area:EndDrag"));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhileInteractable) {
    auto g = Widget(canvas->transform(), "Button", 100, 100, 100, 50);
    auto button = g->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    ScriptedInput script;
    // Each click takes two frames, so every Step(2) below plays exactly one of them under the
    // state set just before it.
    script.Click(1, {150, 125}).Click(3, {150, 125}).Click(5, {150, 125}).Click(7, {150, 125});
    Step(2);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Step(2);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    // The button's own flag is true again, but a group on the canvas above it must still block the
    // click and make IsInteractable() false.
    auto group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    Step(2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ButtonTintFollowsItsState) {
    auto g = Widget(canvas->transform(), "Button", 100, 100, 100, 50);
    auto button = g->AddComponent<Button>();
    // Without a fade the tint reaches its target at once and can be compared after a single
    // Step().
    button->colors.fadeDuration = 0;
    button->colors.selectedColor = Color(0.5f, 0.5f, 1);
    auto image = g->GetComponent<Image>();
    ScriptedInput script;
    script.PointerMove(1, {150, 125})
        .PointerDown(2, {150, 125})
        .PointerUp(3, {150, 125})
        .PointerMove(4, {400, 400});
    Step();
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
    Step();
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    Step();
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);  // released, still over it
    Step();
    EXPECT_EQ(image->tint(), button->colors.selectedColor);  // clicked: selected, pointer gone
    button->SetInteractable(false);
    Step();
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
    EXPECT_EQ(image->color, Color::white());  // the tint never touches the widget's own colour
}

TEST_F(EventSystemTest, PressSelectsAndPressingElsewhereDeselects) {
    auto a = Widget(canvas->transform(), "A", 0, 0, 50, 50);
    // The Button makes A selectable; elsewhere a press on a bare recorder logs no Select.
    a->AddComponent<Button>();
    Record(a);
    Widget(canvas->transform(), "Empty", 100, 0, 50, 50);
    ScriptedInput script;
    // A is clicked in frames 1 and 2, frame 3 is idle, and Empty is pressed in frame 4.
    // UpdateSelected comes last in each of the first three frames; in frame 4 the press has
    // already cleared the selection, so no fourth one follows.
    script.Click(1, {10, 10}).Click(4, {110, 10});
    Step(5);
    // The press selects before the pointer's enter (presses are handled first in a frame).
    EXPECT_THAT(log, ElementsAre("A:Select", "A:Down", "A:Enter", "A:UpdateSelected", "A:Up", "A:Click",
                                 "A:UpdateSelected", "A:UpdateSelected", "A:Deselect", "A:Exit"));
    EXPECT_FALSE(EventSystem::current()->currentSelectedGameObject());
}

// Whether the selection answers OnUpdateSelected is not asked of its components every frame: a component
// added later is still heard from the next frame on.
TEST_F(EventSystemTest, AnUpdateHandlerAddedToTheSelectionIsHeard) {
    auto a = Widget(canvas->transform(), "A", 0, 0, 50, 50);
    EventSystem::current()->SetSelectedGameObject(a.get());
    Step(2);
    EXPECT_TRUE(log.empty());
    Record(a);
    Step(2);
    // Two steps give two entries, so no frame is missed. Select is absent because the object was
    // selected before the recorder existed.
    EXPECT_THAT(log, ElementsAre("A:UpdateSelected", "A:UpdateSelected"));
}

class Counter : public Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
    static void Bind(ComponentBinder<Counter>& b) { b.Message("Hit", &Counter::Hit); }
};

TEST_F(EventSystemTest, DataWiredButtonsSendTheirMessages) {
    ComponentTypes::Register<Counter>("Counter");
    // Target carries two Counters because a message goes to each component that answers it, so one
    // click must raise both. No component answers Miss, which is logged without undoing Hit. Zero
    // anchors and pivot place Go at 0 to 100 from the canvas's lower-left corner, under the click
    // at (50, 50).
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(R"({"objects": [
        {"name": "Target", "id": "t", "components": [{"type": "Counter"}, {"type": "Counter"}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Go", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                 "sizeDelta": [100, 100]}},
            {"type": "Image"},
            {"type": "Button", "fields": {"onClickMessages": [{"ref": "t", "message": "Hit"},
                                                              {"ref": "t", "message": "Miss"}]}}]}]}]})",
                                                  "wired.scene", *engine().activeScene()));
    ScriptedInput script;
    script.Click(1, {50, 50});
    Step(2);
    auto counters = GameObject::Find("Target")->GetComponents<Counter>();
    EXPECT_EQ(counters[0]->hits, 1);
    EXPECT_EQ(counters[1]->hits, 1);
    EXPECT_TRUE(Logged("SendMessage Miss has no receiver on 'Target'"));
}

TEST_F(EventSystemTest, MisWiredMessageIsADataError) {
    std::vector<std::string> errors;
    // The first entry is well formed but its id matches no object; the second lacks "ref". The
    // malformed entry is reported first although it stands second in the data.
    EXPECT_FALSE(ObjectBuilder::BuildSceneFromText(R"({"objects": [{"name": "B", "components": [
        {"type": "Button", "fields": {"onClickMessages": [{"ref": "nobody", "message": "Hit"}, {"message": "X"}]}}]}]})",
                                                   "bad.scene", *engine().activeScene(), &errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("expected {\"ref\": \"id\", \"message\": \"Name\"}"));
    EXPECT_THAT(errors[1], ::testing::HasSubstr("dangling reference 'nobody'"));
}

TEST_F(EventSystemTest, TogglesFlipOnClickAndGroupsKeepOneOn) {
    auto groupObject = Widget(canvas->transform(), "Group", 0, 0, 300, 100, false);
    auto group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        auto g = Widget(groupObject->transform(), "T" + std::to_string(i), 100.0f * i, 0, 90, 90);
        auto check = Widget(g->transform(), "Check", 10, 10, 20, 20)->GetComponent<Image>();
        check->raycastTarget = false;
        auto t = g->AddComponent<Toggle>();
        t->graphic = check;
        // Exactly one toggle is on when the group is formed. The listeners are added later, so
        // none of this setup reaches changes.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i)
        toggles[i]->onValueChanged.Add(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    ScriptedInput script;
    script.Click(1, {150, 50}).Click(3, {150, 50});
    Step(2);
    // Switching T1 on makes the group switch T0 off, and T0's listener hears first.
    EXPECT_THAT(changes, ElementsAre("0-", "1+"));
    EXPECT_EQ(toggles[0]->graphic->tint().a, 0.0f);
    EXPECT_EQ(toggles[1]->graphic->tint().a, 1.0f);
    Step(2);  // the only one on cannot be switched off
    EXPECT_TRUE(toggles[1]->isOn());
    group->allowSwitchOff = true;
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(EventSystemTest, TextPreferredSizeAndRichTextStripping) {
    auto g = Widget(canvas->transform(), "Label", 0, 0, 100, 30, false);
    auto text = g->AddComponent<Text>();
    text->text = "<b>Hello</b> <color=#ff0000>world</color>";
    EXPECT_EQ(text->displayText(), "Hello world");
    text->fontSize = 20;
    // This is the width without wrapping. Being over 100, it forces a second line in the box, and
    // the limit of one and a half line heights tells two lines from one without exact font
    // metrics.
    float w = text->preferredWidth();
    EXPECT_GT(w, 100);
    EXPECT_GT(text->preferredHeight(), text->effectiveFont()->LineHeight(20) * 1.5f);  // wrapped in 100
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 6;
    // The maximum lies above 20, so a fitted size below 20 comes from the 100 by 30 box and not
    // from this limit.
    text->resizeTextMaxSize = 40;
    int fitted = text->FittedFontSize(100, 30);
    EXPECT_LT(fitted, 20);
    EXPECT_GE(fitted, 6);
}

}  // namespace
