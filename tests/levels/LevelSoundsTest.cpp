// The game's sound, heard through the mixer's real output: the silent device hands every frame's samples
// to the test, which looks for energy in the frame of each player action and at each story cue's time,
// for silence with the toggles off or the game paused, and for peaks above -1 dBFS over whole levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/crossroads/DrawTargets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Find.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "game/GameSounds.h"
#include "game/InitMgr.h"
#include "game/SendMsgBtn.h"
#include "game/SoundToggle.h"
#include "game/TimeLineMgr.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/shop/CharHorizontalCell.h"
#include "sdk/ads/AdMediation.h"
#include "tests/game/GameFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ref;

// Below this a frame's mix counts as silent (a few samples of a fading tail at most).
constexpr double kSilence = 1e-6;
constexpr double kHeard = 1e-3;

class LevelSoundsTest : public test::EngineFixture {
protected:
    struct Chunk {
        int frame;
        double energy;  // sum of squares of the frame's samples
        float peak;
    };
    std::vector<Chunk> chunks;
    float peak = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        test::PrepareGameModules();
        crossroads::RegisterDrawTargets();
        ListenToTheOutput();
    }
    void ListenToTheOutput() {
        chunks.clear();
        ASSERT_TRUE(engine::AudioOutput::OpenSilent([this](const float* s, int frames) {
            Chunk c{engine::Time::frameCount(), 0, 0};
            for (int i = 0; i < frames * engine::AudioOutput::kChannels; ++i) {
                c.energy += static_cast<double>(s[i]) * s[i];
                c.peak = std::max(c.peak, std::abs(s[i]));
            }
            peak = std::max(peak, c.peak);
            chunks.push_back(c);
        }));
    }
    // The energy of the frames [from, to] (frame counts).
    double Energy(int from, int to) const {
        double e = 0;
        for (const Chunk& c : chunks)
            if (c.frame >= from && c.frame <= to) e += c.energy;
        return e;
    }
    static int Now() { return engine::Time::frameCount(); }
    // Steps until the mix has been silent for a few frames (the last sounds have died away).
    void StepUntilQuiet() {
        ASSERT_TRUE(StepUntil([&] { return Now() > 6 && Energy(Now() - 5, Now()) < kSilence; }, 1200))
            << "the game never went quiet";
    }
    // An action is heard when the frame it happens in (or the next) carries sound after a quiet stretch.
    void ExpectHeard(const std::string& what, const std::function<void()>& act) {
        StepUntilQuiet();
        const int at = Now();
        act();
        Step(2);
        EXPECT_GT(Energy(at, at + 1), kHeard) << what << " made no sound within a frame";
    }

    void Open(int level) {
        engine::Settings::SetInt("CURRENT_LEVEL", level);
        engine::Settings::SetInt("MAX_LEVEL", level);
        ASSERT_TRUE(engine::SceneManager::LoadScene(0));
        ASSERT_TRUE(StepUntil([] { return static_cast<bool>(TimeLineMgr::current()); }, 10));
        Step(30);
    }
    static Ref<SendMsgBtn> ShownChoice(const std::string& key) {
        for (auto& b : engine::FindObjectsOfType<SendMsgBtn>())
            if (b->msg == key && b->gameObject()->activeInHierarchy()) return b;
        return {};
    }
    void Choose(const std::string& key) {
        Ref<SendMsgBtn> button;
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(button = ShownChoice(key)); }, 600)) << key;
        Step(20);
        button->_button->Press();
    }
    static Ref<SoundToggle> Toggle(bool music) {
        for (auto& t : engine::FindObjectsOfType<SoundToggle>(true))
            if (t->music == music) return t;
        return {};
    }
};

