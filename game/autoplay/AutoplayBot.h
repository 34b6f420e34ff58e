#pragma once
// A bot that plays the game through the real input path: every frame it looks at what the screen offers
// (the before-play screen, the level's choice buttons, the win, lose and reward-skin screens, the skin shop,
// the level select, an advertisement's close button), waits a moment as a player would, and presses a
// button by sending pointer events at the button's place on the screen. It prefers choices it has not tried
// yet in a level, retries after a loss, takes a rewarded offer some of the time, and now and then goes home
// to buy or wear a skin or to open the level list. The levels come in the game's order, 1, 2, 3, ...: visits
// to the shop and the list happen on top and never stand in for a level. Each won level is reported in one
// line; after `levels` wins it quits (once the last win screen has been up for `quitDelay`).
//
//   AutoplayOptions options;
//   options.levels = 28;
//   options.seed = 7;
//   AutoplayBot bot(options);                   // feeds Input from the next frame on
//   while (!bot.finished()) engine.Step(1.0f / 60);
//
// A screen with nothing to press for `stuckSeconds`, or a level that takes more than `maxChoices`
// presses, is reported as an error and ends the run (finished(), failed()).
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"

struct AutoplayOptions {
    int levels = 1;
    uint32_t seed = 1;
    float rewardChance = 0.3f;                          // how often a rewarded offer is taken
    float homeChance = 0.1f;                            // how often a win goes back to the start screen
    float shopChance = 0.5f, levelSelectChance = 0.3f;  // on the start screen: visit the shop, the levels
    float thinkMin = 0.4f, thinkMax = 1.0f;             // game seconds between seeing a screen and pressing
    float stuckSeconds = 60;                            // nothing to press for this long is an error
    int maxChoices = 200;                           // presses in one level before the bot calls it an error
    float quitDelay = 2;                            // game seconds on the last win screen before quitting
    std::function<void(const std::string&)> print;  // one line per level (and the summary)
};

struct AutoplayLevel {
    int level = 0;    // build index of the level scene
    int choices = 0;  // choice buttons pressed
    int losses = 0;
    float seconds = 0;  // game time from the level coming up to the win screen
};

class AutoplayBot {
public:
    explicit AutoplayBot(AutoplayOptions options);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    const std::vector<AutoplayLevel>& results() const { return results_; }
    // The line printed for a level: "level 3: 4 choices, won after 1 loss, 9.8 s".
    static std::string Describe(const AutoplayLevel& level);

private:
    enum class Screen { Unknown, Advert, BeforePlay, Shop, LevelSelect, Level, Win, Lose, RewardSkin, Other };

    void Poll(int frame);
    Screen Look();
    bool Reachable(const engine::Ref<engine::Button>& button, engine::Vector2& at);
    void Press(engine::Vector2 at);  // down now, up on the next frame
    void ChooseInLevel();
    void Shop();
    void PickLevel();
    bool Chance(float p);
    float Think();
    void Fail(const std::string& why);
    void Print(const std::string& line) const;

    AutoplayOptions options_;
    std::mt19937 rng_;
    int source_ = 0;
    bool finished_ = false, failed_ = false;
    float quitAt_ = -1;

    // A press in flight: the release goes out on the frame after the press.
    bool pressing_ = false;
    engine::Vector2 pressAt_;

    float nextActionAt_ = 0;
    float lastProgressAt_ = 0;
    Screen lastScreen_ = Screen::Unknown;

    // The level being played: an attempt starts with the first level scene loaded after a win (restarts
    // belong to the same attempt).
    int scenesLoaded_ = 0, scenesAtLastWin_ = -1;
    bool inLevel_ = false;
    AutoplayLevel current_;
    float levelStartedAt_ = 0;
    bool visitedShop_ = false, visitedLevels_ = false;  // since the last win
    bool boughtOrWorn_ = false;                         // in this visit of the shop
    int shopScrolls_ = 0;                               // wheel turns in this visit of the shop
    int listScrolls_ = 0;                               // wheel turns in this visit of the level list
    std::vector<std::set<std::string>> triedByLevel_;   // choice keys pressed so far, per level
    engine::Delegate<void(engine::Scene&)> onSceneLoaded_;

    std::vector<AutoplayLevel> results_;
};
