// Each level of the game's build list, played in the real game from the start-up scene: the winning path the
// level checker finds is pressed choice by choice (rewarded ones through the advertisement stand-in) and must
// end on the win screen with the level counter advanced, without one error line on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/crossroads/DrawTargets.h"
#include "app/frontend/Offscreen.h"
#include "engine/core/Find.h"
#include "engine/core/Settings.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/CharacterLife.h"
#include "game/InitMgr.h"
#include "game/SendMsgBtn.h"
#include "game/TimeLineMgr.h"
#include "game/levellist/LevelList.h"
#include "l10n/LocalText.h"
#include "sdk/ads/AdMediation.h"
#include "tests/game/GameFixture.h"
#include "tests/support/EngineFixture.h"
#include "tools/levelcheck/LevelCheck.h"

namespace {

class LevelsPlayTest : public test::EngineFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        test::PrepareGameModules();
        crossroads::RegisterDrawTargets();  // timelines tint sprites and widgets as they do in the app
    }

    // The shown choice button that sends `key`, if any.
    static engine::Ref<SendMsgBtn> ShownChoice(const std::string& key) {
        for (auto& b : engine::FindObjectsOfType<SendMsgBtn>())
            if (b->msg == key && b->gameObject()->activeInHierarchy()) return b;
        return {};
    }

    // Loads the start-up scene with `level` stored as the current one and taps to start: the level opens.
    void Open(int level) {
        engine::Settings::SetInt("CURRENT_LEVEL", level);
        engine::Settings::SetInt("MAX_LEVEL", level);
        ASSERT_TRUE(engine::SceneManager::LoadScene(0));
        ASSERT_TRUE(StepUntil([] { return static_cast<bool>(TimeLineMgr::current()); }, 10));
        Step(30);
        InitMgr::current()->tapToStart->Press();
    }
    // Waits for the choice `key` to show and presses it.
    void Choose(const std::string& key) {
        engine::Ref<SendMsgBtn> button;
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(button = ShownChoice(key)); }, 600))
            << "the choice '" << key << "' never showed";
        Step(20);  // past the button's press interval
        button->_button->Press();
    }
    // A losing choice shown beside `key`, or "".
    static std::string LosingNeighbour(const std::string& key) {
        auto director = TimeLineMgr::current();
        for (auto& b : engine::FindObjectsOfType<SendMsgBtn>()) {
            if (b->msg == key || !b->gameObject()->activeInHierarchy()) continue;
            for (const TimeLineData& d : director->_datas)
                if (d.timelineKey == b->msg && d.winState == WinState::Lose) return b->msg;
        }
        return "";
    }
    // Plays the winning path up to its last choice point, takes the losing choice beside the winning one,
    // goes back (retry on the first choice, the step back later) and wins; `lost` and `won` run on each
    // outcome's screen. Skips the test when no losing choice stands beside the winning one.
    void LoseAtTheLastChoiceThenWin(const std::vector<std::string>& path, const std::string& name,
                                    const std::function<void()>& lost = {},
                                    const std::function<void()>& won = {}) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Choose(path[i]);
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(ShownChoice(path.back())); }, 600)) << name;
        const std::string loss = LosingNeighbour(path.back());
        if (loss.empty()) GTEST_SKIP() << name << ": no losing choice beside the winning one";
        Choose(loss);
        auto mgr = InitMgr::current();
        ASSERT_TRUE(StepUntil([&] { return mgr->loseRoot->activeInHierarchy(); }, 600)) << name;
        // A player reaches the lose screen's buttons once the interstitial over them has closed.
        ASSERT_TRUE(StepUntil([] { return !sdk::ads::AdMediation::IsShowing(); }, 3000)) << name;
        if (lost) lost();
        Step(20);
        (path.size() == 1 ? mgr->retryBtn : mgr->rewardBackBtn)->Press();
        // The step back pays with a rewarded advertisement first (it plays itself here, for a while).
        ASSERT_TRUE(StepUntil([&] { return Logged("reward Back"); }, 3000)) << name;
        Choose(path.back());
        if (HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([&] { return mgr->winRoot->activeInHierarchy(); }, 600)) << name;
        if (won) won();
    }
    void ExpectNoErrorLine(const std::string& level) {
        for (const auto& line : logs())
            EXPECT_NE(line.type, engine::LogType::Error) << level << ": " << line.message;
    }
    static std::string Name(int level) { return game::LevelList::Current().levels()[size_t(level - 1)]; }
    static std::vector<std::string> WinningPath(const std::string& level) {
        std::vector<std::string> path;
        EXPECT_TRUE(levelcheck::CheckLevel(level, false, &path).empty()) << level;
        EXPECT_FALSE(path.empty()) << level;
        return path;
    }
};

