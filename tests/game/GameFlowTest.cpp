// The game flow over the fixture level: start-up, win, loss, retry and step back, no-thanks, chained
// timelines, the gift bar and the level counters, read back through SQLite.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/TimeLineMgr.h"
#include "tests/game/GameFixture.h"

using engine::Settings;

namespace test {
namespace {

class GameFlowTest : public GameFixture {
protected:
    // Starts the game and taps to start: the level is reloaded and waits for a choice.
    void StartAndTap() {
        StartGame();
        Step(40);
        Press(mgr()->tapToStart);
        ReachNewLevel();
    }
    // Steps until a new director is up and past its 0.2 s opening state.
    void ReachNewLevel() {
        // Each director stamps the game time it was made at.
        const float before = TimeLineMgr::StartGameTime();
        ASSERT_TRUE(
            StepUntil([&] { return TimeLineMgr::current() && TimeLineMgr::StartGameTime() != before; }, 10));
        Step(15);
    }
    // Plays the winning choice and waits for the win screen.
    void WinLevel() {
        PressChoice("RunBtn");
        ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->winRoot); }, 200));
    }
};

TEST_F(GameFlowTest, FreshStartLoadsLevelOneWithDefaults) {
    StartGame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_TRUE(Logged("cur level is 1"));
    EXPECT_EQ(mgr()->curLevelIndex, 1);
    EXPECT_EQ(mgr()->curPlayerMaxIndex, 1);
    EXPECT_EQ(mgr()->getCurrentCoinNum(), 0);
    EXPECT_EQ(mgr()->SkinIndex(), 0);
    EXPECT_EQ(StoredInt("SKIN_INDEX0"), 1);
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 1);
    EXPECT_EQ(StoredInt("UNLOCK1"), 1);
    // The first level stands still behind the before-play screen after 0.1 s.
    Step(12);
    EXPECT_TRUE(Shown(mgr()->beforePlayUI));
    auto director = TimeLineMgr::current();
    EXPECT_EQ(director->fistDir->state(), engine::TimelinePlayState::Paused);
    EXPECT_NEAR(director->fistDir->time(), 0.1, 0.02);
}

TEST_F(GameFlowTest, StoredProgressChoosesTheLevelAtTheNextStart) {
    Settings::SetInt("CURRENT_LEVEL", 4);
    Settings::SetInt("MAX_LEVEL", 7);
    Settings::SetFloat("OLD_PER", 70);
    Restart();
    StartGame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 4);
    EXPECT_EQ(mgr()->curLevelIndex, 4);
    EXPECT_EQ(mgr()->curPlayerMaxIndex, 7);
    EXPECT_FLOAT_EQ(mgr()->oldPer(), 70);
}

TEST_F(GameFlowTest, WinAdvancesTheCountersAndFillsTheGiftBar) {
    StartAndTap();
    const float pressed = engine::Time::time();
    WinLevel();
    // The win screen comes after the timeline's 1.5 s.
    EXPECT_NEAR(engine::Time::time() - pressed, 1.5, 0.05);
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 2);
    EXPECT_EQ(StoredInt("MAX_LEVEL"), 2);
    EXPECT_EQ(StoredFloat("OLD_PER"), 35.0);
    EXPECT_EQ(mgr()->curGiftSkinID, 1);
    // The bar counts up at 40 % a second and ends on the exact value.
    EXPECT_LT(mgr()->gift->fillAmount, 0.35f);
    Step(30);
    EXPECT_GT(mgr()->gift->fillAmount, 0.0f);
    EXPECT_LT(mgr()->gift->fillAmount, 0.35f);
    Step(40);
    EXPECT_FLOAT_EQ(mgr()->gift->fillAmount, 0.35f);
    EXPECT_EQ(mgr()->percentage->text, "35%");
    EXPECT_FALSE(Shown(mgr()->rewardSkinRoot));

    // Next level: level 2 is loaded; a win below the highest level leaves the highest alone.
    Press(mgr()->nextLevelBtn);
    ReachNewLevel();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 2);
    EXPECT_FALSE(Shown(mgr()->winRoot));
}

