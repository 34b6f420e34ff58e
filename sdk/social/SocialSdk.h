#pragma once
// The social SDK stand-in: initialise (with a completion notification and a visibility notification that
// tells the game when the SDK's own screens cover it), activate the app, log app events. Every call is
// recorded like the analytics calls, one JSON line each in "social.ndjson" in the persistent data folder.
//
//   SocialSdk::Init([] { if (SocialSdk::IsInitialized()) SocialSdk::ActivateApp(); },
//                   [](bool isGameShown) { Time::SetTimeScale(isGameShown ? 1 : 0); });
//   SocialSdk::LogAppEvent("level_up");
//
// Deployment settings ([social]): app_id (empty: initialisation fails), init_delay (seconds until the
// completion notification), cover_seconds (how long its screen covers the game after initialising; 0: it
// never does). ShowScreen covers the game for a while at any time.
#include <functional>
#include <string>

namespace sdk::social {

class SocialSdk {
public:
    static constexpr const char* kFileName = "social.ndjson";

    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete,
                     std::function<void(bool isGameShown)> onVisibility);
    static void ActivateApp();
    static void LogAppEvent(const std::string& eventName);
    // The SDK's own screen covers the game now (visibility false) and goes away after `seconds` of unscaled
    // time (visibility true).
    static void ShowScreen(double seconds);
};

}  // namespace sdk::social
