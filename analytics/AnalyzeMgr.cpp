/*
 * Turns game, shop and ad happenings into analytics events. Most reporting methods pass a name and
 * a few properties to Counted, which raises a stored counter through GetAutoAddKey, adds the
 * common properties of GetBaseDict, tracks the event and, on request, copies the same set to the
 * user profile. Install, login and logout build their events themselves, because they also keep
 * flags or times in the settings. Awake must run first: it fills the shared device and group
 * values that the events carry. Focus changes measure the session, from loginDateTime to the
 * moment focus is lost.
 */
#include "analytics/AnalyzeMgr.h"

#include "analytics/AdjustLiveOn.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/DateText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostInfo.h"
#include "sdk/analytics/AnalyticsSdk.h"

using engine::Settings;
using sdk::analytics::AnalyticsSdk;
using sdk::analytics::UtcTime;

engine::Ref<AnalyzeMgr> AnalyzeMgr::current;
std::string AnalyzeMgr::groupId;
std::string AnalyzeMgr::_IPAddress;
std::string AnalyzeMgr::_deviceUid;
std::string AnalyzeMgr::_gameVersion;
std::string AnalyzeMgr::_deviceType;
int AnalyzeMgr::ios = 0;

namespace {

// Installed by the game when it registers its types; they outlive engines, as registrations do.
std::function<int()>& LevelSource() {
    // A static inside the function is built on first use, so a source can be installed even while
    // another file's static objects are still being initialised.
    static std::function<int()> source;
    return source;
}
std::function<std::string()>& TimelineNameSource() {
    static std::function<std::string()> source;
    return source;
}

UtcTime Utc(const OrbKit::Utils::DateTime& t) {
    return {t.ticks};
}

}  // namespace

void AnalyzeMgr::SetLevelSource(std::function<int()> source) {
    LevelSource() = std::move(source);
}
void AnalyzeMgr::SetTimelineNameSource(std::function<std::string()> source) {
    TimelineNameSource() = std::move(source);
}

// Events carry -1 as the level while no source is installed.
int AnalyzeMgr::CurLevel() {
    return LevelSource() ? LevelSource()() : -1;
}

// Takes the SDK's clock, so event times, stored login and logout times and session lengths are all
// measured on the same clock.
AnalyzeMgr::DateTime AnalyzeMgr::UtcNow() {
    return {AnalyticsSdk::NowTicks(), OrbKit::Utils::DateTimeKind::Utc};
}

// Gives the first address of the host, or an empty text when it has none. Awake reads it once, so
// a later network change does not show in the events.
std::string AnalyzeMgr::GetLocalIPAddress() {
    auto addresses = engine::HostInfo::IPv4Addresses();
    return addresses.empty() ? std::string() : addresses.front();
}

void AnalyzeMgr::Awake() {
    // Registered once per process, however often a manager wakes. The hook empties current and
    // groupId, so neither carries over a reset; the next Awake sets both again.
    static const bool hooked = (engine::Engine::AddResetHook([] {
                                    current = nullptr;
                                    groupId.clear();
                                }),
                                true);
    (void)hooked;
    groupId = Settings::GetString("group_key", "");
    // An empty text counts as no group yet. An even number such as 412 gives group_a and an odd
    // one such as 413 group_b; storing the choice keeps the player in the same group on later
    // runs.
    if (groupId.empty()) {
        int r = engine::Random::Range(0, 1000);
        groupId = r % 2 == 0 ? "group_a" : "group_b";
        Settings::SetString("group_key", groupId);
    }
    _IPAddress = GetLocalIPAddress();
    _deviceUid = engine::SystemInfo::deviceUniqueIdentifier();
    _gameVersion = engine::Application::version();
    _deviceType = engine::SystemInfo::deviceModel();
    std::string lastLogout = Settings::GetString("last_logout_time", "");
    // A missing or unreadable logout time falls back to now, so _lastLogoutTime holds a usable
    // time from here on.
    auto parsed = engine::DateText::Parse(lastLogout);
    _lastLogoutTime = parsed ? DateTime{*parsed, OrbKit::Utils::DateTimeKind::Utc} : UtcNow();
    // The session the online time is measured over starts now (and again whenever focus comes back).
    loginDateTime = UtcNow();
    current = this;
}

void AnalyzeMgr::Start() {
    // Without an AdjustLiveOn instance the attribution SDK is not started here, and the install
    // event is still sent.
    if (AdjustLiveOn::current) AdjustLiveOn::current->InitAdjust();
    OnInstall();
}