TEST_F(LevelSoundsTest, EveryPlayerActionIsHeardInTheFrameItHappens) {
    GameSounds::SetMusicOn(false);  // the music would fill every quiet stretch the test listens for
    // The frames an advertisement opened or closed in, whenever the game shows one.
    std::vector<int> adChanges;
    bool adShown = false;
    engine().AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
        if (sdk::ads::AdMediation::IsShowing() != adShown) adChanges.push_back(Now());
        adShown = sdk::ads::AdMediation::IsShowing();
    });
    Open(1);
    auto mgr = InitMgr::current();
    ExpectHeard("open level select", [&] { mgr->levelSelectBtn->Press(); });
    ExpectHeard("close level select", [&] { mgr->backToLevelSelct->Press(); });
    ExpectHeard("open the skin shop", [&] { mgr->skinButton->Press(); });
    // Not enough coins for a skin in the shop.
    Step(3);
    Ref<CharHorizontalCell> locked;
    for (auto& cell : engine::FindObjectsOfType<CharHorizontalCell>())
        if (!cell->hasGot && cell->curSkinIndex > 0 && !locked) locked = cell;
    ASSERT_TRUE(locked);
    ExpectHeard("not enough coins", [&] { locked->BtnPressed(); });
    ExpectHeard("coins counted", [&] { mgr->AddCoin(400); });
    ExpectHeard("purchase", [&] { locked->BtnPressed(); });  // also wears the skin
    ExpectHeard("a skin worn", [&] { mgr->SetSkinIndex(0); });
    ExpectHeard("close the skin shop", [&] { mgr->hideSkinButton->Press(); });
    // The sound toggle's own click: heard when it switches the sound back on, not when it silences it.
    auto sound = Toggle(false);
    ASSERT_TRUE(sound);
    StepUntilQuiet();
    int off = Now();
    sound->Switch();
    Step(3);
    EXPECT_LT(Energy(off, off + 2), kSilence) << "switching the sound off is silent";
    EXPECT_FALSE(GameSounds::soundOn());
    ExpectHeard("switch the sound on", [&] { sound->Switch(); });
    // The level: its start, a losing first choice and the retry's rewind, a choice, the story's cue at its
    // time, the loss, the win.
    ExpectHeard("tap to start", [&] { mgr->tapToStart->Press(); });
    Ref<SendMsgBtn> choice;
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(choice = ShownChoice("sunglasses")); }, 600));
    ExpectHeard("a choice", [&] { choice->_button->Press(); });
    ASSERT_TRUE(StepUntil([&] { return mgr->loseRoot->activeInHierarchy(); }, 600));
    EXPECT_GT(Energy(Now() - 1, Now()), kHeard) << "the lose sting";
    ASSERT_TRUE(StepUntil([] { return !sdk::ads::AdMediation::IsShowing(); }, 3000));
    ExpectHeard("the step back", [&] { mgr->retryBtn->Press(); });
    Choose("umbrella");
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(choice = ShownChoice("jump")); }, 600));
    StepUntilQuiet();
    Step(20);
    int at = Now();
    choice->_button->Press();
    // levels/Level01/jump.timeline: the splash at 0.9 s, after the choice's own click (0.19 s) has ended.
    Step(60);
    const int splash = at + 54;  // 0.9 s at 60 frames a second
    EXPECT_LT(Energy(at + 20, splash - 2), kSilence) << "nothing sounds between the click and the splash";
    EXPECT_GT(Energy(splash - 1, splash + 1), kHeard) << "the splash is heard at its cue time";
    ASSERT_TRUE(StepUntil([&] { return mgr->loseRoot->activeInHierarchy(); }, 600));
    ASSERT_TRUE(StepUntil([] { return !sdk::ads::AdMediation::IsShowing(); }, 3000));
    Step(20);
    mgr->rewardBackBtn->Press();  // the step back, after a rewarded advertisement (it plays itself here)
    ASSERT_TRUE(StepUntil([&] { return CountLogged("reward Back") == 2; }, 3000));
    EXPECT_GT(Energy(Now() - 1, Now()), kHeard) << "the rewind after the advertisement";
    Choose("around");
    ASSERT_TRUE(StepUntil([&] { return mgr->winRoot->activeInHierarchy(); }, 600));
    EXPECT_GT(Energy(Now() - 1, Now()), kHeard) << "the win jingle";
    // The gift bar fills with the jingle; once more on its own, after it.
    ExpectHeard("the gift bar fills", [&] { mgr->GiveGift(); });
    ASSERT_GE(adChanges.size(), 2u) << "the level showed no advertisement";
    for (int frame : adChanges)
        EXPECT_GT(Energy(frame, frame + 1), kHeard) << "an advertisement at frame " << frame;
    for (const auto& line : logs()) EXPECT_NE(line.type, engine::LogType::Error) << line.message;
}

