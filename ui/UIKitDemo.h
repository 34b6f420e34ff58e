#pragma once
// The sample scene's own pieces (assets/scenes/UIKit.scene): the buttons' messages, and small concrete
// subclasses of the kit's bases that show what each one reports.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/BeTouchContoller.h"
#include "ui/ButtonEventSender.h"
#include "ui/FadeContoller.h"
#include "ui/IScrollItem.h"
#include "ui/ScaleAnim.h"
#include "ui/ScrollHelper.h"
#include "ui/SlideIn.h"
#include "ui/SliderExtension.h"
#include "ui/Tab.h"
#include "ui/ToggleExtension.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace ui {

// The scroll list: items made from an inactive template child, a helper over the scroll view, and an
// auto scroll that brings item `target` to the top of the view.
class DemoScrollList : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::GameObject> itemTemplate;
    int count = 20;
    float itemHeight = 44;
    int target = 12;
    std::unique_ptr<ScrollHelper> helper;

    // The holder's local position that puts item `index` at the top of the view.
    engine::Vector3 HolderPositionFor(int index) const;
    void ScrollToTarget();
    void ScrollToTop();

    void Start() override;
    void OnDestroy() override { helper.reset(); }
    static void Bind(engine::ComponentBinder<DemoScrollList>& b);
};

class UIKitDemo : public engine::Component {
public:
    engine::Ref<engine::Text> answerLabel;
    std::vector<engine::Ref<SlideIn>> slides;  // left, right, up, down
    engine::Ref<ScaleAnim> scalePanel;
    engine::Ref<FadeContoller> fader;
    engine::Ref<DemoScrollList> scrollList;

    void ShowMessage();
    void AskYesNo();
    void SlideLeft() { ToggleSlide(0); }
    void SlideRight() { ToggleSlide(1); }
    void SlideUp() { ToggleSlide(2); }
    void SlideDown() { ToggleSlide(3); }
    void ToggleScale();
    void ToggleFade();
    void ScrollToItem();
    void Answer(const std::string& text);

    static void Bind(engine::ComponentBinder<UIKitDemo>& b);

private:
    // A popup callback that shows `text` as the answer (nothing once this demo is gone).
    engine::Event<void()> AnswerWith(const std::string& text);
    void ToggleSlide(size_t i);
    std::vector<bool> slidShown_ = std::vector<bool>(4, false);
    bool scaleShown_ = true, faded_ = false;
};

class DemoSlider : public SliderExtension {
public:
    engine::Ref<engine::Text> label;
    int settled = 0;  // how many times the value settled
    void Start() override { InitInStart(); }
    void OnDraged(float f) override;
    void SetWhenDragStop(float f) override;
    static void Bind(engine::ComponentBinder<DemoSlider>& b);
};

class DemoToggle : public ToggleExtension {
public:
    engine::Ref<engine::Text> label;
    void OnToggleTouched(bool b) override;
    static void Bind(engine::ComponentBinder<DemoToggle>& b);
};

class DemoKey : public ButtonEventSender {
public:
    int key = 0;
    int GetButtonKey() override { return key; }
    static void Bind(engine::ComponentBinder<DemoKey>& b);
};

// Keys 0..9 select a tab of `tab`, keys 10.. a tab of `tab2`.
class DemoTabSwitch : public ButtonEventListener {
public:
    engine::Ref<Tab> tab;
    engine::Ref<Tab2Layer> tab2;
    void ButtonPressed(int key) override;
    static void Bind(engine::ComponentBinder<DemoTabSwitch>& b);
};

class DemoScrollItem : public IScrollItem {
public:
    engine::Ref<engine::Text> label;
    int index = -1;
    void SetIndex(int n) override;
    static void Bind(engine::ComponentBinder<DemoScrollItem>& b);
};

// A world object that answers touches: a press flashes its colour, the touch simulator's phases show in
// a label, a long press turns it gold.
class DemoTouchPad : public engine::Component, public ITouchReciver {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::SpriteRenderer> sprite;
    void BeTouched(engine::Vector3 pos) override;
    void Start() override;
    static void Bind(engine::ComponentBinder<DemoTouchPad>& b);

private:
    void Show(const std::string& what);
    int touches_ = 0;
};

// Keeps a world object over a UI rectangle, whatever the shape of the screen: the world is fitted by the
// camera adapter and the UI by its canvas scaler, which crop and scale differently. `worldHeight` is the
// object's height in world units at scale 1.
class DemoFollowWidget : public engine::Component {
public:
    engine::Ref<engine::RectTransform> widget;
    float worldHeight = 1;
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<DemoFollowWidget>& b);
};

void RegisterDemoTypes();

}  // namespace ui
