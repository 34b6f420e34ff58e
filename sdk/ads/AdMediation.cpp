/*
 * Moves each ad unit from Idle through Loading and Ready to Showing and back to Idle, and reports
 * results as posted notifications, not return values. Load fixes the outcome by seeded draws and
 * posts it after a latency; Show takes a Ready unit and posts the opening of an overlay, whose
 * callbacks then end the showing. One State holds the unit states, the single showing and the
 * events, and posted lambdas look it up again when they run. A unit needs a new load after each
 * showing. Initialization is tracked separately: neither loading nor showing checks it.
 */
#include "sdk/ads/AdMediation.h"

#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/common/SdkDispatch.h"

namespace sdk::ads {

namespace {

using engine::Config;

struct Showing {
    AdKind kind = AdKind::Interstitial;
    std::string unit;
    // Empty between Show and the posted call that opens the overlay; the public functions that use
    // it test for that.
    engine::Ref<AdOverlay> overlay;
};

struct State {
    AdNotifications events;
    std::string sdkKey;
    bool initialized = false;
    bool initializing = false;
    // The key includes the kind, so one unit text can have an interstitial and a rewarded state
    // side by side. Map references survive insertions, so a StateRef result stays valid while
    // other units are added.
    std::map<std::pair<AdKind, std::string>, AdState> units;
    std::optional<Showing> showing;
    std::mt19937 random;
    bool seeded = false;
};

State& TheState() {
    return engine::EngineLocal<State>();
}

// Kept outside State, so the setting does not belong to one engine's data.
bool g_watchedByPlayer = false;

// Every draw comes from one generator seeded by ad_mediation.seed, in call order: runs repeat exactly.
std::uint32_t Draw() {
    State& state = TheState();
    // Seeding waits for the first draw, so the configured seed is read then, and later changes to
    // it have no effect on this State.
    if (!state.seeded) {
        state.random.seed(static_cast<std::uint32_t>(Config::GetInt("ad_mediation.seed", 1)));
        state.seeded = true;
    }
    return state.random();
}

int Percent() {
    // The range is 0 to 99, so "Percent() < p" holds for p of the 100 values: with p = 30, 0 to 29
    // pass; 100 always passes and 0 never does.
    return static_cast<int>(Draw() % 100);
}

// The failure code of the n-th failed load: ad_mediation.failure_codes ("204,-1009") in turn.
int FailureCode() {
    std::vector<int> codes;
    std::stringstream list(Config::Get("ad_mediation.failure_codes", "204"));
    for (std::string item; std::getline(list, item, ',');) {
        try {
            // An item that does not start with a number throws and is skipped, so "204,x,-1009"
            // yields two codes.
            codes.push_back(std::stoi(item));
        } catch (const std::exception&) {
        }
    }
    if (codes.empty()) return kErrorNoFill;
    // The index comes from a draw: with two codes, a draw of 7 gives index 1, the second code. An
    // entry listed twice comes up about twice as often.
    return codes[Draw() % codes.size()];
}

AdState& StateRef(AdKind kind, const std::string& unit) {
    // A missing entry is created with value zero, which is Idle only while Idle stays the first
    // enumerator.
    return TheState().units[{kind, unit}];
}

const char* KindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

void Load(AdKind kind, const std::string& unit) {
    AdState& state = StateRef(kind, unit);
    // A repeated request is dropped without a notification of its own; the load already under way
    // reports once.
    if (state == AdState::Loading || state == AdState::Ready || state == AdState::Showing) return;
    state = AdState::Loading;
    bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    // The order of the tests matters for repeatable runs: offline or with an empty unit, no
    // percentage draw is used up.
    bool fills = online && !unit.empty() && Percent() < Config::GetInt("ad_mediation.fill_percent", 100);
    int code = fills ? 0 : online ? FailureCode() : kErrorNoNetwork;
    if (unit.empty())
        engine::Log::Warning(std::string("ad mediation: no ") + KindName(kind) + " ad-unit id configured");
    SdkDispatch::Post(
        Config::GetDouble("ad_mediation.load_latency", 1.5, 0, SdkDispatch::kMaxConfiguredSeconds),
        [kind, unit, fills, code] {
            AdState& s = StateRef(kind, unit);
            if (s != AdState::Loading) return;
            auto& ev = TheState().events;
            // The state changes before the event goes out, so a handler can show the loaded unit,
            // or retry a failed load, straight away.
            s = fills ? AdState::Ready : AdState::Idle;
            if (kind == AdKind::Interstitial) {
                if (fills)
                    ev.interstitialLoaded.Invoke(unit);
                else
                    ev.interstitialLoadFailed.Invoke(unit, code);
            } else {
                if (fills)
                    ev.rewardedLoaded.Invoke(unit);
                else
                    ev.rewardedLoadFailed.Invoke(unit, code);
            }
        });
}

void DisplayFailed(AdKind kind, const std::string& unit, int code) {
    SdkDispatch::Post(0, [kind, unit, code] {
        auto& ev = TheState().events;
        if (kind == AdKind::Interstitial)
            ev.interstitialDisplayFailed.Invoke(unit, code);
        else
            ev.rewardedDisplayFailed.Invoke(unit, code);
    });
}

void Show(AdKind kind, const std::string& unit) {
    State& state = TheState();
    AdState& unitState = StateRef(kind, unit);
    // Readiness is tested first, so showing the unit already on screen reports kErrorNotReady;
    // kErrorAlreadyShowing is for another Ready unit, which stays Ready for a later try.
    if (unitState != AdState::Ready) return DisplayFailed(kind, unit, kErrorNotReady);
    if (state.showing) return DisplayFailed(kind, unit, kErrorAlreadyShowing);
    if (Percent() < Config::GetInt("ad_mediation.display_fail_percent", 0)) {
        unitState = AdState::Idle;  // a failed display uses the advertisement up
        return DisplayFailed(kind, unit, Config::GetInt("ad_mediation.display_failure_code", -1));
    }
    unitState = AdState::Showing;
    // Claimed before the overlay exists, so a second Show in the meantime is refused.
    state.showing = Showing{kind, unit, {}};
    SdkDispatch::Post(0, [kind, unit] {
        State& s = TheState();
        bool rewarded = kind == AdKind::Rewarded;
        double seconds = Config::GetDouble(
            rewarded ? "ad_mediation.rewarded_seconds" : "ad_mediation.interstitial_seconds",
            rewarded ? 10 : 5, 0, SdkDispatch::kMaxConfiguredSeconds);
        auto overlay = AdOverlay::Open(rewarded ? "Rewarded video" : "Interstitial", seconds,
                                       !g_watchedByPlayer, rewarded ? "Reward earned" : "");
        s.showing->overlay = overlay;
        if (rewarded)
            s.events.rewardedDisplayed.Invoke(unit);
        else
            s.events.interstitialDisplayed.Invoke(unit);
        // The overlay's own happenings become notifications of the next frame, like every other one.
        overlay->onClicked = [kind, unit] {
            SdkDispatch::Post(0, [kind, unit] {
                auto& ev = TheState().events;
                if (kind == AdKind::Interstitial)
                    ev.interstitialClicked.Invoke(unit);
                else
                    ev.rewardedClicked.Invoke(unit);
            });
        };
        if (rewarded) {
            // The reward hangs on the countdown's end, not on closing, and is set for rewarded
            // advertisements only.
            overlay->onCountdownEnded = [unit] {
                SdkDispatch::Post(
                    0, [unit] { TheState().events.rewardedReceivedReward.Invoke(unit, "coins", 1); });
            };
        }
        overlay->onClosed = [kind, unit] {
            // Showing and unit state are cleared at once and the hidden notification follows
            // later, so its handler can already load this unit again or show another.
            TheState().showing.reset();
            StateRef(kind, unit) = AdState::Idle;
            SdkDispatch::Post(0, [kind, unit] {
                auto& ev = TheState().events;
                if (kind == AdKind::Interstitial)
                    ev.interstitialHidden.Invoke(unit);
                else
                    ev.rewardedHidden.Invoke(unit);
            });
        };
    });
}

}  // namespace

const char* AdStateName(AdState state) {
    switch (state) {
        case AdState::Idle:
            return "idle";
        case AdState::Loading:
            return "loading";
        case AdState::Ready:
            return "ready";
        case AdState::Showing:
            return "showing";
    }
    return "idle";
}

AdNotifications& AdMediation::events() {
    return TheState().events;
}

void AdMediation::SetSdkKey(const std::string& key) {
    TheState().sdkKey = key;
}

void AdMediation::InitializeSdk() {
    State& state = TheState();
    // Calls during or after initialization do nothing, so sdkInitialized is not sent twice.
    if (state.initialized || state.initializing) return;
    state.initializing = true;
    // A missing key only causes the warning; initialization still completes.
    if (state.sdkKey.empty())
        engine::Log::Warning("ad mediation: no SDK key configured (ad_mediation.sdk_key)");
    SdkDispatch::Post(
        Config::GetDouble("ad_mediation.init_delay", 1.0, 0, SdkDispatch::kMaxConfiguredSeconds), [] {
            State& s = TheState();
            s.initializing = false;
            s.initialized = true;
            s.events.sdkInitialized.Invoke();
        });
}

bool AdMediation::IsInitialized() {
    return TheState().initialized;
}

void AdMediation::LoadInterstitial(const std::string& unit) {
    Load(AdKind::Interstitial, unit);
}
bool AdMediation::IsInterstitialReady(const std::string& unit) {
    return StateOf(AdKind::Interstitial, unit) == AdState::Ready;
}
void AdMediation::ShowInterstitial(const std::string& unit) {
    Show(AdKind::Interstitial, unit);
}
void AdMediation::LoadRewardedAd(const std::string& unit) {
    Load(AdKind::Rewarded, unit);
}
bool AdMediation::IsRewardedAdReady(const std::string& unit) {
    return StateOf(AdKind::Rewarded, unit) == AdState::Ready;
}
void AdMediation::ShowRewardedAd(const std::string& unit) {
    Show(AdKind::Rewarded, unit);
}

AdState AdMediation::StateOf(AdKind kind, const std::string& unit) {
    auto& units = TheState().units;
    // Uses find instead of StateRef, so that asking about an unknown unit adds no entry.
    auto it = units.find({kind, unit});
    return it == units.end() ? AdState::Idle : it->second;
}

bool AdMediation::IsShowing() {
    return TheState().showing.has_value();
}

double AdMediation::RemainingSeconds() {
    auto& showing = TheState().showing;
    return showing && showing->overlay ? showing->overlay->remaining() : 0;
}

void AdMediation::CloseShowing() {
    auto& showing = TheState().showing;
    if (showing && showing->overlay) showing->overlay->Close();
}

void AdMediation::ClickShowing() {
    auto& showing = TheState().showing;
    // Runs the same handler as the overlay's own click, so the notification is posted in the same
    // way.
    if (showing && showing->overlay && showing->overlay->onClicked) showing->overlay->onClicked();
}

void AdMediation::SetWatchedByPlayer(bool byPlayer) {
    g_watchedByPlayer = byPlayer;
}
bool AdMediation::watchedByPlayer() {
    return g_watchedByPlayer;
}

}  // namespace sdk::ads