TEST_F(LevelSoundsTest, WithBothTogglesOffALevelIsSilentAndTheyStayOffAfterARestart) {
    EXPECT_TRUE(GameSounds::soundOn());  // on by default
    EXPECT_TRUE(GameSounds::musicOn());
    Open(1);
    Toggle(true)->Switch();
    Toggle(false)->Switch();
    EXPECT_EQ(engine::Settings::GetInt(GameSounds::MUSIC_KEY, 1), 0);
    EXPECT_EQ(engine::Settings::GetInt(GameSounds::SOUND_KEY, 1), 0);
    Restart();
    test::PrepareGameModules();
    crossroads::RegisterDrawTargets();
    ListenToTheOutput();
    EXPECT_FALSE(GameSounds::soundOn());
    EXPECT_FALSE(GameSounds::musicOn());
    Open(1);
    EXPECT_TRUE(Toggle(false)->off->activeSelf());  // the icon shows it
    const int from = Now();
    InitMgr::current()->tapToStart->Press();
    Choose("umbrella");
    Choose("around");
    ASSERT_TRUE(StepUntil([] { return InitMgr::current()->winRoot->activeInHierarchy(); }, 600));
    Step(60);
    EXPECT_EQ(Energy(from, Now()), 0.0);
}

TEST_F(LevelSoundsTest, TheMusicIsDuckedUnderTheStingsAndPausedOrSwitchedOffTheGameIsSilentAtOnce) {
    Open(1);
    auto music = GameSounds::current()->music();
    Step(60);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, engine::Resources::Load<engine::AudioClip>(GameSounds::MENU_MUSIC));
    EXPECT_GT(Energy(Now() - 10, Now()), kHeard);
    const float full = music->volume;
    InitMgr::current()->tapToStart->Press();
    // The level's tune takes over, faded in, and bows out under the level-start sting.
    ASSERT_TRUE(StepUntil(
        [&] { return music->clip == engine::Resources::Load<engine::AudioClip>(GameSounds::LEVEL_MUSIC); },
        120));
    Step(2);
    EXPECT_LT(music->volume, full * 0.5f);
    Step(120);
    EXPECT_NEAR(music->volume, full, 1e-4);
    // Minimised: the output goes silent at once and comes back.
    engine().DeliverPause(true);
    Step(2);
    const int paused = Now();
    Step(30);
    EXPECT_EQ(Energy(paused, Now()), 0.0);
    engine().DeliverPause(false);
    Step(5);
    EXPECT_GT(Energy(Now() - 2, Now()), kHeard);
    // Sound off while a sting rings: it stops at once.
    GameSounds::Play(GameSound::Win);
    Step(2);
    ASSERT_GT(Energy(Now() - 1, Now()), kHeard);
    GameSounds::SetMusicOn(false);
    GameSounds::SetSoundOn(false);
    const int quiet = Now();
    Step(5);
    EXPECT_EQ(Energy(quiet + 1, Now()), 0.0);
    GameSounds::SetSoundOn(true);
    GameSounds::SetMusicOn(true);
    Step(30);
    // Music off: silent from the next frame on, but for the toggle's own click (0.04 s).
    Toggle(true)->Switch();
    const int off = Now();
    Step(30);
    EXPECT_LT(Energy(off + 4, Now()), kSilence);
}

TEST_F(LevelSoundsTest, AWholeAutoplayRunNeverPeaksAboveMinusOneDbfs) {
    AutoplayOptions options;
    options.levels = 3;
    options.seed = 7;
    options.print = [](const std::string&) {};
    AutoplayBot bot(options);
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(StepUntil([&] { return bot.finished(); }, 60 * 600));
    EXPECT_FALSE(bot.failed());
    EXPECT_LE(peak, engine::AudioMixer::kCeiling);
    EXPECT_GT(peak, 0.2f);  // and the game was heard
}

}  // namespace
