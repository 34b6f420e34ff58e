/*
 * Builds a full-screen countdown and runs it to a single close. Open assembles the canvas, panel,
 * labels and buttons and returns the component; its callbacks start out empty, so the caller
 * assigns them afterwards. Update lowers remaining_ frame by frame and, at zero, reveals the close
 * button and reports the end. Both the button and the self-closing mode finish in Close, where
 * closed_ lets only the first call through.
 */
#include "sdk/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::ads {

namespace {

using engine::Vector2;

engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}

engine::Ref<engine::Text> Label(engine::Transform* parent, const std::string& name, const std::string& text,
                                int size, Vector2 anchor, Vector2 position, Vector2 box) {
    auto go = engine::GameObject::Create(name, parent);
    auto label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color::white();
    // Text takes no pointer hits, so a press on a label reaches the button it lies on.
    label->raycastTarget = false;
    Rect(go.get())->SetLayout(anchor, anchor, position, box, {0.5f, 0.5f});
    return label;
}

}  // namespace

engine::Ref<AdOverlay> AdOverlay::Open(const std::string& title, double seconds, bool closesItself,
                                       const std::string& endText) {
    auto root = engine::GameObject::Create("AdOverlay");
    engine::Object::DontDestroyOnLoad(root.get());
    auto canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;

    auto panel = engine::GameObject::Create("Ad", root->transform());
    auto image = panel->AddComponent<engine::Image>();
    image->color = engine::Color(0.08f, 0.09f, 0.14f, 0.97f);
    Rect(panel.get())->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    auto clickArea = panel->AddComponent<engine::Button>();

    Label(panel->transform(), "Title", "Ad", 96, {0.5f, 0.62f}, {0, 0}, {600, 140});
    Label(panel->transform(), "Kind", title, 36, {0.5f, 0.52f}, {0, 0}, {600, 60});
    auto overlay = root->AddComponent<AdOverlay>();
    overlay->remaining_ = seconds;
    overlay->closesItself_ = closesItself;
    overlay->endText_ = endText;
    overlay->countdown_ = Label(panel->transform(), "Countdown", "", 48, {0.5f, 0.4f}, {0, 0}, {300, 80});

    auto close = engine::GameObject::Create("Close", panel->transform());
    close->AddComponent<engine::Image>()->color = engine::Color(0.85f, 0.2f, 0.2f, 1);
    // Centred 70 units in from the {1, 1} corner; half of the 100-unit box is 50, which leaves 20
    // units to either edge.
    Rect(close.get())->SetLayout({1, 1}, {1, 1}, {-70, -70}, {100, 100}, {0.5f, 0.5f});
    Label(close->transform(), "X", "X", 56, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto closeButton = close->AddComponent<engine::Button>();
    engine::Ref<AdOverlay> self = overlay;
    closeButton->onClick.Add([self] {
        if (self) self->Close();
    });
    clickArea->onClick.Add([self] {
        if (self && self->onClicked) self->onClicked();
    });
    close->SetActive(false);
    overlay->closeButton_ = close;
    overlay->countdown_->text = std::to_string(static_cast<int>(std::ceil(seconds)));
    return overlay;
}

void AdOverlay::Update() {
    if (closed_) return;
    if (!ended_) {
        remaining_ = std::max(0.0, remaining_ - engine::Time::unscaledDeltaTime());
        // Rounding up keeps the number above zero while time is left: 4.2 shows 5 and 0.1 shows 1.
        if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
        if (remaining_ > 0) return;
        ended_ = true;
        if (countdown_) countdown_->text = endText_;
        if (closeButton_) closeButton_->SetActive(true);
        if (onCountdownEnded) onCountdownEnded();
    }
    // Reached in the very frame the countdown ends; if onCountdownEnded has already called Close,
    // this call returns at once.
    if (closesItself_) Close();
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set before the handler runs, so an onClosed that calls Close again neither destroys nor
    // notifies twice.
    closed_ = true;
    engine::Object::Destroy(gameObject());
    if (onClosed) onClosed();
}

}  // namespace sdk::ads
