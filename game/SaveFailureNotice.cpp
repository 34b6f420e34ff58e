/*
 * Turns a failed settings save into a single popup for the player. The failure signal only marks a
 * notice as pending; Update raises it once scene loading has settled, and a flag shared by every
 * instance then keeps later failures from queueing another.
 */
#include "game/SaveFailureNotice.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Settings.h"
#include "l10n/LocalizationManager.h"
#include "ui/PopupMgr.h"

namespace {
struct ShownTag {};
bool& Shown() {
    return engine::EngineLocal<bool, ShownTag>();
}
engine::Delegate<void(const std::string&)> Handler(SaveFailureNotice* notice,
                                                   void (SaveFailureNotice::*method)(const std::string&)) {
    return engine::Delegate<void(const std::string&)>(notice, method);
}
}  // namespace

bool SaveFailureNotice::shown() {
    return Shown();
}

void SaveFailureNotice::Start() {
    engine::Settings& settings = engine::Engine::current().settings();
    settings.saveFailed.Add(Handler(this, &SaveFailureNotice::OnSaveFailed));
    subscribed_ = true;
    // A store that could only be read has failed before anything was there to listen.
    if (settings.saveFailing()) OnSaveFailed(settings.saveProblem());
}

void SaveFailureNotice::OnDestroy() {
    // Destroyed before Start ran, there is no subscription to take back.
    if (subscribed_)
        engine::Engine::current().settings().saveFailed.Remove(
            Handler(this, &SaveFailureNotice::OnSaveFailed));
}

void SaveFailureNotice::OnSaveFailed(const std::string&) {
    if (!Shown()) pending_ = true;
}

void SaveFailureNotice::Update() {
    if (!pending_) return;
    // Loads restart the count: pending, clear, clear gives 0, 1, 2, and the popup comes on that
    // third frame.
    quietFrames_ = engine::Engine::current().sceneLoadPending() ? 0 : quietFrames_ + 1;
    if (quietFrames_ < 2) return;
    // Cleared before the managers are checked, so if either is missing this notice is dropped;
    // Shown() stays false, and the next failure queues it again.
    pending_ = false;
    auto popups = PopupMgr::current();
    auto l10n = OrbKit::LocalizationManager::Instance();
    if (!popups || !l10n) return;
    Shown() = true;
    popups->ShowMsgPopUp(l10n->GetLocalStringByKey(kCaptionKey), PopupMgr::Callback{});
}

void SaveFailureNotice::Bind(engine::ComponentBinder<SaveFailureNotice>&) {}
