// The pieces around the flow: rewarded advertisements paying out, the press debounce of the choice
// buttons, the skin filter, the scene loader and its clearing scene, the tracker's start-up events and
// the exception log placed with the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/LoadedAssets.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/timeline/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/BaseCallAction.h"
#include "game/CharSkinCtrl.h"
#include "game/ClearSceneData.h"
#include "game/SendMsgBtn.h"
#include "game/TimeLineMgr.h"
#include "game/VizSignals.h"
#include "l10n/LocalText.h"
#include "orbkit/services/OrbTracker.h"
#include "sdk/ads/AdMediation.h"
#include "tests/game/GameFixture.h"

namespace test {
namespace {

// Answers the messages WinLoseCall sends.
class Judge : public engine::Component {
public:
    std::string heard;
    void OnWin() { heard += "win "; }
    void OnLose() { heard += "lose "; }
    static void Bind(engine::ComponentBinder<Judge>& b) {
        b.Message("OnWin", &Judge::OnWin);
        b.Message("OnLose", &Judge::OnLose);
    }
};

class GamePartsTest : public GameFixture {
protected:
    void StartAndTap() {
        StartGame();
        Step(40);
        Press(mgr()->tapToStart);
        const float before = TimeLineMgr::StartGameTime();
        ASSERT_TRUE(StepUntil([&] { return TimeLineMgr::StartGameTime() != before; }, 10));
        Step(15);
    }
    int Coins() { return static_cast<int>(StoredInt("coin_key").value_or(0)); }
};

TEST_F(GamePartsTest, RewardedCoinsOnTheWinScreenPayAndGoOn) {
    StartAndTap();
    PressChoice("RunBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->winRoot); }, 200));
    Step(60 * 6);  // the interstitial of the win covers the screen for 5 s
    Press(mgr()->levelRewardWinButton);
    // The rewarded advertisement runs its 10 s, then pays.
    ASSERT_TRUE(StepUntil([&] { return Coins() == 200; }, 60 * 12));
    EXPECT_TRUE(Logged("add coid 200"));
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 2);
    EXPECT_TRUE(Logged("load level 2"));
}

TEST_F(GamePartsTest, RewardedStepBackReplaysTheChoicePoint) {
    StartAndTap();
    PressChoice("LeftBtn");
    Step(100);
    PressChoice("HideBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 100));
    Press(mgr()->rewardBackBtn);
    EXPECT_FALSE(Shown(mgr()->loseRoot));  // hidden while the advertisement runs
    ASSERT_TRUE(StepUntil([&] { return Logged("reward Back"); }, 60 * 30));
    auto director = TimeLineMgr::current();
    EXPECT_EQ(director->fsm.state(), TimelineGameStates::Playing);
    EXPECT_EQ(director->_playTimeLineOrder.size(), 1u);
    EXPECT_TRUE(engine::GameObject::Find("Choose2")->GetComponent<engine::TimelinePlayer>()->isPlaying());
}

TEST_F(GamePartsTest, ASkippedRewardedStepBackBringsTheLoseScreenBack) {
    StartAndTap();
    PressChoice("LeftBtn");
    Step(100);
    PressChoice("HideBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 100));
    Press(mgr()->rewardBackBtn);
    ASSERT_TRUE(StepUntil([] { return sdk::ads::AdMediation::IsShowing(); }, 10));
    Step(60);
    sdk::ads::AdMediation::CloseShowing();  // closed before the end: no reward
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 10));
    EXPECT_TRUE(Logged("rewarded video not watched to the end"));
    EXPECT_FALSE(Logged("reward Back"));
    EXPECT_TRUE(Shown(mgr()->rewardBackBtn));
    EXPECT_TRUE(Shown(mgr()->noThanksBtn));
    EXPECT_EQ(StoredInt("level_lose"), 1);  // shown again, not lost again
}

// The screen opens in the middle of a frame and is drawn in that frame: its captions and its fitted panel
// must already be there, not one frame later (when its components start).
TEST_F(GamePartsTest, TheLoseScreenShowsItsCaptionsAndItsFittedPanelInTheFrameItOpens) {
    StartAndTap();
    PressChoice("LeftBtn");
    Step(100);
    PressChoice("HideBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 100));
    engine::Transform* panel = mgr()->loseRoot->transform()->Find("Panel");
    ASSERT_TRUE(panel);
    auto box = panel->gameObject()->GetComponent<engine::RectTransform>();
    const engine::Vector2 opened = box->sizeDelta();
    auto captions = mgr()->loseRoot->GetComponentsInChildren<OrbKit::LocalText>();
    ASSERT_GE(captions.size(), 3u);  // title, message, the shown buttons
    std::vector<std::string> first;
    for (const auto& caption : captions) {
        EXPECT_NE(caption->text()->text, "") << caption->localizationKey;
        first.push_back(caption->text()->text);
    }
    Step(3);
    EXPECT_EQ(box->sizeDelta(), opened);
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(captions[i]->text()->text, first[i]);
}

TEST_F(GamePartsTest, ChoiceButtonsTakeOnePressPerHalfSecond) {
    // The before-play screen stays up; the choice buttons answer all the same.
    struct Case {
        const char* what;
        float first, second;  // game times of two presses
        int played;
    };
    const Case cases[] = {
        {"0.3 s apart", 1.0f, 1.3f, 1},
        {"0.6 s apart", 1.0f, 1.6f, 2},
        {"the first at 0.4 s, then 0.45 s", 0.4f, 0.45f, 0},
    };
    for (const Case& c : cases) {
        Restart();
        StartGame();
        auto director = TimeLineMgr::current();
        auto press = [&](float at) {
            ASSERT_TRUE(StepUntil([&] { return engine::Time::time() >= at - 1e-4f; }, 200));
            PressChoice("LeftBtn");
        };
        press(c.first);
        press(c.second);
        EXPECT_EQ(director->timelineIndex, c.played) << c.what;
    }
}

TEST_F(GamePartsTest, TheSkinFilterShowsOnlyTheWornBody) {
    StartGame();
    mgr()->SetSkinIndex(2);
    mgr()->UpdateSkin();
    EXPECT_EQ(StoredInt("CUR_SKIN_INDEX"), 2);
    auto hero = engine::GameObject::Find("Hero");
    std::vector<std::string> shown;
    for (engine::Transform* child : hero->transform()->children())
        if (child->gameObject()->activeSelf()) shown.push_back(child->gameObject()->name());
    // The fixture's bodies are named Body00.. while the catalogue says Body_...: only the fixed parts stay.
    EXPECT_EQ(shown, (std::vector<std::string>{"Root", "SM_Chr_Eyebrows_01", "SM_Chr_Eyes_Male_01"}));
    EXPECT_EQ(mgr()->ignoreList.back(), "Body_Chef");

    // The character's own control shows the worn skin's object.
    hero->GetComponent<CharSkinCtrl>()->SkinUpdate();
    EXPECT_FALSE(engine::GameObject::Find("Body00"));
    EXPECT_TRUE(engine::GameObject::Find("Body02"));
}

TEST_F(GamePartsTest, SceneLoaderByIndexByNameAndThroughTheClearingScene) {
    StartGame();
    ClearSceneData::LoadLevelByIndex(5);
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 5);
    EXPECT_FALSE(ClearSceneData::isLoadByName());
    EXPECT_EQ(ClearSceneData::nextSceneIndex(), 5);

    ClearSceneData::LoadSceneByName("Test01");
    EXPECT_TRUE(ClearSceneData::isLoadByName());
    EXPECT_EQ(ClearSceneData::nextSceneName(), "Test01");
    Step();
    ClearSceneData::LoadLevelByIndex(3);
    Step();
    EXPECT_FALSE(ClearSceneData::isLoadByName());

    // The clearing scene lets go of what nothing holds and goes on to the last request.
    auto kept = std::make_shared<engine::Material>("Standard");
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    auto materials = engine::FindLoadedMaterials();
    EXPECT_NE(std::find(materials.begin(), materials.end(), kept), materials.end());
    auto textures = engine::FindLoadedTextures();
    EXPECT_NE(std::find(textures.begin(), textures.end(), texture), textures.end());
    materials.clear();
    textures.clear();
    ASSERT_TRUE(engine::SceneManager::LoadScenePath(ClearSceneData::CLEAR_SCENE));
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 3; }, 10));
    EXPECT_EQ(kept.use_count(), 1);
}

