/*
 * Drives a sample UI scene: button messages open popups, toggle panels and scroll a list, while
 * small widget subclasses write what they receive into text labels. The list is built once in
 * Start from a template, and the scroll messages do nothing until that has produced the helper.
 * UIKitDemo keeps its own shown and faded flags, and popup answers return through callbacks that
 * hold a Ref to it. A label or panel left unset just switches its feature off.
 */
#include "ui/UIKitDemo.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "ui/PopupMgr.h"
#include "ui/TouchSimulator.h"

namespace ui {

// ---- the scroll list ----

void DemoScrollList::Start() {
    // If one of these is missing nothing is built and helper stays null, which is what the scroll
    // messages test.
    if (!scroll || !scroll->content || !itemTemplate) return;
    auto* view = scroll->viewRect();
    const float width = view ? view->rect().width : 300;
    const float height = itemHeight * static_cast<float>(count);
    auto list = engine::GameObject::Create("List", scroll->content.get());
    // The list hangs from the top centre of the content and is as tall as its rows together: 20 *
    // 44 = 880 with the defaults.
    engine::EnsureRectTransform(*list)->SetLayout({0.5f, 1}, {0.5f, 1}, {0, 0}, {width, height}, {0.5f, 1});
    for (int i = 0; i < count; ++i) {
        auto item = engine::Instantiate(*itemTemplate, list->transform());
        item->SetName("Item " + std::to_string(i));
        auto* rt = engine::EnsureRectTransform(*item);
        // A row stretches across the list and hangs from its top edge: row 3 at height 44 starts
        // 132 down and is 40 tall, leaving a gap of 4 before row 4.
        rt->SetLayout({0, 1}, {1, 1}, {0, -itemHeight * static_cast<float>(i)}, {0, itemHeight - 4},
                      {0.5f, 1});
        item->SetActive(true);
        if (auto entry = item->GetComponent<IScrollItem>()) entry->SetIndex(i);
    }
    helper = std::make_unique<ScrollHelper>(scroll, scroll->content);
    helper->SetContent(list, false);
    helper->SetElasticRect({0, 0, width, height});
}

// Limits the row's offset to the height the view hides, then adds its difference from the current
// anchored offset to the local position, because callers need local coordinates while rows are
// measured from the anchor. With 20 rows of 44 in a view 300 high, 580 is hidden: item 12 gives
// 528, item 18 would give 792 and stops at 580. From an anchored y of 100, item 12 raises local y
// by 428.
engine::Vector3 DemoScrollList::HolderPositionFor(int index) const {
    if (!scroll || !scroll->content) return {};
    auto* view = scroll->viewRect();
    const float hidden = itemHeight * static_cast<float>(count) - (view ? view->rect().height : 0);
    float y = itemHeight * static_cast<float>(index);
    y = y < 0 ? 0 : (y > hidden ? hidden : y);
    const engine::Vector3 local = scroll->content->localPosition();
    return {local.x, local.y + (y - scroll->content->anchoredPosition().y), local.z};
}

// Stops the view's own motion first, so that leftover inertia does not pull against the action.
// The goal is worked out from the content's position at the time of the call.
void DemoScrollList::ScrollToTarget() {
    if (!helper) return;
    scroll->StopMovement();
    helper->AutoScrollAction(
        true, {std::make_shared<OrbKit::Actions::OrbMoveTo>(0.5f, HolderPositionFor(target), false)});
}

void DemoScrollList::ScrollToTop() {
    if (!helper) return;
    scroll->StopMovement();
    helper->AutoScrollAction(
        true, {std::make_shared<OrbKit::Actions::OrbMoveTo>(0.3f, HolderPositionFor(0), false)});
}

// Scene files refer to fields and messages by these strings, so renaming one here means changing
// the scenes too.
void DemoScrollList::Bind(engine::ComponentBinder<DemoScrollList>& b) {
    b.Field("scroll", &DemoScrollList::scroll);
    b.Field("itemTemplate", &DemoScrollList::itemTemplate);
    b.Field("count", &DemoScrollList::count);
    b.Field("itemHeight", &DemoScrollList::itemHeight);
    b.Field("target", &DemoScrollList::target);
    b.Message("ScrollToTarget", &DemoScrollList::ScrollToTarget);
    b.Message("ScrollToTop", &DemoScrollList::ScrollToTop);
}

// ---- the buttons ----

void UIKitDemo::Answer(const std::string& text) {
    if (answerLabel) answerLabel->text = "Answer: " + text;
}

// The callback may run long after this returns, so it keeps its own copy of the text and a Ref
// that it tests before use.
PopupMgr::Callback UIKitDemo::AnswerWith(const std::string& text) {
    PopupMgr::Callback callback;
    callback.Add(engine::Delegate<void()>([self = engine::Ref<UIKitDemo>(this), text] {
        if (self) self->Answer(text);
    }));
    return callback;
}

void UIKitDemo::ShowMessage() {
    if (auto popups = PopupMgr::current())
        popups->ShowMsgPopUpWithTitle("Message", "Popups queue in one dialog.", AnswerWith("OK"));
}

void UIKitDemo::AskYesNo() {
    if (auto popups = PopupMgr::current())
        popups->ShowYesNoPopWithTitle("Question", "Do you like the kit?", AnswerWith("Yes"),
                                      AnswerWith("No"));
}

// The checks come before the flip, so a press with no panel leaves the flag alone. The flag
// records what was last asked for here and is not read back from the panel. slidShown_ has four
// entries, so a fifth slide needs it enlarged as well.
void UIKitDemo::ToggleSlide(size_t i) {
    if (i >= slides.size() || !slides[i]) return;
    slidShown_[i] = !slidShown_[i];
    if (slidShown_[i])
        slides[i]->Show();
    else
        slides[i]->Hide();
}

// The flag starts true, so the panel should be visible in the scene: the first press hides it.
void UIKitDemo::ToggleScale() {
    if (!scalePanel) return;
    scaleShown_ = !scaleShown_;
    if (scaleShown_)
        scalePanel->Show();
    else
        scalePanel->Hide();
}

void UIKitDemo::ToggleFade() {
    if (!fader) return;
    faded_ = !faded_;
    if (faded_)
        fader->FadeOut();
    else
        fader->FadeIn();
}

void UIKitDemo::ScrollToItem() {
    if (scrollList) scrollList->ScrollToTarget();
}

void UIKitDemo::Bind(engine::ComponentBinder<UIKitDemo>& b) {
    b.Field("answerLabel", &UIKitDemo::answerLabel);
    b.Field("slides", &UIKitDemo::slides);
    b.Field("scalePanel", &UIKitDemo::scalePanel);
    b.Field("fader", &UIKitDemo::fader);
    b.Field("scrollList", &UIKitDemo::scrollList);
    b.Message("ShowMessage", &UIKitDemo::ShowMessage);
    b.Message("AskYesNo", &UIKitDemo::AskYesNo);
    b.Message("SlideLeft", &UIKitDemo::SlideLeft);
    b.Message("SlideRight", &UIKitDemo::SlideRight);
    b.Message("SlideUp", &UIKitDemo::SlideUp);
    b.Message("SlideDown", &UIKitDemo::SlideDown);
    b.Message("ToggleScale", &UIKitDemo::ToggleScale);
    b.Message("ToggleFade", &UIKitDemo::ToggleFade);
    b.Message("ScrollToItem", &UIKitDemo::ScrollToItem);
}

// ---- widgets ----

void DemoSlider::OnDraged(float f) {
    // Adding 0.5 before the cast rounds to the nearest percent: 0.426 becomes 43.1 and shows as
    // 43. The dots mark a value still being dragged, and SetWhenDragStop writes it without them.
    if (label) label->text = "Volume " + std::to_string(static_cast<int>(f * 100 + 0.5f)) + "...";
    StartSetValue(f);
}

void DemoSlider::SetWhenDragStop(float f) {
    ++settled;
    if (label) label->text = "Volume " + std::to_string(static_cast<int>(f * 100 + 0.5f));
}

void DemoSlider::Bind(engine::ComponentBinder<DemoSlider>& b) {
    b.Field("label", &DemoSlider::label);
}

void DemoToggle::OnToggleTouched(bool on) {
    if (label) label->text = on ? "Sound on" : "Sound off";
}

void DemoToggle::Bind(engine::ComponentBinder<DemoToggle>& b) {
    b.Field("label", &DemoToggle::label);
}

void DemoKey::Bind(engine::ComponentBinder<DemoKey>& b) {
    b.Field("key", &DemoKey::key);
}

// Both tab groups share one key range: key 3 presses tab 3 of the first group, key 13 tab 3 of the
// second.
void DemoTabSwitch::ButtonPressed(int key) {
    if (key < 10) {
        if (tab) tab->BePressed(key);
    } else if (tab2) {
        tab2->BePressed(key - 10);
    }
}

void DemoTabSwitch::Bind(engine::ComponentBinder<DemoTabSwitch>& b) {
    b.Field("tab", &DemoTabSwitch::tab);
    b.Field("tab2", &DemoTabSwitch::tab2);
}

void DemoScrollItem::SetIndex(int n) {
    index = n;
    if (label) label->text = "Item " + std::to_string(n);
}

void DemoScrollItem::Bind(engine::ComponentBinder<DemoScrollItem>& b) {
    b.Field("label", &DemoScrollItem::label);
}

// ---- the touch pad ----

void DemoTouchPad::Start() {
    auto sim = GetComponent<OrbKit::TouchSimulator>();
    if (!sim) return;
    engine::Ref<DemoTouchPad> self(this);
    // Builds one handler per phase. Each keeps only the pointer to its name, so pass string
    // literals, which outlive the handlers.
    auto note = [self](const char* what) {
        return [self, what](engine::Vector2 p) {
            if (!self) return;
            char text[64];
            // Rounded first, so that a hair below zero does not print as "-0.0".
            const double x = std::round(p.x * 10) / 10 + 0.0, y = std::round(p.y * 10) / 10 + 0.0;
            // Adding 0.0 above turns a negative zero into a plain one: -0.04 rounds to -0.0 and
            // prints as 0.0.
            std::snprintf(text, sizeof text, "%s %.1f, %.1f", what, x, y);
            self->Show(text);
            if (self->sprite)
                self->sprite->color = std::string(what) == "long press" ? engine::Color(1, 0.8f, 0.2f, 1)
                                                                        : engine::Color(0.4f, 0.8f, 1, 1);
        };
    };
    sim->RegisterEventHandler(note("began"), note("moved"), note("ended"), note("long press"));
}

// Only counts; the new total reaches the label the next time a phase handler calls Show.
void DemoTouchPad::BeTouched(engine::Vector3) {
    ++touches_;
}

void DemoTouchPad::Show(const std::string& what) {
    if (label) label->text = "Pad: " + what + " | taps " + std::to_string(touches_);
}

void DemoTouchPad::Bind(engine::ComponentBinder<DemoTouchPad>& b) {
    b.Field("label", &DemoTouchPad::label);
    b.Field("sprite", &DemoTouchPad::sprite);
}

// ---- world over UI ----

void DemoFollowWidget::LateUpdate() {
    auto camera = engine::Camera::main();
    if (!widget || !camera || worldHeight <= 0) return;
    engine::Vector3 corners[4];
    widget->GetWorldCorners(corners);  // screen pixels on a screen-space canvas
    // ScreenToWorldPoint needs a depth, so the corners are projected at the object's own distance
    // from the camera along z.
    const float z = transform()->position().z - camera->transform()->position().z;
    const engine::Vector3 low = camera->ScreenToWorldPoint({corners[0].x, corners[0].y, z});
    const engine::Vector3 high = camera->ScreenToWorldPoint({corners[2].x, corners[2].y, z});
    transform()->SetPosition({(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, transform()->position().z});
    // Opposite corners give the centre and the height. If they land at world y 1 and 4 and
    // worldHeight is 2, the object sits at y 2.5 with scale 1.5. The early return on worldHeight
    // keeps this division from meeting zero.
    const float s = (high.y - low.y) / worldHeight;
    transform()->SetLocalScale({s, s, 1});
}

void DemoFollowWidget::Bind(engine::ComponentBinder<DemoFollowWidget>& b) {
    b.Field("widget", &DemoFollowWidget::widget);
    b.Field("worldHeight", &DemoFollowWidget::worldHeight);
}

// A new demo component needs a line here before a scene can name it.
void RegisterDemoTypes() {
    using engine::ComponentTypes;
    ComponentTypes::Register<DemoScrollList>("DemoScrollList");
    ComponentTypes::Register<UIKitDemo>("UIKitDemo");
    ComponentTypes::Register<DemoSlider>("DemoSlider");
    ComponentTypes::Register<DemoToggle>("DemoToggle");
    ComponentTypes::Register<DemoKey>("DemoKey");
    ComponentTypes::Register<DemoTabSwitch>("DemoTabSwitch");
    ComponentTypes::Register<DemoScrollItem>("DemoScrollItem");
    ComponentTypes::Register<DemoTouchPad>("DemoTouchPad");
    ComponentTypes::Register<DemoFollowWidget>("DemoFollowWidget");
}

}  // namespace ui
