#pragma once
// The ad-mediation SDK stand-in: one interstitial and one rewarded advertisement per ad unit, loaded with a
// configured latency, fill rate and failure codes (seeded, so runs repeat exactly), and shown as a real
// full-screen overlay drawn as engine UI: an "Ad" panel, a countdown, and a close button once the countdown
// has run out. A rewarded advertisement grants its reward only when watched to the end; closing it earlier
// is a skip. Every notification arrives on the main thread between frames (sdk::SdkDispatch).
//
//   AdMediation::events().interstitialLoaded.Add(Delegate<void(const std::string&)>(this, &Me::OnLoaded));
//   AdMediation::SetSdkKey(key);
//   AdMediation::InitializeSdk();
//   AdMediation::LoadInterstitial(unit);
//   if (AdMediation::IsInterstitialReady(unit)) AdMediation::ShowInterstitial(unit);
//
// Without a player (headless) an advertisement watches itself: it closes after its duration unless a test
// closes it first (CloseShowing). The window front-end hands the close button to the player
// (SetWatchedByPlayer(true)). Deployment settings: section [ad_mediation] of assets/config/default.toml.
#include <string>

#include "engine/core/Event.h"

namespace sdk::ads {

enum class AdKind { Interstitial, Rewarded };
enum class AdState { Idle, Loading, Ready, Showing };
const char* AdStateName(AdState state);

// Error codes of the notifications.
constexpr int kErrorNoFill = 204;
constexpr int kErrorNotReady = -24;
constexpr int kErrorAlreadyShowing = -23;
constexpr int kErrorNoNetwork = -1009;

struct AdNotifications {
    engine::Event<void()> sdkInitialized;
    engine::Event<void(const std::string& unit)> interstitialLoaded;
    engine::Event<void(const std::string& unit, int code)> interstitialLoadFailed;
    engine::Event<void(const std::string& unit)> interstitialDisplayed;
    engine::Event<void(const std::string& unit, int code)> interstitialDisplayFailed;
    engine::Event<void(const std::string& unit)> interstitialClicked;
    engine::Event<void(const std::string& unit)> interstitialHidden;
    engine::Event<void(const std::string& unit)> rewardedLoaded;
    engine::Event<void(const std::string& unit, int code)> rewardedLoadFailed;
    engine::Event<void(const std::string& unit)> rewardedDisplayed;
    engine::Event<void(const std::string& unit, int code)> rewardedDisplayFailed;
    engine::Event<void(const std::string& unit)> rewardedClicked;
    engine::Event<void(const std::string& unit)> rewardedHidden;
    engine::Event<void(const std::string& unit, const std::string& label, int amount)> rewardedReceivedReward;
};

class AdMediation {
public:
    // The running engine's notifications (subscribers end with it).
    static AdNotifications& events();

    // The SDK key is a secret of the deployment: kept, never logged.
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();

    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit);
    static void LoadRewardedAd(const std::string& unit);
    static bool IsRewardedAdReady(const std::string& unit);
    static void ShowRewardedAd(const std::string& unit);

    // The advertisement on screen, for the player's window, tests and tools.
    static AdState StateOf(AdKind kind, const std::string& unit);
    static bool IsShowing();
    // Seconds of the showing advertisement's countdown still to run (0 when it has run out or none shows).
    static double RemainingSeconds();
    // Closes the showing advertisement now (before the countdown ends: a skip).
    static void CloseShowing();
    // A click on the showing advertisement.
    static void ClickShowing();
    static void SetWatchedByPlayer(bool byPlayer);
    static bool watchedByPlayer();
};

}  // namespace sdk::ads
