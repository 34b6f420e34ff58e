// The autoplay bot over the fixture levels (four choice buttons, one of them the win): it starts the game,
// wins level after level by tapping, prefers untried choices, reports each level, and calls a screen it
// cannot press a stuck one.
#include <gtest/gtest.h>

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "engine/controls/ControlsTypes.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/InitMgr.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/shop/ShopTypes.h"
#include "sdk/ads/AdMediation.h"
#include "tests/game/GameFixture.h"
#include "ui/UIKitTypes.h"

namespace {

using namespace engine;

class AutoplayBotTest : public test::GameFixture {
protected:
    std::vector<std::string> printed;

    void SetUp() override {
        GameFixture::SetUp();
        RegisterControlsTypes();
        ui::RegisterTypes();
        analytics::RegisterTypes();  // the manager's template places the advertising and analytics managers
        ads::RegisterTypes();
        shop::RegisterTypes();
    }
    AutoplayOptions Options(int levels, uint32_t seed) {
        AutoplayOptions o;
        o.levels = levels;
        o.seed = seed;
        o.print = [this](const std::string& line) { printed.push_back(line); };
        return o;
    }
};

TEST_F(AutoplayBotTest, WinsLevelAfterLevelTryingUntriedChoicesFirst) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Restart();
        Settings::DeleteAll();  // every seed from a first start
        printed.clear();
        AutoplayOptions options = Options(3, seed);
        options.homeChance = 0;  // straight on from level to level
        AutoplayBot bot(options);
        StartGame();
        ASSERT_TRUE(StepUntil([&] { return bot.finished(); }, 60 * 120));
        EXPECT_FALSE(bot.failed());
        ASSERT_EQ(bot.results().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const AutoplayLevel& l = bot.results()[static_cast<size_t>(i)];
            EXPECT_EQ(l.level, i + 1);
            // Four keys, one of them the win: never more presses than keys when untried ones come first.
            EXPECT_GE(l.choices, 1);
            EXPECT_LE(l.choices, 4);
            EXPECT_LE(l.losses, l.choices - 1);
            EXPECT_GT(l.seconds, 0);
            EXPECT_EQ(printed[static_cast<size_t>(i)], AutoplayBot::Describe(l));
        }
        EXPECT_EQ(Settings::GetInt("MAX_LEVEL", 1), 4);
        EXPECT_FALSE(engine().quitRequested());  // the last win screen stays up for two seconds
        Step(125);
        EXPECT_TRUE(engine().quitRequested());
        for (const auto& line : logs()) EXPECT_NE(line.type, LogType::Error) << line.message;
    }
}

TEST_F(AutoplayBotTest, GoesHomeToBuyAndWearASkinOrToOpenTheLevelListWithoutLeavingTheOrder) {
    {
        AutoplayOptions options = Options(2, 1);
        options.homeChance = 1, options.shopChance = 1, options.levelSelectChance = 0,
        options.rewardChance = 0;
        AutoplayBot bot(options);
        StartGame();
        InitMgr::current()->AddCoin(400);
        ASSERT_TRUE(StepUntil([&] { return bot.finished(); }, 60 * 240));
        EXPECT_FALSE(bot.failed());
        // The first visit (before level 1) buys skin 1; the second only wears skin 0 again.
        EXPECT_EQ(Settings::GetInt("SKIN_INDEX1", 0), 1);
        EXPECT_EQ(InitMgr::current()->getCurrentCoinNum(), 0);
        EXPECT_TRUE(Logged("pressed 1"));
        EXPECT_TRUE(Logged("pressed 0"));
        EXPECT_FALSE(Logged("Not enough money"));
    }
    Restart();
    Settings::DeleteAll();
    ClearLog();
    AutoplayOptions options = Options(3, 2);
    options.homeChance = 1, options.shopChance = 0, options.levelSelectChance = 1;
    AutoplayBot bot(options);
    StartGame();
    ASSERT_TRUE(StepUntil([&] { return bot.finished(); }, 60 * 240));
    EXPECT_FALSE(bot.failed());
    // Levels opened from the list: a tap on level n loads level n, the current one (a level won before would
    // stand in for it).
    int opened = 0;
    for (size_t i = 0; i < logs().size(); ++i) {
        const std::string& line = logs()[i].message;
        if (line.rfind("pressed ", 0) != 0) continue;
        ++opened;
        ASSERT_LT(i + 1, logs().size());
        EXPECT_EQ(logs()[i + 1].message, "load level " + line.substr(8));
    }
    EXPECT_GE(opened, 3);  // at the start and after each of the first two wins
    // The visits come on top: the levels are still 1, 2, 3, in order.
    ASSERT_EQ(bot.results().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bot.results()[static_cast<size_t>(i)].level, i + 1);
}

TEST_F(AutoplayBotTest, ClosesTheAdvertisementsAPlayerMustClose) {
    sdk::ads::AdMediation::SetWatchedByPlayer(true);  // as in the window
    AutoplayOptions options = Options(3, 5);
    options.homeChance = 0;
    AutoplayBot bot(options);
    StartGame();
    int framesWithAnAd = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            framesWithAnAd += sdk::ads::AdMediation::IsShowing();
            return bot.finished();
        },
        60 * 300));
    sdk::ads::AdMediation::SetWatchedByPlayer(false);
    EXPECT_FALSE(bot.failed());
    EXPECT_EQ(bot.results().size(), 3u);
    EXPECT_GT(framesWithAnAd, 0) << "no advertisement came up";
}

TEST_F(AutoplayBotTest, LineOfALevel) {
    struct Case {
        AutoplayLevel level;
        std::string line;
    };
    for (const Case& c : {Case{{3, 4, 1, 9.84f}, "level 3: 4 choices, won after 1 loss, 9.8 s"},
                          Case{{12, 1, 0, 2.0f}, "level 12: 1 choice, won, 2.0 s"},
                          Case{{7, 6, 3, 20.25f}, "level 7: 6 choices, won after 3 losses, 20.2 s"}})
        EXPECT_EQ(AutoplayBot::Describe(c.level), c.line);
}

TEST_F(AutoplayBotTest, PressesOnlyWhatAFingerCanReachAndReportsBeingStuck) {
    AutoplayOptions options = Options(1, 1);
    options.stuckSeconds = 5;
    AutoplayBot bot(options);
    StartGame();
    // A pane over the whole screen: the buttons are still there, but no tap reaches them.
    auto cover = GameObject::Create("Cover")->AddComponent<Canvas>();
    cover->sortingOrder = 20000;
    auto pane = GameObject::Create("Pane", cover->transform());
    EnsureRectTransform(*pane)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    pane->AddComponent<Image>();
    ASSERT_TRUE(StepUntil([&] { return bot.finished(); }, 60 * 10));
    EXPECT_TRUE(bot.failed());
    EXPECT_TRUE(bot.results().empty());
    EXPECT_TRUE(Logged("autoplay: nothing to press for 5 s in level 1"));
    EXPECT_FALSE(Logged("on_timeline_played"));
    EXPECT_FALSE(Logged("start play"));
}

}  // namespace
