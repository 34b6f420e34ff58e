// The widget helpers under real pointer input: slider and toggle extensions, the button sender/listener
// pair, the pointer-event listener, and both tab bars.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/ButtonEventSender.h"
#include "ui/EventTriggerListener.h"
#include "ui/SliderExtension.h"
#include "ui/Tab.h"
#include "ui/ToggleExtension.h"

namespace {

using engine::Color;
using engine::Ref;

// Records what SliderExtension reports: OnDraged counts each change and passes it to
// StartSetValue, and SetWhenDragStop notes the settled value with its time, so a test can measure
// the delay between the two.
class RecordingSlider : public SliderExtension {
public:
    int drags = 0;
    std::vector<std::pair<float, float>> settled;  // (value, game time)
    void Start() override { InitInStart(); }
    void OnDraged(float f) override {
        ++drags;
        StartSetValue(f);
    }
    void SetWhenDragStop(float f) override { settled.emplace_back(f, engine::Time::time()); }
};

class RecordingToggle : public ToggleExtension {
public:
    std::vector<bool> seen;
    void OnToggleTouched(bool b) override { seen.push_back(b); }
};

// The key is a plain field that the test sets after AddComponent has returned, so it has to be
// read through GetButtonKey later than that; a key fetched while the component was being added
// would be 0.
class Key : public ButtonEventSender {
public:
    int key = 0;
    int GetButtonKey() override { return key; }
};

class Keys : public ButtonEventListener {
public:
    std::vector<int> heard;
    void ButtonPressed(int k) override { heard.push_back(k); }
};

class WidgetTest : public uikittest::UIKitFixture {};

TEST_F(WidgetTest, ADraggedSliderReportsEveryChangeAndSettlesOnceAfterTheLast) {
    auto go = Widget("Slider", 100, 100, 300, 40);
    auto area = engine::GameObject::Create("Handle Area", go->transform());
    engine::EnsureRectTransform(*area)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    auto handle = Widget("Handle", 0, 0, 20, 40, area->transform());
    auto slider = go->AddComponent<engine::Slider>();
    slider->handleRect = engine::Ref<engine::RectTransform>(engine::EnsureRectTransform(*handle));
    auto ext = go->AddComponent<RecordingSlider>();
    // One frame for Start, and with it InitInStart, to run before the scripted press arrives.
    Step();
    Script().Drag(1, {120, 120}, {380, 120}, 8);
    Step(10);  // the press, eight moves, the release
    // At least eight, since the press itself may already move the value before the eight moves do.
    EXPECT_GE(ext->drags, 8);
    EXPECT_TRUE(ext->settled.empty());
    // Taken after the release, so it can lie slightly later than the true last change; the
    // tolerance of two frames below allows for that.
    const float lastChange = engine::Time::time();
    // These ten frames have to span the 0.1 s delay, or the settled value would not have arrived
    // yet.
    Step(10);
    ASSERT_EQ(ext->settled.size(), 1u);
    EXPECT_FLOAT_EQ(ext->settled[0].first, slider->value());
    EXPECT_NEAR(ext->settled[0].second - lastChange, 0.1f, 2 * kFrame);
}

TEST_F(WidgetTest, ToggleAndButtonSendersReachTheirExtensions) {
    auto t = Widget("Toggle", 10, 10, 100, 50);
    t->AddComponent<engine::Toggle>();
    auto toggle = t->AddComponent<RecordingToggle>();

    auto row = engine::GameObject::Create("Row", canvas->transform());
    engine::EnsureRectTransform(*row)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    std::vector<Ref<engine::GameObject>> buttons;
    for (int k = 0; k < 3; ++k) {
        auto b = Widget("Key " + std::to_string(k), 10 + 110.0f * k, 300, 100, 50, row->transform());
        b->AddComponent<engine::Button>();
        // The keys are 7, 8 and 9, different from the button indices 0 to 2, so a listener that
        // was handed an index instead of the key would fail the test.
        b->AddComponent<Key>()->key = 7 + k;
        buttons.push_back(b);
    }
    auto keys = row->AddComponent<Keys>();  // after the senders: it finds them below
    EXPECT_EQ(keys->_btnSenders.size(), 3u);
    keys->_btnSenders[0]->RegisteListener(keys.get());  // registered once only
    // The clicks start two frames apart, which leaves each one time for its press and its release
    // before the next begins. The last starts at frame 7, and Step(9) runs past its end.
    auto& script = Script();
    script.Click(1, Centre(*t))
        .Click(3, Centre(*t))
        .Click(5, Centre(*buttons[2]))
        .Click(7, Centre(*buttons[0]));
    Step(9);
    // The first click reports false and the second true, so the toggle starts switched on.
    EXPECT_EQ(toggle->seen, (std::vector<bool>{false, true}));
    // Buttons 2 and 0 send 7 + 2 = 9 and 7 + 0 = 7. If the repeated RegisteListener call counted
    // for a clicked button, its key would appear twice here.
    EXPECT_EQ(keys->heard, (std::vector<int>{9, 7}));
}

TEST_F(WidgetTest, ThePointerListenerPassesEachEventWithItsObject) {
    auto go = Widget("Area", 100, 100, 100, 100);
    auto listener = EventTriggerListener::Get(go.get());
    // A second Get on the same object returns the listener already there, and a null object gives
    // an empty result.
    EXPECT_EQ(EventTriggerListener::Get(go.get()), listener);
    EXPECT_FALSE(EventTriggerListener::Get(nullptr));
    std::vector<std::string> seen;
    // Builds one handler per event. Each handler refers to the local `seen` and copies only the
    // pointer `what`, which works because the arguments are string literals.
    auto note = [&](const char* what) {
        return [&seen, what](engine::GameObject* g) { seen.push_back(std::string(what) + ":" + g->name()); };
    };
    listener->onEnter = note("enter");
    listener->onDown = note("down");
    listener->onUp = note("up");
    listener->onClick = note("click");
    listener->onExit = note("exit");
    // The pointer enters at frame 1, clicks from frame 2 and leaves at frame 4, once the release
    // is over, so the exit comes last.
    Script().PointerMove(1, {150, 150}).Click(2, {150, 150}).PointerMove(4, {10, 10});
    Step(5);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"enter:Area", "down:Area", "up:Area", "click:Area", "exit:Area"}));
}