TEST_F(GamePartsTest, WithNoRequestYetTheClearingSceneGoesOnToTheStartUpScene) {
    StartGame();
    Restart();  // a fresh run: nothing asked for
    ASSERT_TRUE(engine::SceneManager::LoadScenePath(ClearSceneData::CLEAR_SCENE));
    ASSERT_TRUE(StepUntil([&] { return Logged("cur level is 1"); }, 10));
}

TEST_F(GamePartsTest, CallComponentsSendTheirMessages) {
    StartGame();
    engine::ComponentTypes::Register<Judge>("Judge");
    auto judge = Make("Judge")->AddComponent<Judge>();
    auto caller = Make("Caller");
    auto call = caller->AddComponent<WinLoseCall>();
    call->be = judge;
    for (const char* value : {"win", "Win", ""}) {
        call->winOrLose = value;
        caller->SendMessage("CallFunc");  // as a timeline marker delivers it
    }
    EXPECT_EQ(judge->heard, "win lose lose ");

    auto animator = Make("Anim")->AddComponent<engine::Animator>();
    animator->AddParameter("open", engine::AnimatorParameterType::Bool);
    auto anim = caller->AddComponent<AnimiatorCall>();
    anim->anim = animator;
    anim->animatorAction = "open";
    anim->CallFunc();
    EXPECT_TRUE(animator->GetBool("open"));
    anim->animBool = false;
    anim->CallFunc();
    EXPECT_FALSE(animator->GetBool("open"));

    auto receiver = caller->AddComponent<VIZSignalReciver>();
    caller->SendMessage("OnSignalFire");
    EXPECT_TRUE(receiver->isStart);
    receiver->OnSignalFire("ignored");
    EXPECT_FALSE(receiver->isStart);
}