// The time and the level are read at each call, while the device, address, version and group come
// from the values cached in Awake. The account id and the distinct id are both the device id, and
// the spin and refill values are a constant -1.
AnalyzeMgr::Properties AnalyzeMgr::GetBaseDict() const {
    Properties p;
    p.Set("#account_id", _deviceUid);
    p.Set("#distinct_id", _deviceUid);
    p.Set("#event_time", Utc(UtcNow()));
    p.Set("deviceid", _deviceUid);
    p.Set("ip_address", _IPAddress);
    p.Set("device", _deviceType);
    p.Set("ios", ios);
    p.Set("version", _gameVersion);
    p.Set("curLevelBase", CurLevel());
    p.Set("bundleid", engine::Application::identifier());
    p.Set("playerSpinBase", -1);
    p.Set("playerRefillBase", -1);
    p.Set("group_key", groupId);
    return p;
}

// Reading a set here also counts: with 4 stored under "level_start", the call stores 5 and adds
// "level_startCount" = 5. Call it once per event and reuse the result, or the counter runs ahead
// of the events sent.
AnalyzeMgr::Properties AnalyzeMgr::GetAutoAddKey(const std::string& key) const {
    int count = Settings::GetInt(key, 0) + 1;
    Settings::SetInt(key, count);
    Properties p = GetBaseDict();
    p.Set(key + "Count", count);
    return p;
}

// The event name is also the settings key of its counter. Renaming an event therefore starts its
// count again at 1, and a new event must not take the name of another stored value, such as
// "onlinetime" or "group_key", which the counter would overwrite.
void AnalyzeMgr::Counted(const std::string& name, Properties extra, bool userSet) {
    Properties p = GetAutoAddKey(name);
    for (const auto& [key, value] : extra.entries()) p.Set(key, value);
    AnalyticsSdk::Track(name, p);
    if (userSet) AnalyticsSdk::UserSet(p);
}

void AnalyzeMgr::AdEvent(const std::string& name, AdsFrom from) {
    Counted(name, Properties().Set("from", AdsFromName(from)));
}

void AnalyzeMgr::JustCount(const std::string& name) {
    Counted(name);
}

void AnalyzeMgr::OnInstall() {
    if (Settings::GetInt("install", 0) != 0) return;
    // The flag is written before the event is sent, so a second call sends nothing. It uses the
    // plain key "install", which is why this event does not go through Counted.
    Settings::SetInt("install", 1);
    Properties p = GetBaseDict();
    p.Set("reg_time", Utc(UtcNow()));
    AnalyticsSdk::Track("install", p);
    AnalyticsSdk::UserSetOnce(p);
}

void AnalyzeMgr::OnApplicationFocus(bool focused) {
    auto platform = engine::Application::platform();
    // In the editor a focus change neither moves the session start nor sends a logout.
    if (platform == engine::RuntimePlatform::WindowsEditor || platform == engine::RuntimePlatform::OSXEditor)
        return;
    DateTime now = UtcNow();
    // Coming back starts a new session for the online time but sends no login event; that is left
    // to OnLogin.
    if (focused) {
        loginDateTime = now;
        return;
    }
    Settings::SetString("last_logout_time", engine::DateText::Format(now.ticks));
    _lastLogoutTime = now;
    // The whole length of the session in seconds (not only its seconds field), from its start.
    double online = engine::TimeSpan::Between(loginDateTime.ticks, now.ticks).TotalSeconds();
    // A session of 135.7 s is stored as 135, and a negative length, as after the clock was set
    // back, as 0.
    _onlineTime = online > 0 ? static_cast<int>(online) : 0;
    Settings::SetInt("onlinetime", _onlineTime);
    OnLogout();
}

// Reads _lastLogoutTime and _onlineTime, so OnApplicationFocus sets both before calling it. The
// property set is built once and used for all three SDK calls, so the counter rises by one per
// logout.
void AnalyzeMgr::OnLogout() {
    Properties p = GetAutoAddKey("logout");
    p.Set("last_logout_time", Utc(_lastLogoutTime));
    p.Set("onlinetime", _onlineTime);
    AnalyticsSdk::Track("logout", p);
    AnalyticsSdk::UserAdd("logout", p);
    AnalyticsSdk::UserSet(p);
}