class TabTest : public uikittest::UIKitFixture {
protected:
    const Color white{1, 1, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
};

TEST_F(TabTest, SelectsOneTabAndReportsEveryIndexEvenOutsideTheTabs) {
    auto tab = Make("Tabs")->AddComponent<Tab>();
    for (int i = 0; i < 3; ++i) {
        auto b = Widget("Tab", 10 + 100.0f * i, 10, 90, 40);
        tab->tabs.push_back(b->AddComponent<engine::Button>());
        tab->views.push_back(Make("View"));
        tab->texts.push_back(Make("Caption", b->transform())->AddComponent<engine::Text>());
    }
    std::vector<int> told;
    tab->onTabChanged.Add([&](int i) { told.push_back(i); });
    Step();  // Start shows tab 0
    // The selected tab's button is the one that cannot be pressed; the others stay interactable.
    EXPECT_FALSE(tab->tabs[0]->interactable());
    EXPECT_TRUE(tab->views[0]->activeSelf());

    tab->BePressed(1);
    EXPECT_TRUE(tab->tabs[0]->interactable());
    EXPECT_FALSE(tab->tabs[1]->interactable());
    EXPECT_TRUE(tab->tabs[2]->interactable());
    EXPECT_FALSE(tab->views[0]->activeSelf());
    EXPECT_TRUE(tab->views[1]->activeSelf());
    EXPECT_FALSE(tab->views[2]->activeSelf());
    EXPECT_EQ(tab->texts[1]->color, white);
    EXPECT_EQ(tab->texts[0]->color, grey);
    EXPECT_EQ(tab->texts[2]->color, grey);

    // 3 and -1 lie just past either end of the tabs 0 to 2. Neither matches a tab, so everything
    // is deselected.
    for (int outside : {3, -1}) {
        tab->BePressed(outside);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(tab->tabs[i]->interactable());
            EXPECT_FALSE(tab->views[i]->activeSelf());
            EXPECT_EQ(tab->texts[i]->color, grey);
        }
    }
    // Start's choice of tab 0 is missing although the handler was added before it ran: only
    // BePressed notifies, and it does so for indices outside the tabs too.
    EXPECT_EQ(told, (std::vector<int>{1, 3, -1}));
}

TEST_F(TabTest, TwoLayerTabsSwapTheirLayersAndToleratePartLists) {
    auto tab = Make("Tabs")->AddComponent<Tab2Layer>();
    for (int i = 0; i < 3; ++i) {
        tab->bottomTab.push_back(Widget("Bottom", 10, 10, 10, 10)->GetComponent<engine::Image>());
        tab->frontTab.push_back(Widget("Front", 10, 10, 10, 10)->GetComponent<engine::Image>());
        tab->bottomText.push_back(Make("BottomText")->AddComponent<engine::Text>());
        // With two front texts for three tabs, BePressed(2) below selects an index that this list
        // does not have.
        if (i < 2) tab->frontText.push_back(Make("FrontText")->AddComponent<engine::Text>());  // one short
        tab->views.push_back(Make("View"));
    }
    // A value that no call here passes, so a missing notification cannot look like a real index.
    int told = -9;
    tab->onTabChanged.Add([&](int i) { told = i; });
    tab->BePressed(2);
    EXPECT_EQ(told, 2);
    for (int i = 0; i < 3; ++i) {
        const bool selected = i == 2;
        // Images are switched by their enabled flag, but captions by the active flag of their
        // object, so the two are checked differently.
        EXPECT_EQ(tab->bottomTab[i]->enabled(), !selected) << i;
        EXPECT_EQ(tab->bottomText[i]->gameObject()->activeSelf(), !selected) << i;
        EXPECT_EQ(tab->frontTab[i]->enabled(), selected) << i;
        EXPECT_EQ(tab->views[i]->activeSelf(), selected) << i;
    }
    EXPECT_FALSE(tab->frontText[0]->gameObject()->activeSelf());
    // Going back to tab 0 shows that the front layer is restored as well as hidden: front text 0
    // returns and front image 2 goes away.
    tab->BePressed(0);
    EXPECT_TRUE(tab->frontText[0]->gameObject()->activeSelf());
    EXPECT_FALSE(tab->frontTab[2]->enabled());
}

}  // namespace
