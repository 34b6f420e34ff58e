#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/InitMgr.h"
#include "game/SendMsgBtn.h"
#include "game/TimeLineMgr.h"
#include "game/shop/CharBuyTableview.h"
#include "game/shop/CharHorizontalCell.h"
#include "game/shop/LevelHorizontalCell.h"
#include "game/shop/ShopButtons.h"
#include "game/shop/mulExampleViewController.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/AdOverlay.h"

using engine::Button;
using engine::GameObject;
using engine::Ref;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kWinScreenWait = 2.0f;  // lets the gift bar count up (and the skin offer appear) first
constexpr int kShopScrolls = 12;        // wheel turns a shop visit may take (about the whole grid)
constexpr float kNotchesPerScroll = 6;  // one turn: 6 notches of 40 pixels
constexpr int kListScrolls = 12;        // wheel turns a level-list visit may take to find the current level

// A null root counts as hidden.
bool Shown(const Ref<GameObject>& root) {
    return root && root->activeInHierarchy();
}

// The walk starts at child itself, so an object counts as being under itself; a null child gives
// false.
bool IsUnder(const GameObject* child, const GameObject* root) {
    for (const engine::Transform* t = child ? child->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

int LevelOfActiveScene() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    int index = scene ? scene->buildIndex() : -1;
    return index >= 1 && index <= InitMgr::MAX_LEVEL_INDEX() ? index : 0;
}

}  // namespace

AutoplayBot::AutoplayBot(AutoplayOptions options) : options_(std::move(options)), rng_(options_.seed) {
    source_ = engine::Input::AddSource([this](int frame) { Poll(frame); });
    triedByLevel_.resize(static_cast<size_t>(InitMgr::MAX_LEVEL_INDEX()) + 1);
    onSceneLoaded_ = [this](engine::Scene&) { ++scenesLoaded_; };
    engine::SceneManager::sceneLoaded.Add(onSceneLoaded_);
}

// Both registrations hold this, so they have to go before the members do.
AutoplayBot::~AutoplayBot() {
    engine::SceneManager::sceneLoaded.Remove(onSceneLoaded_);
    engine::Input::RemoveSource(source_);
}

std::string AutoplayBot::Describe(const AutoplayLevel& l) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(l.seconds));
    std::string line = "level " + std::to_string(l.level) + ": " + std::to_string(l.choices) +
                       (l.choices == 1 ? " choice" : " choices") + ", won";
    // Without losses this part is left out: "level 3: 4 choices, won, 9.8 s".
    if (l.losses > 0) line += " after " + std::to_string(l.losses) + (l.losses == 1 ? " loss" : " losses");
    return line + ", " + seconds + " s";
}

void AutoplayBot::Print(const std::string& line) const {
    if (options_.print)
        options_.print(line);
    else
        engine::Log::Info("autoplay: " + line);
}

// A p of 0 never passes. Each call uses up a number of rng_, even when the press that follows does
// not happen, so the order of the calls decides what a seed plays.
bool AutoplayBot::Chance(float p) {
    return std::uniform_real_distribution<float>(0, 1)(rng_) < p;
}

// Needs thinkMin <= thinkMax, as the distribution requires.
float AutoplayBot::Think() {
    return std::uniform_real_distribution<float>(options_.thinkMin, options_.thinkMax)(rng_);
}

// With finished_ set, Poll returns at its start from now on; failed_ also keeps it out of the
// quitAt_ wait, since Quit is asked for right here.
void AutoplayBot::Fail(const std::string& why) {
    engine::Log::Error("autoplay: " + why);
    failed_ = finished_ = true;
    engine::Application::Quit();
}

// at may be written even when the result is false, so it is to be used only after true.
bool AutoplayBot::Reachable(const Ref<Button>& button, Vector2& at) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->isActiveAndEnabled() ||
        !button->IsInteractable())
        return false;
    auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
    if (!rect) return false;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite ones, so their mean is the centre: (100, 50) and (300, 110)
    // give (200, 80).
    at = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    // Only what a finger would hit: the top-most widget there must be the button or a part of it.
    auto hits = engine::EventSystem::current()->RaycastAll(at);
    return !hits.empty() && IsUnder(hits.front().gameObject.get(), button->gameObject());
}