void AnalyzeMgr::OnLogin() {
    // Moves the session start, so online time counts from the login; the same moment is sent with
    // the event and stored in the settings.
    loginDateTime = UtcNow();
    Properties p = GetAutoAddKey("login");
    p.Set("level", CurLevel());
    p.Set("last_login_time", Utc(loginDateTime));
    Settings::SetString("last_login_time", engine::DateText::Format(loginDateTime.ticks));
    AnalyticsSdk::Track("login", p);
    AnalyticsSdk::UserSet(p);
}

void AnalyzeMgr::OnGameStart() {
    Counted("game_start", Properties().Set("game_start_time", Utc(UtcNow())), true);
}

void AnalyzeMgr::OnLevelStart(int level) {
    engine::Log::Info("start " + std::to_string(level));
    current_level = level;
    Counted("level_start", Properties().Set("level", level), true);
}

// The play time is accepted but not sent.
void AnalyzeMgr::OnLevelWon(int level, float /*gameTime*/) {
    Counted("level_win", Properties().Set("level", level), true);
}

void AnalyzeMgr::OnLevelLose(int level, const std::string& btnName) {
    Counted("level_lose", Properties().Set("level", level).Set("btnName", btnName));
}

// The counter and the level share a name but not a value: level 7 on the third call sends
// firstPlayLevel 7 and firstPlayLevelCount 3.
void AnalyzeMgr::OnFirstPlayNextLevel(int curLevelIndex) {
    Counted("firstPlayLevel", Properties().Set("firstPlayLevel", curLevelIndex));
}

void AnalyzeMgr::OnFirstLevelTapped(int curLevelIndex) {
    Counted("firstNextLevel", Properties().Set("firstNextLevel", curLevelIndex));
}

void AnalyzeMgr::onTimeLinePlayed(const std::string& timelineName) {
    Counted("on_timeline_played", Properties().Set("timeline_name", timelineName));
}

void AnalyzeMgr::OnShopBtnTapped() {
    Counted("open_shop");
}
void AnalyzeMgr::onSkinRewardWatched(const std::string& bodyName) {
    Counted("avatar_reward_watched", Properties().Set("avatarName", bodyName));
}
void AnalyzeMgr::onSkinPurchased(const std::string& bodyName) {
    Counted("on_avatar_purchased", Properties().Set("avatarName", bodyName));
}
// The event text differs from the one in onSkinPurchased by a letter, so the two are separate
// events with separate counters.
void AnalyzeMgr::OnAvartarPurchased(int rowNumber) {
    Counted("on_avartar_purchased", Properties().Set("avatarID", rowNumber));
}
void AnalyzeMgr::onAddCoinRewardFinshied() {
    Counted("ON_COIN_REWARD_FINISHED");
}
void AnalyzeMgr::OnRestartClicked() {
    Counted("restart_clicked");
}

void AnalyzeMgr::OnInterRequest(AdsFrom from) {
    AdEvent("inter_request", from);
}
void AnalyzeMgr::OnInterLoaded(AdsFrom from) {
    AdEvent("inter_loaded", from);
}
void AnalyzeMgr::OnInterShowed(AdsFrom from) {
    // The timeline name is an empty text while no source is installed; the property is set all the
    // same.
    std::string timeline = TimelineNameSource() ? TimelineNameSource()() : std::string();
    Counted(
        "inter_showed",
        Properties().Set("from", AdsFromName(from)).Set("level", CurLevel()).Set("timelineName", timeline));
}
void AnalyzeMgr::OnInterFailed(AdsFrom from, const std::string& error) {
    Counted("inter_failed",
            Properties().Set("from", AdsFromName(from)).Set("adsError", error).Set("level", CurLevel()));
}
void AnalyzeMgr::OnInterFailedShow(AdsFrom from, const std::string& error) {
    Counted("inter_failed_show",
            Properties().Set("from", AdsFromName(from)).Set("adsError", error).Set("level", CurLevel()));
}
void AnalyzeMgr::OnInterClosed(AdsFrom from) {
    AdEvent("inter_closed", from);
}
void AnalyzeMgr::OnInterClicked(AdsFrom from) {
    AdEvent("inter_clicked", from);
}
void AnalyzeMgr::OnRewardRequest(AdsFrom from) {
    Counted("reward_request", Properties().Set("level", CurLevel()).Set("from", AdsFromName(from)));
}
void AnalyzeMgr::OnRewardLoaded(AdsFrom from) {
    Counted("reward_loaded", Properties().Set("level", CurLevel()).Set("from", AdsFromName(from)));
}
void AnalyzeMgr::OnBeforeLoadReward(AdsFrom from) {
    OnRewardLoaded(from);
}
void AnalyzeMgr::OnRewardBeforeShow(AdsFrom from) {
    AdEvent("BEFORE_SHOW_REWARD", from);
}
void AnalyzeMgr::OnRewardShowed(AdsFrom from) {
    AdEvent("reward_showed", from);
}
void AnalyzeMgr::OnRewardFinished(AdsFrom from) {
    AdEvent("reward_finished", from);
}
void AnalyzeMgr::OnRewardSkiped(AdsFrom from) {
    AdEvent("reward_skiped", from);
}
// The code travels as "error" here and in OnRewardFailedShow, but as "adsError" in the
// interstitial events, so a query over both kinds needs both keys.
void AnalyzeMgr::OnRewardFailedLoad(AdsFrom from, const std::string& error) {
    Counted("reward_failed", Properties().Set("from", AdsFromName(from)).Set("error", error));
}
void AnalyzeMgr::OnRewardFailedShow(AdsFrom from, const std::string& error) {
    Counted("reward_failed_show", Properties().Set("from", AdsFromName(from)).Set("error", error));
}
void AnalyzeMgr::OnRewardClicked(AdsFrom from) {
    AdEvent("reward_clicked", from);
}
void AnalyzeMgr::OnRewardError() {
    Counted("reward_error", Properties().Set("level", CurLevel()));
}
// Sends the event and nothing more; no advertisement is shown from here.
void AnalyzeMgr::ShowInterWheel() {
    Counted("inter_wheel", Properties().Set("level", CurLevel()));
}

