/*
 * Runs the fades of a set of UI widgets in answer to two named notifications. Start subscribes and
 * builds one GraphicData entry per collected widget; OnNotifying then goes through Show or Hide,
 * which set IsOn and start one routine per entry. FadeIn and FadeOut share data only through that
 * entry: the alpha and active flag FadeOut stores are what FadeIn later works back to. The handles
 * of both directions are stopped and cleared before new routines start, so that an old fade does
 * not run on against the new one.
 */
#include "notify/NotifySwitchController.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Time.h"
#include "notify/NotifyManager.h"

namespace NotifyManagerNS {

void NotifySwitchController::Start() {
    if (!activeEventName.empty()) NotifyManager::AddListener(activeEventName, this);
    if (!inactiveEventName.empty()) NotifyManager::AddListener(inactiveEventName, this);
    for (const auto& root : fadeRoots)
        if (root)
            for (const auto& graphic : root->GetComponentsInChildren<engine::Graphic>())
                AddToGraphicDict(graphic);
    for (const auto& image : images) AddToGraphicDict(image);
    for (const auto& text : texts) AddToGraphicDict(text);
    // Comes after the collecting because each entry must record its widget's active flag first;
    // switching objects off earlier would record false, and FadeIn would restore that.
    if (!IsOn) SetGrphicsDisActive();
}

// Repeats the tests of Start, so the event names must stay unchanged in between; a changed name
// would leave the old subscription in place.
void NotifySwitchController::OnDestroy() {
    if (!activeEventName.empty()) NotifyManager::RemoveListener(activeEventName, this);
    if (!inactiveEventName.empty()) NotifyManager::RemoveListener(inactiveEventName, this);
}

void NotifySwitchController::AddToGraphicDict(const engine::Ref<engine::Graphic>& graphic) {
    if (!graphic) return;  // an empty slot of the scene data's list
    auto entry = std::make_shared<GraphicData>();
    // These first values give FadeIn its target when a show arrives before any hide.
    entry->originalOpacity = graphic->color.a;
    entry->originalActive = graphic->gameObject()->activeSelf();
    entry->graphic = graphic;
    _graphicSet.push_back(std::move(entry));
}

void NotifySwitchController::SetGrphicsDisActive() {
    if (!IsCtrlObjectActive) return;
    for (const auto& entry : _graphicSet)
        if (entry->graphic) entry->graphic->gameObject()->SetActive(false);
}

// With both names equal the first test wins, so the notification shows.
void NotifySwitchController::OnNotifying(const std::string& eventName, const NotifyArgs& /*data*/) {
    if (eventName == activeEventName)
        Show();
    else if (eventName == inactiveEventName)
        Hide();
}

void NotifySwitchController::Show() {
    IsOn = true;
    ShowGraphics();
}

void NotifySwitchController::Hide() {
    IsOn = false;
    HideGraphic();
}

void NotifySwitchController::StopGrphicEnumerator() {
    for (const auto& routine : _showIEnumerators) StopRoutine(routine);
    _showIEnumerators.clear();
    for (const auto& routine : _hideIEnumerators) StopRoutine(routine);
    _hideIEnumerators.clear();
}

void NotifySwitchController::ShowGraphics() {
    StopGrphicEnumerator();
    for (const auto& entry : _graphicSet) _showIEnumerators.push_back(StartRoutine(FadeIn(entry)));
}

void NotifySwitchController::HideGraphic() {
    StopGrphicEnumerator();
    for (const auto& entry : _graphicSet) _hideIEnumerators.push_back(StartRoutine(FadeOut(entry)));
}

// The entry is taken by value so that the coroutine frame shares its ownership across the waits.
engine::Routine NotifySwitchController::FadeIn(std::shared_ptr<GraphicData> entry) {
    co_await engine::WaitForSeconds(showDelay);
    if (!entry->graphic) co_return;
    if (IsCtrlObjectActive) entry->graphic->gameObject()->SetActive(entry->originalActive);
    engine::Color color = entry->graphic->color;
    // With fadeSpeed 2 and frames of 0.25 s each pass adds 0.5, so going from alpha 0 to a target
    // of 1 takes two passes. A widget already at its target skips the loop and keeps its alpha.
    while (color.a < entry->originalOpacity) {
        if (!entry->graphic) co_return;  // the widget was destroyed mid-fade
        color.a += fadeSpeed * engine::Time::deltaTime();
        entry->graphic->color = color;
        co_await engine::NextFrame();
    }
}

engine::Routine NotifySwitchController::FadeOut(std::shared_ptr<GraphicData> entry) {
    co_await engine::WaitForSeconds(fadeDelay);
    if (!entry->graphic) co_return;
    engine::Color color = entry->graphic->color;
    entry->originalOpacity = color.a;
    entry->originalActive = entry->graphic->gameObject()->activeSelf();
    // fadeSpeed must be above 0; at 0 the alpha stands still and the loop goes on until the widget
    // is destroyed or the next show or hide stops it.
    while (color.a > fadeOpacity) {
        if (!entry->graphic) co_return;
        color.a -= fadeSpeed * engine::Time::deltaTime();
        entry->graphic->color = color;
        co_await engine::NextFrame();
    }
    // Tested again because the widget may have been destroyed during the last wait for a frame.
    if (IsCtrlObjectActive && entry->graphic) entry->graphic->gameObject()->SetActive(false);
}

void NotifySwitchController::Bind(engine::ComponentBinder<NotifySwitchController>& b) {
    b.Field("IsOn", &NotifySwitchController::IsOn);
    b.Field("IsCtrlObjectActive", &NotifySwitchController::IsCtrlObjectActive);
    b.Field("activeEventName", &NotifySwitchController::activeEventName);
    b.Field("inactiveEventName", &NotifySwitchController::inactiveEventName);
    b.Field("fadeSpeed", &NotifySwitchController::fadeSpeed);
    b.Field("fadeDelay", &NotifySwitchController::fadeDelay);
    b.Field("showDelay", &NotifySwitchController::showDelay);
    b.Field("fadeOpacity", &NotifySwitchController::fadeOpacity);
    b.Field("images", &NotifySwitchController::images);
    b.Field("texts", &NotifySwitchController::texts);
    b.Field("fadeRoots", &NotifySwitchController::fadeRoots);
}

}  // namespace NotifyManagerNS
