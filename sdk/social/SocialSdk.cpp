/*
 * Simulates initialisation and covering screens through delayed notifications, and records calls
 * under kFileName. Init moves the engine-local state from initializing to finished; ShowScreen,
 * also used by Init, reports hidden and then shown through the stored visibility handler.
 */
#include "sdk/social/SocialSdk.h"

#include "engine/core/Config.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "sdk/common/CallRecord.h"
#include "sdk/common/SdkDispatch.h"

namespace sdk::social {

namespace {

struct State {
    bool initialized = false;
    bool initializing = false;
    std::function<void(bool)> onVisibility;
};

State& TheState() {
    return engine::EngineLocal<State>();
}

void Record(const std::string& kind, const std::string& name, const std::string& json = "{}") {
    CallRecord::For(SocialSdk::kFileName).Append(kind, name, json);
}

// Looks the handler up on delivery, so one replaced by a later Init gets the remaining
// notifications.
void Visibility(bool shown) {
    if (auto& handler = TheState().onVisibility) handler(shown);
}

}  // namespace

bool SocialSdk::IsInitialized() {
    return TheState().initialized;
}

// While initialising or once initialised, a further call only replaces the visibility handler.
// After a failed attempt both flags are false, so Init can run again.
void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibility) {
    State& state = TheState();
    state.onVisibility = std::move(onVisibility);
    if (state.initialized || state.initializing) return;
    state.initializing = true;
    Record("init", "");
    bool configured = !engine::Config::Get("social.app_id").empty();
    double cover =
        engine::Config::GetDouble("social.cover_seconds", 0, 0, SdkDispatch::kMaxConfiguredSeconds);
    SdkDispatch::Post(
        engine::Config::GetDouble("social.init_delay", 0.2, 0, SdkDispatch::kMaxConfiguredSeconds),
        [configured, cover, done = std::move(onInitComplete)] {
            State& s = TheState();
            // Both flags are settled before done runs, because the completion handler may ask
            // IsInitialized.
            s.initializing = false;
            s.initialized = configured;
            if (!configured) engine::Log::Warning("social: no app id configured (social.app_id)");
            if (done) done();
            if (configured && cover > 0) ShowScreen(cover);
        });
}

void SocialSdk::ActivateApp() {
    Record("activate_app", "");
}

void SocialSdk::LogAppEvent(const std::string& eventName) {
    Record("log_app_event", eventName);
}

// The second notification is posted when the first runs, so the seconds count from the moment of
// covering, not from this call.
void SocialSdk::ShowScreen(double seconds) {
    SdkDispatch::Post(0, [seconds] {
        Visibility(false);
        SdkDispatch::Post(seconds, [] { Visibility(true); });
    });
}

}  // namespace sdk::social