TEST_F(GamePartsTest, TrackerSendsInstallOnceAndDeviceInfoAtEveryStart) {
    auto count = [](const char* action) {
        int n = 0;
        for (const auto& item : OrbKit::OrbTracker::Instance()->queue()) n += item->action == action;
        return n;
    };
    StartGame();
    Step(5);
    ASSERT_TRUE(OrbKit::OrbTracker::Instance());
    // Nothing answers at the tracker's endpoint here: the events stay queued and are kept across runs.
    EXPECT_EQ(count("install"), 1);
    EXPECT_EQ(count("device_info"), 1);
    Restart();
    StartGame();
    Step(5);
    EXPECT_EQ(count("install"), 1);
    EXPECT_EQ(count("device_info"), 2);
}

// The analytics manager is created before the ads manager, so an installation's first recorded event is
// its install, not the first ad request.
TEST_F(GamePartsTest, AnInstallationsFirstAnalyticsEventIsItsInstall) {
    engine::Application::OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    StartGame();
    Step(5);
    engine::Application::OverrideReachability(std::nullopt);
    std::vector<std::string> names;
    std::ifstream in(dataDir() + "/analytics.ndjson");
    for (std::string line; std::getline(in, line);) {
        auto record = nlohmann::json::parse(line);
        if (record["kind"] == "track") names.push_back(record["name"]);
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "install");
    EXPECT_NE(std::find(names.begin(), names.end(), "inter_request"), names.end());
}

TEST_F(GamePartsTest, TheManagerPlacesTheExceptionLog) {
    StartGame();
    Step(2);
    engine::Log::Exception("level failed to build");
    engine::Log::Warning("a warning is not kept");
    Restart();  // the log is closed with the run
    std::ifstream in(dataDir() + "/exceptionLog.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(" - Log Desc: level failed to build -Trace: "), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find(" - Type: Exception"), std::string::npos);
    EXPECT_EQ(text.str().find("a warning"), std::string::npos);
}

}  // namespace
}  // namespace test