// A level replayed from the list is the level played: its win pays and reports that level, marks nothing
// else, and Next level / Restart level go to the player's own level / the replayed one.
TEST_F(GameFlowTest, AReplayedLevelIsTheLevelPlayedAndLeavesProgressAlone) {
    Settings::SetInt("CURRENT_LEVEL", 5);
    Settings::SetInt("MAX_LEVEL", 5);
    Restart();
    StartGame();
    Step(40);
    mgr()->ReplayLevel(3);
    ReachNewLevel();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 3);
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 5) << "a replay is not the player's level";
    EXPECT_EQ(StoredInt("UNLOCK3"), 1);
    if (Shown(mgr()->tapToStart)) Press(mgr()->tapToStart);
    Step(20);

    // Restart level during the replay reloads the replayed level.
    mgr()->RestartLevel();
    ReachNewLevel();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 3);
    EXPECT_TRUE(mgr()->IsReplaying());

    WinLevel();
    EXPECT_EQ(StoredFloat("OLD_PER"), 35.0) << "the replayed win pays";
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 5);
    EXPECT_EQ(StoredInt("MAX_LEVEL"), 5);
    EXPECT_EQ(mgr()->curLevelIndex, 5);
    EXPECT_EQ(mgr()->curPlayerMaxIndex, 5);
    EXPECT_TRUE(Logged("load level 3"));

    // Next level goes to the player's own level, not past it.
    Step(70);
    Press(mgr()->nextLevelBtn);
    ReachNewLevel();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 5);
    EXPECT_FALSE(mgr()->IsReplaying());
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 5);
    EXPECT_EQ(StoredInt("MAX_LEVEL"), 5);
    EXPECT_FALSE(StoredInt("UNLOCK6").has_value()) << "no level beyond the player's is marked";

    // The next start is on the player's level.
    Restart();
    StartGame();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 5);
    EXPECT_EQ(mgr()->curLevelIndex, 5);
}

TEST_F(GameFlowTest, EveryThirdWinOffersTheGiftSkin) {
    StartAndTap();
    const char* expected[] = {"35%", "70%", "100%"};
    for (int win = 0; win < 3; ++win) {
        WinLevel();
        Step(120);
        EXPECT_EQ(mgr()->percentage->text, expected[win]) << "win " << win + 1;
        if (win < 2) {
            Press(mgr()->nextLevelBtn);
            ReachNewLevel();
        }
    }
    EXPECT_TRUE(Shown(mgr()->rewardSkinRoot));
    EXPECT_EQ(StoredInt("SKIN_SHOW1"), 1);
    EXPECT_EQ(StoredFloat("OLD_PER"), 0.0);
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 4);
    EXPECT_EQ(StoredInt("MAX_LEVEL"), 4);
    // The declined offer goes on to the next level; the next bar fills towards skin 2.
    Press(engine::GameObject::Find("RewardNoThanks")->GetComponent<engine::Button>());
    ReachNewLevel();
    WinLevel();
    EXPECT_EQ(mgr()->curGiftSkinID, 2);
}

TEST_F(GameFlowTest, EveryOwnedSkinLeavesTheBarAlone) {
    // The manager's catalogue has 14 skins: every one but the first owned or offered already.
    for (int i = 1; i < 14; ++i)
        Settings::SetInt((i % 2 ? "SKIN_INDEX" : "SKIN_SHOW") + std::to_string(i), 1);
    StartAndTap();
    WinLevel();
    EXPECT_EQ(mgr()->curGiftSkinID, -1);
    EXPECT_FALSE(StoredFloat("OLD_PER").has_value());
}