// The move goes first so that the pointer is in place when the press lands. The place is kept
// because the release goes out at the same point, even if the button has moved by then.
void AutoplayBot::Press(Vector2 at) {
    engine::Input::Queue(engine::InputEvent::PointerMove(at));
    engine::Input::Queue(engine::InputEvent::PointerDown(at));
    pressing_ = true;
    pressAt_ = at;
    // A press counts as progress, so a long level does not trip the stuck check; maxChoices is the
    // limit there.
    lastProgressAt_ = Time::time();
}

// The order of the tests is their priority: with both the reward-skin and the win root active the
// answer is RewardSkin. The level comes after the roots because its scene can still be the active
// one beneath them.
AutoplayBot::Screen AutoplayBot::Look() {
    if (sdk::ads::AdMediation::IsShowing()) return Screen::Advert;
    if (!InitMgr::isInit()) return Screen::Unknown;
    auto mgr = InitMgr::current();
    if (Shown(mgr->rewardSkinRoot)) return Screen::RewardSkin;
    if (Shown(mgr->winRoot)) return Screen::Win;
    if (Shown(mgr->loseRoot)) return Screen::Lose;
    if (Shown(mgr->skinRoot)) return Screen::Shop;
    if (Shown(mgr->levelSelectRoot)) return Screen::LevelSelect;
    // Only the yes or no counts here; tryPress works out the place again.
    Vector2 at;
    if (Reachable(mgr->tapToStart, at)) return Screen::BeforePlay;
    return LevelOfActiveScene() ? Screen::Level : Screen::Other;
}

void AutoplayBot::Poll(int /*frame*/) {
    float now = Time::time();
    if (finished_) {
        // The last win screen stays up a moment (it fills its gift bar), then the game quits.
        if (!failed_ && quitAt_ >= 0 && now >= quitAt_) {
            quitAt_ = -1;
            engine::Application::Quit();
        }
        return;
    }
    if (pressing_) {
        engine::Input::Queue(engine::InputEvent::PointerUp(pressAt_));
        pressing_ = false;
        return;
    }

    int level = LevelOfActiveScene();
    if (level && !inLevel_ && scenesLoaded_ != scenesAtLastWin_) {
        inLevel_ = true;
        current_ = AutoplayLevel{};
        current_.level = level;
        levelStartedAt_ = now;
        // The game's own counter says which level of the progression this is; within the build's levels
        // it must be the scene being played, in order from the first (a level played out of turn would
        // stand in for the one due).
        if (InitMgr::isInit()) {
            const int due = InitMgr::current()->curLevelIndex;
            if (due <= InitMgr::MAX_LEVEL_INDEX() && level != due) {
                Fail("level " + std::to_string(level) + " came up where level " + std::to_string(due) +
                     " was due");
                return;
            }
        }
    }

    Screen screen = Look();
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        lastProgressAt_ = now;
        nextActionAt_ = now + (screen == Screen::Win ? std::max(Think(), kWinScreenWait) : Think());
        if (screen == Screen::Lose && inLevel_) ++current_.losses;
        if (screen == Screen::Win && inLevel_) {
            current_.seconds = now - levelStartedAt_;
            results_.push_back(current_);
            Print(Describe(current_));
            inLevel_ = false;
            scenesAtLastWin_ = scenesLoaded_;
            visitedShop_ = visitedLevels_ = false;
            if (static_cast<int>(results_.size()) >= options_.levels) {
                finished_ = true;
                quitAt_ = now + options_.quitDelay;
                return;
            }
        }
    }
    if (now - lastProgressAt_ > options_.stuckSeconds) {
        Fail("nothing to press for " + std::to_string(static_cast<int>(options_.stuckSeconds)) +
             " s in level " + std::to_string(current_.level));
        return;
    }
    if (now < nextActionAt_) return;

    auto mgr = InitMgr::isInit() ? InitMgr::current() : Ref<InitMgr>();
    Vector2 at;
    auto tryPress = [&](const Ref<Button>& b) {
        if (!Reachable(b, at)) return false;
        Press(at);
        nextActionAt_ = now + Think();
        return true;
    };
    switch (screen) {
        case Screen::Advert: {
            // Watched to the end: its close button shows once the countdown has run out (in the window;
            // headless an advertisement closes itself). The whole panel is a button too (a click on the
            // advertisement): the close button is the smallest one.
            Ref<Button> close;
            float closeArea = 0;
            for (auto& overlay : engine::FindObjectsOfType<sdk::ads::AdOverlay>())
                for (auto& b : engine::FindObjectsOfType<Button>()) {
                    if (!IsUnder(b->gameObject(), overlay->gameObject()) || !Reachable(b, at)) continue;
                    Vector3 c[4];
                    static_cast<engine::RectTransform*>(b->transform())->GetWorldCorners(c);
                    float area = (c[2].x - c[0].x) * (c[2].y - c[0].y);
                    if (!close || area < closeArea) close = b, closeArea = area;
                }
            if (close && closeArea > 0 && tryPress(close)) return;
            lastProgressAt_ = now;  // an advertisement on screen is progress
            break;
        }
        case Screen::RewardSkin: {
            // Take the free skin some of the time, else decline.
            Ref<Button> take, decline;
            for (auto& b : engine::FindObjectsOfType<Button>())
                if (IsUnder(b->gameObject(), mgr->rewardSkinRoot.get())) {
                    if (b->GetComponent<rewardSkinBtn>())
                        take = b;
                    else if (b->GetComponent<NoThanks>())
                        decline = b;
                }
            if (Chance(options_.rewardChance) ? tryPress(take) || tryPress(decline)
                                              : tryPress(decline) || tryPress(take))
                return;
            break;
        }
        case Screen::Win:
            if (Chance(options_.homeChance) && tryPress(mgr->backToLevelSelct2)) return;
            if (Chance(options_.rewardChance) && tryPress(mgr->levelRewardWinButton)) return;
            if (tryPress(mgr->nextLevelBtn)) return;
            break;
        case Screen::Lose:
            if (tryPress(mgr->retryBtn)) return;
            if (Chance(options_.rewardChance) && tryPress(mgr->rewardBackBtn)) return;
            if (tryPress(mgr->noThanksBtn) || tryPress(mgr->rewardBackBtn)) return;
            break;
        case Screen::BeforePlay:
            if (!visitedShop_ && Chance(options_.shopChance) && tryPress(mgr->skinButton)) {
                visitedShop_ = true;
                return;
            }
            if (!visitedLevels_ && Chance(options_.levelSelectChance) && tryPress(mgr->levelSelectBtn)) {
                visitedLevels_ = true;
                return;
            }
            if (tryPress(mgr->tapToStart)) return;
            break;
        case Screen::Shop:
            Shop();
            return;
        case Screen::LevelSelect:
            PickLevel();
            return;
        case Screen::Level:
            ChooseInLevel();
            return;
        default:
            break;
    }
}