TEST_P(LevelsPlayTest, TheWinningPathWinsInTheGame) {
    const std::string name = Name(GetParam());
    const std::vector<std::string> path = WinningPath(name);
    Open(GetParam());
    for (const std::string& key : path) {
        Choose(key);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(StepUntil([] { return InitMgr::current()->winRoot->activeInHierarchy(); }, 600)) << name;
    EXPECT_EQ(InitMgr::current()->curLevelIndex, GetParam() + 1);
    ExpectNoErrorLine(name);
}

// Each choice point on the way shows its question and button captions in the frame it appears (a timeline
// shows it in the middle of a frame, before its captions' components start).
TEST_P(LevelsPlayTest, EveryChoicePointHasItsCaptionsInTheFrameItAppears) {
    const std::string name = Name(GetParam());
    const std::vector<std::string> path = WinningPath(name);
    Open(GetParam());
    for (const std::string& key : path) {
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(ShownChoice(key)); }, 600))
            << name << ": " << key;
        int captions = 0;
        for (auto& local : engine::FindObjectsOfType<OrbKit::LocalText>()) {
            if (!local->gameObject()->activeInHierarchy() || !local->text()) continue;
            ++captions;
            EXPECT_NE(local->text()->text, "")
                << name << ": '" << local->localizationKey << "' at '" << key << "'";
        }
        EXPECT_GE(captions, 2) << name << ": " << key;
        Choose(key);
        if (HasFatalFailure()) return;
    }
}

// Losing at the last choice point and going back (retry on the first choice, the step back later) shows
// that point's choices again on a stage put back as it was, and the winning choice still wins.
TEST_P(LevelsPlayTest, ALossAtTheLastChoicePointCanBeTakenBack) {
    const std::string name = Name(GetParam());
    const std::vector<std::string> path = WinningPath(name);
    Open(GetParam());
    LoseAtTheLastChoiceThenWin(path, name);
    if (IsSkipped() || HasFatalFailure()) return;
    ExpectNoErrorLine(name);
}

// While the level waits for its first choice, the scene is alive: two frames half a second apart differ.
// At the end, the character's face (drawn, the screens over it hidden) differs between a loss and a win.
TEST_P(LevelsPlayTest, TheLevelLivesAndTheFaceTellsTheOutcome) {
    const std::string name = Name(GetParam());
    const std::vector<std::string> path = WinningPath(name);
    engine::Screen::SetResolution(540, 960);
    frontend::Offscreen shot(engine());
    auto draw = [&] {
        shot.RenderNextFrame();
        Step();
        return shot.frame();
    };
    Open(GetParam());
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(ShownChoice(path.front())); }, 600)) << name;
    Step(20);
    const frontend::Surface first = draw();
    Step(29);
    const frontend::Surface later = draw();
    int changed = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) changed += first.At(x, y) != later.At(x, y);
    EXPECT_GT(changed, 0) << name << ": the scene stands still while waiting for a choice";

    // The face: a box around the head, drawn with the screen over the level hidden for that one frame.
    auto face = [&](const engine::Ref<engine::GameObject>& screen) {
        std::vector<uint32_t> box;
        auto lives = engine::FindObjectsOfType<CharacterLife>();
        auto camera = engine::Camera::main();
        if (lives.empty() || !camera) return box;
        engine::Transform* head = lives[0]->transform()->Find("Root/Head");
        const engine::Vector3 at = camera->WorldToScreenPoint(head->position());
        screen->SetActive(false);
        const frontend::Surface frame = draw();
        screen->SetActive(true);
        for (int y = static_cast<int>(at.y) - 30; y < static_cast<int>(at.y) + 30; ++y)
            for (int x = static_cast<int>(at.x) - 30; x < static_cast<int>(at.x) + 30; ++x)
                box.push_back(x >= 0 && y >= 0 && x < frame.width && y < frame.height ? frame.At(x, y) : 0);
        return box;
    };
    std::vector<uint32_t> lost, won;
    auto mgr = InitMgr::current();
    LoseAtTheLastChoiceThenWin(
        path, name, [&] { lost = face(mgr->loseRoot); }, [&] { won = face(mgr->winRoot); });
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_FALSE(lost.empty());
    EXPECT_NE(lost, won) << name << ": the same face at a loss and at a win";
}

// Every level of the build list, by build index: a level added there is played here too.
std::vector<int> LevelsOfTheBuild() {
    std::vector<int> levels;
    for (int i = 1; i <= game::LevelList::Read(CROSSROADS_ASSET_DIR).count(); ++i) levels.push_back(i);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelsPlayTest, ::testing::ValuesIn(LevelsOfTheBuild()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
