/*
 * Starts the social SDK and reacts to its two callbacks: one when initialisation ends, one when
 * its screens show or hide the game. An SDK that is already running is only activated again,
 * without a second app-open event.
 */
#include "analytics/FBinit.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/social/SocialSdk.h"

using sdk::social::SocialSdk;

void FBinit::Init() {
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        return;
    }
    // The callbacks hold a Ref and test it, so an answer that comes after this component is gone
    // is ignored.
    engine::Ref<FBinit> self = this;
    SocialSdk::Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnVisibilityChanged(shown);
        });
}

void FBinit::InitCallback() {
    if (SocialSdk::IsInitialized()) {
        SocialSdk::ActivateApp();
        SocialSdk::LogAppEvent(APP_OPEN_EVENT);
    } else {
        engine::Log::Info("Failed to Initialize the Facebook SDK");
    }
}

void FBinit::OnVisibilityChanged(bool isGameShown) {
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FBinit::Bind(engine::ComponentBinder<FBinit>& /*b*/) {}