void AnalyzeMgr::OnLevelBoxOpened(const std::string& itemId, int itemValue, int count) {
    Counted("Level_box_open",
            Properties().Set("itemID", itemId).Set("itemValue", itemValue).Set("boxCount", count));
}
namespace {
// Shared by the three events of getting an item through a reward, so that attempt, success and
// failure carry the same keys and can be compared.
AnalyzeMgr::Properties ItemProperties(const std::string& itemID, const std::string& itemValue,
                                      const std::string& seqTime) {
    return AnalyzeMgr::Properties().Set("itemID", itemID).Set("itemValue", itemValue).Set("seqTime", seqTime);
}
}  // namespace
void AnalyzeMgr::OnTryItemViaReward(const std::string& itemID, const std::string& itemValue,
                                    const std::string& seqTime) {
    Counted("try_get_item_via_reward", ItemProperties(itemID, itemValue, seqTime));
}
void AnalyzeMgr::OnGotItemViaReward(const std::string& itemID, const std::string& itemValue,
                                    const std::string& seqTime) {
    Counted("got_item_via_reward", ItemProperties(itemID, itemValue, seqTime));
}
void AnalyzeMgr::OnFailedGetItemViaReward(const std::string& itemID, const std::string& itemValue,
                                          const std::string& seqTime) {
    Counted("failed_get_item_via_reward", ItemProperties(itemID, itemValue, seqTime));
}
// The key here is "itemId", while the reward events above use "itemID"; a query across them has to
// name both.
void AnalyzeMgr::OnGetItemByCollection(const std::string& itemId, const std::string& itemValue) {
    Counted("GET_ITEM_BY_COLLECTION", Properties().Set("itemId", itemId).Set("itemValue", itemValue));
}
void AnalyzeMgr::OnAddRefilFinished(int v) {
    Counted("ON_ADD_REFILL_FIINISHED", Properties().Set("addCount", v));
}
void AnalyzeMgr::SpinClick() {
    Counted("Spin_click");
}
void AnalyzeMgr::Spin5Click() {
    Counted("Spin5_click");
}
void AnalyzeMgr::Spin5ClickFailed() {
    Counted("Spin5_click_failed");
}
// Records that the keys were given; granting them is up to the caller.
void AnalyzeMgr::OnGetBoxKeysFromReward() {
    Counted("get_3_keys_from_reward");
}
void AnalyzeMgr::OnRefillBtnClicked() {
    Counted("refill_clicked");
}
void AnalyzeMgr::OnGetRefillBtnTapped() {
    Counted("GET_REFILL_BTN");
}
void AnalyzeMgr::OnTapRefillButNotEnough() {
    Counted("NOT_ENOUGH_REFILL_TAP_REWARD");
}

void AnalyzeMgr::Bind(engine::ComponentBinder<AnalyzeMgr>& /*b*/) {}
