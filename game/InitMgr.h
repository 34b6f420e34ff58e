#pragma once
// The game manager: one per process, made on demand from the object template "prefabs/InitMgr" and kept
// across scene loads. Keeps the player's progress in the stored settings (coins, current and highest
// level, owned skins, the gift bar), owns the screens over every level (before-play, win, lose, level
// select, skin shop, reward skin) and wires their buttons.
//
//   auto mgr = InitMgr::current();            // creates the manager the first time
//   mgr->AddCoin(200);                        // "coin_key" += 200, onCoinChanged raised
//   mgr->LoadLevel(mgr->curLevelIndex);
//
// Every coin leaves the balance through ReduceCoin, which takes nothing it does not have (see README.md).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fsm/StateMachine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/InitState.h"

namespace engine {
template <typename T>
class ComponentBinder;
class Transform;
}  // namespace engine

class InitMgr : public engine::Component {
public:
    static constexpr const char* COIN_KEY = "coin_key";
    static constexpr const char* CUR_LEVEL_KEY = "CURRENT_LEVEL";
    static constexpr const char* CUR_MAX_LEVEL_KEY = "MAX_LEVEL";
    static constexpr const char* UNLOCK_PREF = "UNLOCK";
    static constexpr const char* SKIN_INDEX = "SKIN_INDEX";
    static constexpr const char* SKIN_SHOW = "SKIN_SHOW";
    static constexpr const char* CUR_SKIN_INDEX = "CUR_SKIN_INDEX";
    static constexpr const char* OLD_PER = "OLD_PER";
    static constexpr float INTERVALE_TAP = 1.0f;
    // The last level: the number of levels in the build list (assets/build.json), 28 as shipped.
    static int MAX_LEVEL_INDEX();
    static constexpr float EACH_INCREASE = 35;
    static constexpr int MAX_CHAR_NUM = 14;
    // Where the template lives among the resources.
    static constexpr const char* TEMPLATE_PATH = "prefabs/InitMgr";

    engine::Ref<engine::Button> levelRewardWinButton;
    engine::Event<void()> SkinUpdateEvent;
    engine::StateMachine<InitState> _fsm;
    engine::Ref<engine::GameObject> firstPlayUI;
    engine::Ref<engine::GameObject> beforePlayUI;
    bool isFirstPlayed = true;
    float playLevelTapTime = 0;
    int curPlayerMaxIndex = 1;
    int curLevelIndex = 1;
    float gameStartTime = 0;
    engine::Ref<engine::Button> levelSelectBtn, backToLevelSelct, backToLevelSelct2;
    engine::Ref<engine::GameObject> winRoot, loseRoot, levelSelectRoot, skinRoot, rewardSkinRoot;
    engine::Ref<engine::Button> skinButton, hideSkinButton;
    engine::Ref<engine::Image> rewardSkinIcon;
    engine::Ref<engine::Button> nextLevelBtn, noThanksBtn, rewardBackBtn, retryBtn, tapToStart;
    engine::Event<void()> onCoinChanged;
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    engine::Ref<engine::Transform> playerInInitMgr;
    std::vector<std::string> ignores{"Root", "SM_Chr_Eyebrows_01", "SM_Chr_Eyes_Male_01"};
    std::vector<std::string> ignoreList;
    engine::Ref<engine::Image> gift;
    engine::Ref<engine::Text> percentage;
    int curGiftSkinID = -1;
    float speed = 40;
    float newPer = 0;

    // The live manager, made from its template on first use; none once shutting down (or when the
    // template cannot be made).
    static engine::Ref<InitMgr> current();
    // Whether a live manager exists; never makes one.
    static bool isInit();
    static bool& m_ShuttingDown();

    int SkinIndex() const { return skinIndex_; }
    void SetSkinIndex(int value);
    float oldPer() const { return oldPer_; }
    void SetOldPer(float value);
    int GetCurrentLevelIndex() const { return curLevelIndex; }
    // The level scene being played: the replayed level while a level from the list is replayed, else the
    // player's own level (curLevelIndex).
    int PlayingLevelIndex() const { return replayLevelIndex_ > 0 ? replayLevelIndex_ : curLevelIndex; }
    bool IsReplaying() const { return replayLevelIndex_ > 0; }
    // True once, after a level scene failed to build and the game went back to the start-up scene.
    bool TakeLevelFailure() { return std::exchange(levelFailed_, false); }
    int GetCurMaxLevelIndex() const { return curPlayerMaxIndex; }

    // Coins.
    int getCurrentCoinNum() const;
    void AddCoin(int num);
    // Takes num coins; false (nothing taken, one log line) when the balance has fewer.
    bool ReduceCoin(int num);
    void UpdateCoinInUI();

    // Levels and screens.
    void LoadLevel(int index);
    // The level list's tap: a level other than the player's own is replayed (see README.md: a replay
    // never moves the player's progress); the player's own level loads as LoadLevel does.
    void ReplayLevel(int index);
    void CallPlay();
    void playNextLevel();
    void RestartLevel();
    void ToWin();
    void ToLose();
    void ToPlaying();
    void BackToBeforePlay();
    void ShowBeforePlayUI();
    void HideBeforePlayUI();
    void DisableAllUI();
    void OnShowLevelSelect();
    void OnHideLevelSelect();
    void ShowSkinSelectRoot();
    void HideSkinRoot();
    void ShowRewardSkinRoot();
    void ShowRewardSkinBtn();
    void RewardSkinBtnPressed();
    void InitCall() {}

    // Button handlers.
    void tapToStartCB();
    void rewardBack();
    void rewardBackToLast();
    void OnRewardWinBtnClicked();

    // Skins and the gift bar.
    void UpdateSkin();
    void UpdateSkinFromRoot(engine::Transform* root);
    int GetCurNoExistSkinID() const;
    void GiveGift();
    engine::Routine IGet();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    static void Bind(engine::ComponentBinder<InitMgr>& b);

    // The lose screen again, with the buttons for the director's step count, without reporting the loss
    // once more (a step back that had nothing to replay).
    void ShowLoseScreen();

private:
    void WireButtons();
    // The stored level under `key`, or the nearest valid one (with one warning) when it is below 1 or
    // not a whole number.
    static int StoredLevel(const char* key);
    void OnRewardWinCallBack();
    void RewardSkinBtnCallBack();
    void Ready_Enter();
    void Playing_Enter();
    engine::Routine IWaitRewardBack();
    void ShowLevelBehindStartScreen();

    int skinIndex_ = 0;
    float oldPer_ = 0;
    bool registered_ = false;
    bool rewardBackPending_ = false;  // a rewarded step back was asked for and has not paid yet
    // A level scene that cannot be built (data errors, logged with their places) sends the game back to
    // the start-up scene, which then shows the before-play screen instead of loading it again.
    void OnSceneLoadFailed(const std::string& path, int buildIndex);
    bool levelFailed_ = false;
    int replayLevelIndex_ = 0;  // the level replayed from the list; 0 when playing the own level
};

// Number text of a float: its shortest decimal form ("35", "70", "12.5").
std::string PercentNumberText(float value);
