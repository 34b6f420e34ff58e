/*
 * Slides a panel between its hidden and shown places by animating the anchored position. Init
 * measures the signed travel and the hidden place once; Show and Hide call it first, raise their
 * event, then stop the object's actions and start their own. Stopping covers every action on that
 * object, not just earlier slides.
 */
#include "ui/SlideIn.h"

#include <memory>

#include "engine/core/ComponentBinder.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbEaseRateAction.h"
#include "orbkit/actions/OrbUIRectActions.h"

using namespace OrbKit::Actions;

void SlideIn::Init() {
    // Must run only once: a later pass would take a panel that has already slid in as being at its
    // hidden place. The flag is set before the lookup, so a missing RectTransform isn't searched
    // for again.
    if (isInit) return;
    isInit = true;
    rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->rect();
    height = r.height * ratio;
    width = r.width * ratio;
    // Turns the size into a signed offset along one axis. A panel 300 wide with ratio 1 and
    // RightToLeft gets width -300 and height 0, so from a hidden x of 300 it slides to 0.
    switch (_slideDir) {
        case SlideDir::LeftToRight:
            height = 0;
            break;
        case SlideDir::RightToLeft:
            height = 0;
            width = -width;
            break;
        case SlideDir::UpToDown:
            height = -height;
            width = 0;
            break;
        case SlideDir::DownToUp:
            width = 0;
            break;
        case SlideDir::None:
            break;
    }
    const engine::Vector2 p = rect->anchoredPosition();
    originPos = {p.x, p.y, 0};
}

void SlideIn::Raise(engine::Event<void()>& e, const std::vector<engine::MessageTarget>& messages) {
    // An object inactive in the hierarchy raises neither the event nor the messages, but the
    // calling Show or Hide still carries on.
    if (!gameObject()->activeInHierarchy()) return;
    e.Invoke();
    for (const auto& m : messages) m.Send();
}

float SlideIn::Show() {
    Init();
    Raise(enableAction, enableActionMessages);
    // With None the enable event has already been raised, but nothing moves and panelObjects
    // aren't switched on.
    if (_slideDir == SlideDir::None) return 0;
    const engine::Vector2 start{originPos.x, originPos.y};
    const engine::Vector2 target = _sidePos == SlidePOS::Reletive
                                       ? engine::Vector2(originPos.x + width, originPos.y + height)
                                       : engine::Vector2(0, 0);
    // Show restarts from the hidden place even if the panel is already out or halfway; Hide sets
    // no start position.
    if (rect) rect->SetAnchoredPosition(start);
    OrbActionExtension::StopAllActions(engine::Ref<engine::GameObject>(gameObject()));
    OrbActionExtension::ForceRunAction(
        engine::Ref<engine::GameObject>(gameObject()),
        std::make_shared<OrbEaseOut>(std::make_shared<OrbUIAnchorPositionChangeTo>(MoveTime, target), RATE));
    for (auto& o : panelObjects)
        if (o) o->SetActive(true);
    return MoveTime;
}

float SlideIn::Hide() {
    Init();
    Raise(disabelAction, disabelActionMessages);
    OrbActionExtension::StopAllActions(engine::Ref<engine::GameObject>(gameObject()));
    OrbActionExtension::ForceRunAction(
        engine::Ref<engine::GameObject>(gameObject()),
        std::make_shared<OrbEaseInOut>(std::make_shared<OrbUIAnchorPositionChangeTo>(
                                           MoveTime, engine::Vector2(originPos.x, originPos.y)),
                                       RATE));
    for (auto& o : panelObjects)
        if (o) o->SetActive(false);
    return MoveTime;
}

void SlideIn::OnEnable() {
    if (ShowOnEnable) Show();
}

void SlideIn::OnDisable() {
    // Keeps a slide cut short by disabling from leaving the panel halfway. rect is empty until
    // Init has found it, so originPos isn't used before it was measured.
    if (resetOnDisable && rect) rect->SetAnchoredPosition({originPos.x, originPos.y});
}

void SlideIn::Bind(engine::ComponentBinder<SlideIn>& b) {
    b.Field("_slideDir", &SlideIn::_slideDir);
    b.Field("_sidePos", &SlideIn::_sidePos);
    b.Field("ratio", &SlideIn::ratio);
    b.Field("ShowOnEnable", &SlideIn::ShowOnEnable);
    b.Field("panelObjects", &SlideIn::panelObjects);
    b.Field("enableActionMessages", &SlideIn::enableActionMessages);
    b.Field("disabelActionMessages", &SlideIn::disabelActionMessages);
    b.Field("resetOnDisable", &SlideIn::resetOnDisable);
}