TEST_F(GameFlowTest, LosingTheFirstChoiceOffersRetryWhichReplaysTheOpening) {
    StartAndTap();
    PressChoice("RightBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 100));
    EXPECT_TRUE(Shown(mgr()->retryBtn));
    EXPECT_FALSE(Shown(mgr()->noThanksBtn));
    EXPECT_FALSE(Shown(mgr()->rewardBackBtn));
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 1);
    // The popup's panel ends a margin below its one button (no empty half).
    Step();
    engine::Transform* panelNode = mgr()->loseRoot->transform()->Find("Panel");
    ASSERT_TRUE(panelNode);
    auto panel = panelNode->gameObject()->GetComponent<engine::RectTransform>();
    auto retry = mgr()->retryBtn->GetComponent<engine::RectTransform>();
    const float panelBottom = panel->anchoredPosition().y - panel->sizeDelta().y / 2;
    const float retryBottom = retry->anchoredPosition().y - retry->sizeDelta().y / 2;
    EXPECT_NEAR(retryBottom - panelBottom, 48, 0.5);

    Step(40);
    Press(mgr()->retryBtn);
    auto director = TimeLineMgr::current();
    EXPECT_TRUE(Logged("reward Back"));
    EXPECT_FALSE(Shown(mgr()->loseRoot));
    EXPECT_EQ(director->timelineIndex, 0);
    EXPECT_TRUE(director->_playTimeLineOrder.empty());
    EXPECT_TRUE(director->fistDir->isPlaying());
    EXPECT_EQ(director->fsm.state(), TimelineGameStates::Init);
    Step(15);
    EXPECT_EQ(director->fsm.state(), TimelineGameStates::Playing);
}

TEST_F(GameFlowTest, ChainedChoiceAndALaterLossStepBackToTheChoicePoint) {
    StartAndTap();
    auto director = TimeLineMgr::current();
    PressChoice("LeftBtn");
    EXPECT_EQ(director->fsm.state(), TimelineGameStates::Anim);
    Step(61);
    // "left" has no win state: its follow-up starts at once and play goes on.
    EXPECT_EQ(director->fsm.state(), TimelineGameStates::Playing);
    auto choose2 = engine::GameObject::Find("Choose2")->GetComponent<engine::TimelinePlayer>();
    EXPECT_TRUE(choose2->isPlaying());
    EXPECT_FALSE(director->_curPlayData.has_value());

    Step(40);
    PressChoice("HideBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 100));
    EXPECT_FALSE(Shown(mgr()->retryBtn));
    EXPECT_TRUE(Shown(mgr()->noThanksBtn));
    EXPECT_TRUE(Shown(mgr()->rewardBackBtn));
    EXPECT_TRUE(Logged("anim enter Lose"));

    // The step back replays the follow-up of "left", where "hide" was chosen.
    mgr()->rewardBackToLast();
    EXPECT_EQ(director->_playTimeLineOrder.size(), 1u);
    EXPECT_EQ(director->fsm.state(), TimelineGameStates::Playing);
    EXPECT_TRUE(choose2->isPlaying());
    EXPECT_NEAR(choose2->time(), 0.0, 1e-6);
    EXPECT_EQ(director->timelineIndex, 2);
}

TEST_F(GameFlowTest, NoThanksReloadsTheLevel) {
    StartAndTap();
    PressChoice("LeftBtn");
    Step(100);
    PressChoice("HideBtn");
    ASSERT_TRUE(StepUntil([&] { return Shown(mgr()->loseRoot); }, 100));
    Press(mgr()->noThanksBtn);
    EXPECT_TRUE(Logged("cur level 1"));
    ReachNewLevel();
    EXPECT_EQ(TimeLineMgr::current()->timelineIndex, 0);
    EXPECT_FALSE(Shown(mgr()->loseRoot));
    EXPECT_FALSE(Shown(mgr()->beforePlayUI));  // later level scenes hide the before-play screen at once
}

TEST_F(GameFlowTest, NextLevelRunsOncePerSecond) {
    StartAndTap();
    mgr()->playNextLevel();  // within a second of the level start: ignored
    EXPECT_EQ(CountLogged("load level"), 2);
    Step(61);
    mgr()->playNextLevel();
    mgr()->playNextLevel();
    EXPECT_EQ(CountLogged("load level"), 3);
}

TEST_F(GameFlowTest, WinningTheLastLevelCountsOnAndLoadsARandomOne) {
    Settings::SetInt("CURRENT_LEVEL", 28);
    Settings::SetInt("MAX_LEVEL", 28);
    Restart();
    StartAndTap();
    WinLevel();
    EXPECT_EQ(mgr()->curLevelIndex, 29);
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 29);
    EXPECT_EQ(StoredInt("MAX_LEVEL"), 29);
    Step(70);
    Press(mgr()->nextLevelBtn);
    ReachNewLevel();
    const int loaded = engine::SceneManager::GetActiveScene()->buildIndex();
    EXPECT_GE(loaded, 2);
    EXPECT_LE(loaded, 26);
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), loaded);
    EXPECT_EQ(StoredInt("UNLOCK" + std::to_string(loaded)), 1);
    EXPECT_EQ(mgr()->curLevelIndex, 29);

    // A restart past the last level reloads the level being played: there is no scene 29.
    mgr()->RestartLevel();
    ReachNewLevel();
    EXPECT_TRUE(Logged("restart the scene being played " + std::to_string(loaded)));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), loaded);
}

