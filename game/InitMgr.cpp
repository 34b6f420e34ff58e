#include "game/InitMgr.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "game/ClearSceneData.h"
#include "game/GameServices.h"
#include "game/GameSounds.h"
#include "game/TimeLineMgr.h"
#include "game/levellist/LevelList.h"
#include "game/skinMgr.h"
#include "l10n/LocalBase.h"

using engine::Log;
using engine::Ref;
using engine::Settings;

namespace {

// State shared by current(), isInit() and the life cycle. creating is true only while the template
// is being copied. Once shuttingDown is set, nothing in this class clears it, though
// m_ShuttingDown() hands out a writable reference.
struct LiveManager {
    Ref<InitMgr> instance;
    bool shuttingDown = false;
    bool creating = false;
};
LiveManager& Live() {
    return engine::EngineLocal<LiveManager>();
}

// A screen or button shown during a frame is drawn in that frame, but its captions (a LocalText shows its
// text when it starts, on the next frame) would still be empty: they are shown at once instead.
void Show(engine::GameObject* root, bool shown) {
    if (!root) return;
    root->SetActive(shown);
    if (!shown || !root->activeInHierarchy()) return;
    for (const Ref<OrbKit::LocalBase>& local : root->GetComponentsInChildren<OrbKit::LocalBase>())
        if (local) local->UpdateLocale();
}
void Show(const Ref<engine::GameObject>& root, bool shown) {
    Show(root.get(), shown);
}
void Show(const Ref<engine::Button>& button, bool shown) {
    if (button) Show(button->gameObject(), shown);
}

// A callback that runs on the manager only while it is alive (an advertisement may finish after it).
template <typename F>
std::function<void()> WhileAlive(InitMgr* mgr, F f) {
    return [self = Ref<InitMgr>(mgr), f] {
        if (self) f(*self);
    };
}

std::string Num(float value) {
    return PercentNumberText(value);
}

// Stored sums and counters stay within an int: a balance near the top plus a reward stops at the top
// instead of wrapping to a large negative number.
int SaturatedSum(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

}  // namespace

std::string PercentNumberText(float value) {
    // to_chars writes no terminating zero, so the string's length comes from result.ptr. The
    // shortest form of a float fits well within 32 characters, and the decimal point does not
    // depend on the locale.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// ---- access ----

int InitMgr::MAX_LEVEL_INDEX() {
    return game::LevelList::Current().count();
}

Ref<InitMgr> InitMgr::current() {
    LiveManager& live = Live();
    if (live.shuttingDown) return {};
    // While the copy is being made, code run from its Awake may call back in here. The creating
    // flag makes such a call return whatever is registered so far instead of instantiating a
    // second manager.
    if (live.instance || live.creating) return live.instance;
    Ref<engine::GameObject> tpl = engine::Resources::LoadTemplate(TEMPLATE_PATH);
    if (!tpl) {
        Log::Error(std::string("InitMgr template not found ") + TEMPLATE_PATH);
        return {};
    }
    live.creating = true;
    engine::Instantiate(*tpl);  // the copy's Awake registers it
    live.creating = false;
    if (!live.instance) Log::Error(std::string("no InitMgr in the template ") + TEMPLATE_PATH);
    return live.instance;
}

// Once shutting down the manager reads as none here too, so that "isInit() then current()" never meets a
// missing manager.
bool InitMgr::isInit() {
    return !Live().shuttingDown && static_cast<bool>(Live().instance);
}

bool& InitMgr::m_ShuttingDown() {
    return Live().shuttingDown;
}

// Writes the choice to the field and the settings but does not redraw: the character changes when
// UpdateSkin next reads the field.
void InitMgr::SetSkinIndex(int value) {
    skinIndex_ = value;
    Settings::SetInt(CUR_SKIN_INDEX, value);
}

void InitMgr::SetOldPer(float value) {
    oldPer_ = value;
    Settings::SetFloat(OLD_PER, value);
}

// ---- coins ----

int InitMgr::getCurrentCoinNum() const {
    return Settings::GetInt(COIN_KEY, 0);
}

void InitMgr::AddCoin(int num) {
    Log::Info("add coid " + std::to_string(num));
    Settings::SetInt(COIN_KEY, SaturatedSum(getCurrentCoinNum(), num));
    onCoinChanged.Invoke();
}

bool InitMgr::ReduceCoin(int num) {
    const int balance = getCurrentCoinNum();
    // The balance never goes below zero: a second purchase confirmed before the first was paid for (two
    // buttons each within its own debounce) finds the coins already gone.
    if (num > balance) {
        Log::Warning("not enough coins: " + std::to_string(balance) + " < " + std::to_string(num));
        return false;
    }
    Settings::SetInt(COIN_KEY, SaturatedSum(balance, -std::max(num, -INT_MAX)));
    onCoinChanged.Invoke();
    return true;
}

void InitMgr::UpdateCoinInUI() {
    onCoinChanged.Invoke();
}

// ---- life cycle ----

void InitMgr::Awake() {
    LiveManager& live = Live();
    if (live.instance && live.instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    live.instance = Ref<InitMgr>(this);
    registered_ = true;
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::SceneManager::sceneLoadFailed.Add(
        engine::Delegate<void(const std::string&, int)>(this, &InitMgr::OnSceneLoadFailed));
    WireButtons();
    DisableAllUI();
    curLevelIndex = StoredLevel(CUR_LEVEL_KEY);
    curPlayerMaxIndex = StoredLevel(CUR_MAX_LEVEL_KEY);
    Settings::SetInt(std::string(SKIN_INDEX) + "0", 1);
    skinIndex_ = Settings::GetInt(CUR_SKIN_INDEX, 0);
    oldPer_ = Settings::GetFloat(OLD_PER, 0);
}

// A level below 1 (0 loads the start-up scene again, and again, for ever) or a value of another type
// comes from a damaged or edited store: the game plays level 1, the nearest. Levels past the last are
// valid: the counter goes on while random levels are played.
int InitMgr::StoredLevel(const char* key) {
    if (!Settings::HasKey(key)) return 1;
    const int stored = Settings::GetInt(key, 0);
    if (stored >= 1) return stored;
    // A value of another type reads as whichever default is asked for.
    const bool wrongType = stored == 0 && Settings::GetInt(key, 1) == 1;
    const std::string what = wrongType ? "(not a whole number)" : std::to_string(stored);
    Log::Warning(std::string("stored ") + key + " " + what + " is not a level; level 1 is used");
    Settings::SetInt(key, 1);  // mended where it is kept, so the next start has nothing to warn about
    return 1;
}

void InitMgr::Start() {
    if (!registered_) return;
    UpdateSkin();
    // Both handlers are registered before Initialize, because it enters Ready and needs that
    // state's handler in place.
    _fsm.On(InitState::Ready, "Ready_Enter", &InitMgr::Ready_Enter)
        .On(InitState::Playing, "Playing_Enter", &InitMgr::Playing_Enter);
    _fsm.Initialize(this, InitState::Ready);
}

void InitMgr::OnDestroy() {
    // Only the registered manager shuts the game manager down; a duplicate that removed itself does not.
    if (!registered_) return;
    engine::SceneManager::sceneLoadFailed.Remove(
        engine::Delegate<void(const std::string&, int)>(this, &InitMgr::OnSceneLoadFailed));
    Live().shuttingDown = true;
    Live().instance = {};
}

void InitMgr::OnSceneLoadFailed(const std::string& path, int buildIndex) {
    if (buildIndex < 1) return;  // the start-up scene itself: nowhere to go back to
    Log::Warning("level " + std::to_string(buildIndex) + " (" + path +
                 ") cannot be played: back to the start-up scene");
    levelFailed_ = true;
    replayLevelIndex_ = 0;
    engine::SceneManager::LoadScene(0);
}

void InitMgr::OnApplicationQuit() {
    // Set as soon as quitting begins, so that objects torn down afterwards get no manager from
    // current() rather than causing a new one to be made.
    Live().shuttingDown = true;
}

void InitMgr::WireButtons() {
    // A button the template leaves unset is skipped, so a template may omit screens it does not
    // use.
    auto wire = [this](const Ref<engine::Button>& button, void (InitMgr::*handler)()) {
        if (button) button->onClick.Add(engine::Delegate<void()>(this, handler));
    };
    wire(nextLevelBtn, &InitMgr::playNextLevel);
    wire(noThanksBtn, &InitMgr::RestartLevel);
    wire(rewardBackBtn, &InitMgr::rewardBack);
    wire(retryBtn, &InitMgr::rewardBackToLast);
    wire(tapToStart, &InitMgr::tapToStartCB);
    wire(levelSelectBtn, &InitMgr::OnShowLevelSelect);
    wire(backToLevelSelct, &InitMgr::OnHideLevelSelect);
    wire(backToLevelSelct2, &InitMgr::BackToBeforePlay);
    wire(levelRewardWinButton, &InitMgr::OnRewardWinBtnClicked);
    wire(skinButton, &InitMgr::ShowSkinSelectRoot);
    wire(hideSkinButton, &InitMgr::HideSkinRoot);
}

void InitMgr::Ready_Enter() {
    Show(beforePlayUI, true);
    Show(firstPlayUI, true);
}

void InitMgr::Playing_Enter() {
    Show(firstPlayUI, false);
    Show(beforePlayUI, false);
}

// ---- levels and screens ----

void InitMgr::LoadLevel(int index) {
    replayLevelIndex_ = 0;
    Log::Info("load level " + std::to_string(index));
    Show(levelSelectRoot, false);
    // Past the last level: a random one from the second to the last but one.
    if (const int last = MAX_LEVEL_INDEX(); index > last) index = engine::Random::Range(2, last - 1);
    // Build index 0 is the start-up scene, which would load the current level again.
    if (index < 1 || !engine::SceneManager::CanLoad(index)) index = 1;
    Log::Info("after level " + std::to_string(index));
    Settings::SetInt(UNLOCK_PREF + std::to_string(index), 1);
    Settings::SetInt(CUR_LEVEL_KEY, index);
    ClearSceneData::LoadLevelByIndex(index);
}

void InitMgr::ReplayLevel(int index) {
    if (index == curLevelIndex || !engine::SceneManager::CanLoad(index)) {
        LoadLevel(index);
        return;
    }
    // A replay is the level played, not the player's level: "CURRENT_LEVEL" keeps the player's level, so
    // neither a win here nor a restart of the game moves the player's progress.
    Log::Info("load level " + std::to_string(index));
    Show(levelSelectRoot, false);
    Log::Info("after level " + std::to_string(index));
    Settings::SetInt(UNLOCK_PREF + std::to_string(index), 1);
    replayLevelIndex_ = index;
    ClearSceneData::LoadLevelByIndex(index);
}

void InitMgr::CallPlay() {
    // This stamp is what playNextLevel measures its pause from, so a start through tapToStartCB
    // also holds back a next-level press that follows at once.
    playLevelTapTime = engine::Time::time();
    // Reports a first play only at the player's highest level: with a maximum of 6, starting level
    // 6 is reported and replaying level 3 is not.
    if (curLevelIndex >= curPlayerMaxIndex && game::Analytics::exists())
        game::Analytics::OnFirstPlayNextLevel(curLevelIndex);
    gameStartTime = engine::Time::time();
    LoadLevel(curLevelIndex);
}

void InitMgr::playNextLevel() {
    // Presses within INTERVALE_TAP of the last CallPlay are dropped. After a start at 10.0 s, a
    // press at 10.5 s is ignored and one at 11.0 s is accepted.
    if (playLevelTapTime + INTERVALE_TAP > engine::Time::time()) return;
    DisableAllUI();
    CallPlay();
}

void InitMgr::tapToStartCB() {
    if (isFirstPlayed) {
        if (auto director = TimeLineMgr::current()) director->PlayFisrt();
    } else {
        CallPlay();
    }
    HideBeforePlayUI();
}

// The director may start its opening timeline before this object's Start has initialized the state
// machine. The screen is then still hidden, and only the state change is skipped.
void InitMgr::ToPlaying() {
    HideBeforePlayUI();
    if (_fsm.isInitialized()) _fsm.ChangeState(InitState::Playing);
}

void InitMgr::ToWin() {
    Log::Info("tttt win");
    GiveGift();
    ShowBeforePlayUI();
    game::ShowInterEvery30s();
    game::Analytics::OnLevelWon(PlayingLevelIndex(),
                                static_cast<int>(engine::Time::time() - TimeLineMgr::StartGameTime()));
    DisableAllUI();
    Show(winRoot, true);
    // A replayed level pays (gift bar, coins offer) but marks nothing: Next level goes on to the player's
    // own level, which is still to be won.
    if (IsReplaying()) return;
    if (curPlayerMaxIndex == curLevelIndex) {
        curPlayerMaxIndex = SaturatedSum(curPlayerMaxIndex, 1);
        Settings::SetInt(CUR_MAX_LEVEL_KEY, curPlayerMaxIndex);
    }
    curLevelIndex = SaturatedSum(curLevelIndex, 1);
    Settings::SetInt(CUR_LEVEL_KEY, curLevelIndex);
}

void InitMgr::ToLose() {
    game::Analytics::OnLevelLose(PlayingLevelIndex(), "none");
    ShowLoseScreen();
}

void InitMgr::ShowLoseScreen() {
    DisableAllUI();
    // The buttons first, so that the screen is fitted to them in the frame it is shown.
    auto director = TimeLineMgr::current();
    const int played = director ? director->timelineIndex : 0;
    Show(retryBtn, played == 1);
    Show(noThanksBtn, played != 1);
    Show(rewardBackBtn, played != 1);
    Show(loseRoot, true);
}

void InitMgr::RestartLevel() {
    game::ShowInterEvery30s();
    DisableAllUI();
    Log::Info("cur level " + std::to_string(curLevelIndex));
    // During a replay the level being played is the replayed one.
    int index = PlayingLevelIndex();
    // Past the last level (the counter goes on while random levels are played) there is no scene of that
    // index: the level being played is the one to restart, rather than leaving the player on an empty screen.
    if (!engine::SceneManager::CanLoad(index)) {
        engine::Scene* playing = engine::SceneManager::GetActiveScene();
        index = playing ? playing->buildIndex() : 1;
        Log::Info("restart the scene being played " + std::to_string(index));
    }
    ClearSceneData::LoadLevelByIndex(index);
}

void InitMgr::rewardBack() {
    DisableAllUI();
    // Raised before the advertisement is requested, so a reward that arrives at any point
    // afterwards finds the flag and clears it. IWaitRewardBack takes a flag still raised at the
    // end as an unpaid advertisement.
    rewardBackPending_ = true;
    const bool shown = game::ShowRewardAds(WhileAlive(this, [](InitMgr& m) {
        m.rewardBackPending_ = false;
        m.rewardBackToLast();
    }));
    // The lose screen is hidden for the advertisement. Without one to watch, or when it ends unpaid (closed
    // early, failed to display), it comes back: the player would otherwise be left with no way on.
    if (!shown) {
        rewardBackPending_ = false;
        Log::Info("no rewarded video to step back with");
        ShowLoseScreen();
        return;
    }
    StartRoutine(IWaitRewardBack());
}

engine::Routine InitMgr::IWaitRewardBack() {
    co_await engine::WaitWhile([] { return game::AdShowing(); });
    // The reward's notification arrives between frames after the advertisement has gone.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!rewardBackPending_) co_return;
    rewardBackPending_ = false;
    Log::Info("rewarded video not watched to the end");
    ShowLoseScreen();
}

void InitMgr::rewardBackToLast() {
    DisableAllUI();
    game::ShowInterEvery30s();
    Log::Info("reward Back");
    GameSounds::Play(GameSound::StepBack);
    if (auto director = TimeLineMgr::current()) director->BackToLastTimeLine();
}

void InitMgr::BackToBeforePlay() {
    DisableAllUI();
    game::ShowInterEvery30s();
    Show(beforePlayUI, true);
    ShowLevelBehindStartScreen();
}

// Home after a win: the won level would stand frozen on its last frame behind the start screen. The level
// the tap will play is put there instead, as when the game starts: its opening held just after its start,
// the character alive in it. Nothing is stored (the tap loads and marks the level as before), and a replay
// ends here: the start screen is the player's own level again.
void InitMgr::ShowLevelBehindStartScreen() {
    auto director = TimeLineMgr::current();
    if (!director || director->fsm.state() != TimelineGameStates::Win) return;
    int index = curLevelIndex;
    // Past the last level the tap picks a random one; until then the scene just won, from its start.
    if (index < 1 || index > MAX_LEVEL_INDEX() || !engine::SceneManager::CanLoad(index)) {
        engine::Scene* playing = engine::SceneManager::GetActiveScene();
        index = playing ? playing->buildIndex() : 1;
    }
    replayLevelIndex_ = 0;
    isFirstPlayed = true;  // the level's director holds its opening and leaves the start screen up
    ClearSceneData::LoadLevelByIndex(index);
}

void InitMgr::ShowBeforePlayUI() {
    Show(beforePlayUI, true);
}
void InitMgr::HideBeforePlayUI() {
    Show(beforePlayUI, false);
}

// Clears the result, reward and before-play screens only. Level select, the skin shop and
// firstPlayUI have their own show and hide calls and stay as they are.
void InitMgr::DisableAllUI() {
    Show(winRoot, false);
    Show(loseRoot, false);
    Show(rewardSkinRoot, false);
    Show(beforePlayUI, false);
}

void InitMgr::OnShowLevelSelect() {
    Show(levelSelectRoot, true);
}
void InitMgr::OnHideLevelSelect() {
    Show(levelSelectRoot, false);
}

void InitMgr::OnRewardWinBtnClicked() {
    game::ShowRewardAds(WhileAlive(this, [](InitMgr& m) { m.OnRewardWinCallBack(); }));
}

void InitMgr::OnRewardWinCallBack() {
    // The coins are added before playNextLevel, whose tap interval may drop the call; the reward
    // is kept either way.
    AddCoin(200);
    game::Analytics::onAddCoinRewardFinshied();
    playNextLevel();
}

namespace {
std::shared_ptr<engine::Sprite> IconOf(int skinId) {
    auto skins = skinMgr::current();
    const skinData* skin = skins ? skins->Find(skinId) : nullptr;
    return skin ? skin->icon : nullptr;
}
}  // namespace

void InitMgr::ShowSkinSelectRoot() {
    game::Analytics::OnShopBtnTapped();
    Show(skinRoot, true);
    // With no icon found the image keeps its present sprite, unlike ShowRewardSkinRoot, which
    // assigns the empty result.
    if (auto icon = IconOf(curGiftSkinID); icon && rewardSkinIcon) rewardSkinIcon->sprite = icon;
}

void InitMgr::HideSkinRoot() {
    Show(skinRoot, false);
}

void InitMgr::ShowRewardSkinRoot() {
    Show(rewardSkinRoot, true);
    if (rewardSkinIcon) rewardSkinIcon->sprite = IconOf(curGiftSkinID);
}

void InitMgr::RewardSkinBtnPressed() {
    // The win screen is restored before the advertisement starts, so a player who does not earn
    // the skin still has that screen to go on from.
    DisableAllUI();
    Show(winRoot, true);
    game::ShowRewardAds(WhileAlive(this, [](InitMgr& m) { m.RewardSkinBtnCallBack(); }));
}

// Runs when the advertisement has paid: the skin is marked as owned and as already offered, put
// on, and the next level is requested.
void InitMgr::RewardSkinBtnCallBack() {
    auto skins = skinMgr::current();
    const skinData* skin = skins ? skins->Find(curGiftSkinID) : nullptr;
    game::Analytics::onSkinRewardWatched(skin ? skin->bodyName : "");
    Settings::SetInt(SKIN_INDEX + std::to_string(curGiftSkinID), 1);
    Settings::SetInt(SKIN_SHOW + std::to_string(curGiftSkinID), 1);
    // Must come before UpdateSkin, which finds the body to show through skinIndex_.
    SetSkinIndex(curGiftSkinID);
    UpdateSkin();
    playNextLevel();
}

// Called at the end of the bar's animation. Below 100 nothing happens; at 100 the bar is emptied
// in both the field and the settings, so the next skin starts from 0, and the offer opens.
void InitMgr::ShowRewardSkinBtn() {
    if (newPer < 100) return;
    SetOldPer(0);
    newPer = 0;
    ShowRewardSkinRoot();
}

// ---- gift progress ----

int InitMgr::GetCurNoExistSkinID() const {
    // Takes the lowest id that is neither owned nor offered before. With 0 owned and 1 already
    // offered, the result is 2; when every skin has one of the marks it is -1.
    for (int i = 0; i < skinMgr::skinCount(); ++i) {
        if (Settings::GetInt(SKIN_SHOW + std::to_string(i), 0) != 0 ||
            Settings::GetInt(SKIN_INDEX + std::to_string(i), 0) != 0)
            continue;
        return i;
    }
    return -1;
}

void InitMgr::GiveGift() {
    curGiftSkinID = GetCurNoExistSkinID();
    Log::Info("cur gift " + std::to_string(curGiftSkinID));
    // Covers -1, when no skin is left to give. The bar then does not move and no animation starts.
    if (curGiftSkinID < 1) return;
    SetOldPer(Settings::GetFloat(OLD_PER, 0));
    Log::Info("oldd " + Num(oldPer_) + "  new per " + Num(newPer));
    newPer = oldPer_ + EACH_INCREASE;
    // The bar grows by 35 a win: 0, 35, 70, then 105, which is cut to 100. Filling it marks the
    // skin as offered at once, so a player who declines gets a different one next time.
    if (newPer >= 100) {
        newPer = 100;
        Settings::SetInt(SKIN_SHOW + std::to_string(curGiftSkinID), 1);
    } else {
        Settings::SetFloat(OLD_PER, newPer);
    }
    StartRoutine(IGet());
}

// Animates the bar from the old value to newPer, which GiveGift has to set beforehand, and then
// lets ShowRewardSkinBtn decide whether a skin is due.
engine::Routine InitMgr::IGet() {
    if (gift) gift->fillAmount = oldPer_ / 100;
    if (percentage) percentage->text = Num(oldPer_) + "%";
    float counter = oldPer_;
    // Stored before the animation, so leaving while the bar fills does not lose the step. counter
    // has already taken the old value to animate from.
    SetOldPer(newPer);
    Log::Info("old " + Num(oldPer_) + " new  " + Num(newPer));
    while (counter < newPer) {
        // speed is in percentage points per second: at 40, a step of 35 takes a little under a
        // second. It has to be positive for the loop to end.
        counter += speed * engine::Time::deltaTime();
        if (percentage) percentage->text = std::to_string(static_cast<int>(counter)) + "%";
        if (gift) gift->fillAmount = counter / 100;
        co_await engine::NextFrame();
    }
    // The last frame can overshoot, for example to 35.4, so the exact end value is written once
    // more.
    if (gift) gift->fillAmount = newPer / 100;
    if (percentage) percentage->text = Num(newPer) + "%";
    ShowRewardSkinBtn();
}

// ---- skins ----

void InitMgr::UpdateSkin() {
    // Rebuilt from ignores on each call, so the previously worn body drops out. Despite its name,
    // the list holds the children that stay visible; if the skin is not found, only the fixed
    // parts do.
    ignoreList = ignores;
    auto skins = skinMgr::current();
    if (const skinData* skin = skins ? skins->Find(skinIndex_) : nullptr)
        ignoreList.push_back(skin->bodyName);
    if (playerInInitMgr) UpdateSkinFromRoot(playerInInitMgr.get());
    // The level's character: the first active object tagged "Player" of the current scene.
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    engine::Transform* player = nullptr;
    // Returning true continues the walk and false ends it at the first match. The scene test
    // leaves out objects kept across loads, such as those of this manager.
    engine::Engine::current().ForEachGameObject([&](engine::GameObject& g) {
        if (g.scene() != scene || !g.CompareTag("Player")) return true;
        player = g.transform();
        return false;
    });
    if (player) UpdateSkinFromRoot(player);
}

void InitMgr::UpdateSkinFromRoot(engine::Transform* root) {
    if (!root) return;
    // Walks a copy of the child list, so a change to the hierarchy during SetActive cannot disturb
    // the loop. Only direct children are switched: each is hidden, then shown again if its name is
    // listed.
    for (engine::Transform* child : std::vector<engine::Transform*>(root->children())) {
        engine::GameObject* g = child->gameObject();
        g->SetActive(false);
        for (const std::string& name : ignoreList)
            if (g->name() == name) {
                g->SetActive(true);
                break;
            }
    }
}

// The quoted names are the keys that template data uses for these fields, so renaming one here
// means changing the data too.
void InitMgr::Bind(engine::ComponentBinder<InitMgr>& b) {
    b.Field("levelRewardWinButton", &InitMgr::levelRewardWinButton);
    b.Field("firstPlayUI", &InitMgr::firstPlayUI);
    b.Field("beforePlayUI", &InitMgr::beforePlayUI);
    b.Field("isFirstPlayed", &InitMgr::isFirstPlayed);
    b.Field("curPlayerMaxIndex", &InitMgr::curPlayerMaxIndex);
    b.Field("curLevelIndex", &InitMgr::curLevelIndex);
    b.Field("levelSelectBtn", &InitMgr::levelSelectBtn);
    b.Field("backToLevelSelct", &InitMgr::backToLevelSelct);
    b.Field("backToLevelSelct2", &InitMgr::backToLevelSelct2);
    b.Field("winRoot", &InitMgr::winRoot);
    b.Field("loseRoot", &InitMgr::loseRoot);
    b.Field("levelSelectRoot", &InitMgr::levelSelectRoot);
    b.Field("skinRoot", &InitMgr::skinRoot);
    b.Field("rewardSkinRoot", &InitMgr::rewardSkinRoot);
    b.Field("skinButton", &InitMgr::skinButton);
    b.Field("hideSkinButton", &InitMgr::hideSkinButton);
    b.Field("rewardSkinIcon", &InitMgr::rewardSkinIcon);
    b.Field("nextLevelBtn", &InitMgr::nextLevelBtn);
    b.Field("noThanksBtn", &InitMgr::noThanksBtn);
    b.Field("rewardBackBtn", &InitMgr::rewardBackBtn);
    b.Field("retryBtn", &InitMgr::retryBtn);
    b.Field("tapToStart", &InitMgr::tapToStart);
    b.Field("icons", &InitMgr::icons);
    b.Field("playerInInitMgr", &InitMgr::playerInInitMgr);
    b.Field("ignores", &InitMgr::ignores);
    b.Field("gift", &InitMgr::gift);
    b.Field("percentage", &InitMgr::percentage);
    b.Field("speed", &InitMgr::speed);
    // Methods that can be called by name. RewardSkinBtnPressed is not among the handlers
    // WireButtons attaches, so its button depends on this entry.
    b.Message("playNextLevel", &InitMgr::playNextLevel);
    b.Message("RestartLevel", &InitMgr::RestartLevel);
    b.Message("RewardSkinBtnPressed", &InitMgr::RewardSkinBtnPressed);
    b.Message("UpdateSkin", &InitMgr::UpdateSkin);
}