// Does one thing per call while the shop stays up: a press on a cell, a turn of the wheel or the
// press that closes it. boughtOrWorn_ and shopScrolls_ carry the visit from call to call, and the
// closing press resets them.
void AutoplayBot::Shop() {
    // Buys a skin the coins pay for, else wears another owned one, at most once a visit; then closes.
    auto mgr = InitMgr::current();
    std::vector<std::pair<Vector2, bool>> cells;  // where, and whether it is a purchase
    Vector2 at;
    if (!boughtOrWorn_)
        for (auto& cell : engine::FindObjectsOfType<CharHorizontalCell>()) {
            // The same comparison as in CharHorizontalCell::BtnPressed, so that the bot goes for a
            // purchase and not for the money dialog.
            bool buy = !cell->hasGot && mgr->getCurrentCoinNum() >= CharHorizontalCell::price;
            bool wear = cell->hasGot && cell->curSkinIndex != mgr->SkinIndex();
            if ((buy || wear) && Reachable(cell->btnPress, at)) cells.push_back({at, buy});
        }
    nextActionAt_ = Time::time() + Think();
    if (!cells.empty()) {
        // Purchases move to the front and each group keeps its order, so the first cell is a
        // purchase whenever there is one.
        std::stable_partition(cells.begin(), cells.end(), [](const auto& c) { return c.second; });
        Press(cells.front().first);
        boughtOrWorn_ = true;
        return;
    }
    // Nothing to do in view: turn the wheel over the grid to see the next skins, a few times a visit.
    auto grid = engine::FindObjectOfType<CharBuyTableview>();
    if (!boughtOrWorn_ && grid && grid->tableView && shopScrolls_ < kShopScrolls) {
        Vector3 c[4];
        static_cast<engine::RectTransform*>(grid->tableView->transform())->GetWorldCorners(c);
        Vector2 middle{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        // The pointer has to be over the grid before the wheel turns, or the scroll would go to
        // whatever lies under its old place.
        engine::Input::Queue(engine::InputEvent::PointerMove(middle));
        engine::Input::Queue(engine::InputEvent::Scroll({0, -kNotchesPerScroll}));
        ++shopScrolls_;
        return;
    }
    if (Reachable(mgr->hideSkinButton, at)) {
        Press(at);
        boughtOrWorn_ = false;
        shopScrolls_ = 0;
    }
}

void AutoplayBot::PickLevel() {
    // Plays the current level from the list. A level won before is not replayed while levels of the build
    // are still ahead: the game counts its win as the win of the current level, which would then never be
    // played. Past the last level every level is a replay and any one is as good as the random one.
    auto mgr = InitMgr::current();
    const bool pastLast = mgr->curPlayerMaxIndex > InitMgr::MAX_LEVEL_INDEX();
    std::vector<Vector2> levels;
    Vector2 at;
    for (auto& cell : engine::FindObjectsOfType<LevelHorizontalCell>())
        if (Reachable(pastLast ? cell->unlockBtn : cell->btnCurrent, at)) levels.push_back(at);
    nextActionAt_ = Time::time() + Think();
    if (!levels.empty()) {
        Press(levels[std::uniform_int_distribution<size_t>(0, levels.size() - 1)(rng_)]);
        listScrolls_ = 0;
        return;
    }
    // The current level further down the list: turn the wheel over the grid, a few times a visit.
    auto grid = engine::FindObjectOfType<levelSelectTableviewController>();
    if (grid && grid->tableView && listScrolls_ < kListScrolls) {
        Vector3 c[4];
        static_cast<engine::RectTransform*>(grid->tableView->transform())->GetWorldCorners(c);
        engine::Input::Queue(engine::InputEvent::PointerMove({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2}));
        engine::Input::Queue(engine::InputEvent::Scroll({0, -kNotchesPerScroll}));
        ++listScrolls_;
        return;
    }
    if (Reachable(mgr->backToLevelSelct, at)) {
        Press(at);
        listScrolls_ = 0;
    }
}

void AutoplayBot::ChooseInLevel() {
    struct Choice {
        Vector2 at;
        std::string key;
        bool rewarded;
    };
    // A player lets the chosen scene play out before choosing again.
    auto director = TimeLineMgr::current();
    // isInitialized() is asked first, so state() is read only from a machine that is set up. These
    // early returns leave nextActionAt_ alone, so the level is looked at again on the next frame.
    if (!director || !director->fsm.isInitialized() || director->fsm.state() == TimelineGameStates::Anim)
        return;
    std::vector<Choice> choices;
    for (auto& send : engine::FindObjectsOfType<SendMsgBtn>()) {
        Vector2 at;
        if (Reachable(send->GetComponent<Button>(), at))
            choices.push_back({at, send->msg, static_cast<bool>(send->GetComponent<RewardSendMsgBtn>())});
    }
    if (choices.empty()) return;  // a timeline is playing

    // Neither a loss nor a win clears this set, so a retry or a later replay goes on to the keys
    // not pressed yet.
    auto& triedHere = triedByLevel_[static_cast<size_t>(current_.level)];
    std::vector<Choice> fresh;
    for (auto& c : choices)
        if (!triedHere.count(c.key)) fresh.push_back(c);
    // Once all the keys on offer have been tried, they are all open again.
    std::vector<Choice>& pool = fresh.empty() ? choices : fresh;
    // Rewarded choices only some of the time, unless nothing else is offered.
    if (!Chance(options_.rewardChance)) {
        std::vector<Choice> plain;
        for (auto& c : pool)
            if (!c.rewarded) plain.push_back(c);
        // Untried choices come before plain ones: with an untried rewarded choice and a tried
        // plain one, the pool holds only the rewarded one, plain stays empty and the rewarded one
        // is pressed.
        if (!plain.empty()) pool.swap(plain);
    }
    const Choice& pick = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng_)];
    triedHere.insert(pick.key);
    Press(pick.at);
    ++current_.choices;
    nextActionAt_ = engine::Time::time() + Think();
    // choices adds up across losses, since a retry stays in the same record. With the default of
    // 200, press 201 ends the run.
    if (current_.choices > options_.maxChoices)
        Fail("level " + std::to_string(current_.level) + " not won after " +
             std::to_string(options_.maxChoices) + " choices");
}