// Home after a win shows the start screen over the level the tap will play, held at its start and alive,
// never over the won level's frozen last frame; it stores nothing, and the tap plays that level.
struct HomeCase {
    const char* what;
    int stored;    // CURRENT_LEVEL and MAX_LEVEL at the start
    int replayed;  // a level replayed from the list, or 0
    int behind;    // the level shown behind the start screen
};

class HomeAfterAWin : public GameFlowTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomeAfterAWin, ShowsTheLevelTheTapPlaysHeldAtItsStart) {
    const HomeCase& c = GetParam();
    Settings::SetInt("CURRENT_LEVEL", c.stored);
    Settings::SetInt("MAX_LEVEL", c.stored);
    Restart();
    StartAndTap();
    if (c.replayed) {
        mgr()->ReplayLevel(c.replayed);
        ReachNewLevel();
    }
    WinLevel();
    const auto current = StoredInt("CURRENT_LEVEL"), max = StoredInt("MAX_LEVEL");
    const auto unlocked = StoredInt("UNLOCK" + std::to_string(c.behind));
    Step(70);
    Press(mgr()->backToLevelSelct2);
    ReachNewLevel();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), c.behind);
    EXPECT_TRUE(Shown(mgr()->beforePlayUI));
    EXPECT_FALSE(Shown(mgr()->winRoot));
    EXPECT_FALSE(mgr()->IsReplaying());
    auto director = TimeLineMgr::current();
    EXPECT_EQ(director->fistDir->state(), engine::TimelinePlayState::Paused);
    EXPECT_NEAR(director->fistDir->time(), 0.1, 0.02);
    // What is behind the start screen is shown, not played: nothing stored changes until the tap.
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), current);
    EXPECT_EQ(StoredInt("MAX_LEVEL"), max);
    EXPECT_EQ(StoredInt("UNLOCK" + std::to_string(c.behind)), unlocked);

    Press(mgr()->tapToStart);
    ReachNewLevel();
    EXPECT_FALSE(Shown(mgr()->beforePlayUI));
    EXPECT_EQ(TimeLineMgr::current()->fistDir->state(), engine::TimelinePlayState::Playing);
    if (c.behind <= kFixtureLevels - 1) {
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), c.behind);
        EXPECT_EQ(StoredInt("UNLOCK" + std::to_string(c.behind)), 1);
        WinLevel();
        EXPECT_EQ(StoredInt("CURRENT_LEVEL"), c.behind + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HomeAfterAWin,
                         ::testing::Values(HomeCase{"OwnLevel", 1, 0, 2}, HomeCase{"Replay", 5, 3, 5},
                                           // past the last level the tap picks a random level
                                           HomeCase{"LastLevel", 28, 0, 28}),
                         [](const ::testing::TestParamInfo<HomeCase>& info) { return info.param.what; });

TEST_F(GameFlowTest, LoadLevelFallsBackToLevelOne) {
    StartGame();
    mgr()->LoadLevel(-3);
    EXPECT_TRUE(Logged("after level 1"));
    EXPECT_EQ(StoredInt("CURRENT_LEVEL"), 1);
}

TEST_F(GameFlowTest, CoinsNeverGoBelowZero) {
    StartGame();
    int raised = 0;
    mgr()->onCoinChanged.Add([&] { ++raised; });
    mgr()->AddCoin(100);
    EXPECT_TRUE(Logged("add coid 100"));
    // Two purchases confirmed one after the other: the second finds the coins gone.
    EXPECT_TRUE(mgr()->ReduceCoin(80));
    EXPECT_FALSE(mgr()->ReduceCoin(80));
    EXPECT_FALSE(mgr()->ReduceCoin(400));
    EXPECT_EQ(StoredInt("coin_key"), 20);
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace test
