#include "game/GameSounds.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/timeline/TimelineTracks.h"
#include "engine/ui/Button.h"
#include "game/GameServices.h"
#include "game/InitMgr.h"
#include "game/SendMsgBtn.h"
#include "game/SoundToggle.h"
#include "game/TimeLineMgr.h"
#include "pools/SFXPool.h"

using engine::Ref;
using engine::Settings;

namespace {

struct Live {
    Ref<GameSounds> instance;
    bool loaded = false;  // the toggles below were read from the settings
    bool sound = true;
    bool music = true;
};
Live& State() {
    Live& live = engine::EngineLocal<Live>();
    if (!live.loaded) {
        live.loaded = true;
        live.sound = Settings::GetInt(GameSounds::SOUND_KEY, 1) != 0;
        live.music = Settings::GetInt(GameSounds::MUSIC_KEY, 1) != 0;
    }
    return live;
}

constexpr const char* kPaths[] = {
    "audio/ui/tap",
    "audio/ui/choice",
    "audio/ui/popup_open",
    "audio/ui/popup_close",
    "audio/ui/toggle",
    "audio/ui/purchase",
    "audio/ui/no_coins",
    "audio/ui/coin_tick",
    "audio/ui/gift_fill",
    "audio/ui/skin_worn",
    "audio/ui/ad_open",
    "audio/ui/ad_close",
    "audio/sting/level_start",
    "audio/sting/win",
    "audio/sting/lose",
    "audio/sting/rewind",
};
static_assert(std::size(kPaths) == static_cast<size_t>(GameSound::Count));

bool IsSting(GameSound s) {
    return s == GameSound::LevelStart || s == GameSound::Win || s == GameSound::Lose ||
           s == GameSound::StepBack;
}

bool Shown(const Ref<engine::GameObject>& g) {
    return g && g->activeInHierarchy();
}

// How many coin ticks a change of the balance is counted with.
constexpr int kCoinsPerTick = 20;
constexpr int kMaxTicks = 10;
constexpr float kTickInterval = 0.06f;
// Buttons made after the last look (shop cells, a new level's choices) are found within this many frames;
// a look when no object was added or placed since the last one is skipped.
constexpr int kRescanFrames = 15;
// Two level starts closer than this are one (seconds).
constexpr float kLevelStartGap = 1.0f;
// A press and the sting it causes within this many seconds belong together (two frames at 60 Hz).
constexpr double kSameMoment = 0.034;

}  // namespace

const char* GameSounds::ClipPath(GameSound sound) {
    return kPaths[static_cast<size_t>(sound)];
}

Ref<GameSounds> GameSounds::current() {
    return State().instance;
}

bool GameSounds::soundOn() {
    return State().sound;
}
bool GameSounds::musicOn() {
    return State().music;
}

void GameSounds::SetSoundOn(bool on) {
    State().sound = on;
    Settings::SetInt(SOUND_KEY, on ? 1 : 0);
    // At once: what still rings (a sting, a cue) stops with the switch.
    if (auto pool = SFXPool::Instance(); !on && pool)
        for (auto& player : pool->gameObject()->GetComponentsInChildren<engine::AudioSource>())
            player->Stop();
}

void GameSounds::SetMusicOn(bool on) {
    State().music = on;
    Settings::SetInt(MUSIC_KEY, on ? 1 : 0);
    // At once, not at the next fade step: the player pressed the icon to have quiet.
    if (auto self = current()) self->UpdateMusic();
}

void GameSounds::Play(GameSound sound) {
    if (auto self = current()) self->PlayNow(sound);
}

void GameSounds::PlayNow(GameSound sound) {
    const auto& clip = Clip(sound);
    if (!clip || !soundOn()) return;  // nothing heard: nothing to duck the music under either
    const double now = engine::Time::unscaledTime();
    const bool tap = sound == GameSound::Tap || sound == GameSound::Choice;
    if (IsSting(sound)) {
        stingAt_ = now;
        // The sting answers the press that caused it (this frame or the last): the press's own click
        // would only crowd it. And a new sting takes over from the one still playing (a quick retry
        // after the lose sting): two at once would be noise, and loud.
        if (lastTap_ && now - tapAt_ <= kSameMoment) lastTap_->Stop();
        // (Only while it plays: after its end the pool may have lent the player to another sound.)
        if (lastSting_ && now < duckUntil_) lastSting_->Stop();
        duckUntil_ = now + clip->length();
    }
    if (tap && now - stingAt_ <= kSameMoment) return;
    auto pool = SFXPool::Instance();
    if (!pool || !pool->initialized()) return;
    // As SFXPool::PlayClip does, keeping the player so that a sting of the same frame can cut a click.
    Ref<engine::AudioSource> player = pool->GetUnuseSouce();
    if (!player) return;
    player->clip = clip;
    player->volume = soundVolume;
    player->loop = false;
    player->Play();
    pool->RetriveSource(player, clip->length() + 0.05f);
    if (tap) lastTap_ = player, tapAt_ = now;
    if (IsSting(sound)) lastSting_ = player;
}

bool GameSounds::ducking() const {
    return engine::Time::unscaledTime() < duckUntil_;
}

void GameSounds::Awake() {
    Live& live = State();
    if (live.instance && live.instance.get() != this) return;  // one voice for the game
    live.instance = Ref<GameSounds>(this);
    registered_ = true;
    // Loaded now, so the first tap never waits for its sound; a sound that cannot be loaded was reported
    // by its loader and is left out.
    for (size_t i = 0; i < clips_.size(); ++i)
        clips_[i] = engine::Resources::Load<engine::AudioClip>(kPaths[i]);
    menuMusic_ = engine::Resources::Load<engine::AudioClip>(MENU_MUSIC);
    levelMusic_ = engine::Resources::Load<engine::AudioClip>(LEVEL_MUSIC);
    if (auto pool = SFXPool::Instance(); pool && !pool->initialized()) pool->Init(kPlayers);
    music_ = gameObject()->AddComponent<engine::AudioSource>();
    music_->playOnAwake = false;
    music_->loop = true;
    music_->volume = 0;
    // The levels' cues play on pool players: a level needs no sound objects of its own.
    engine::AudioTrack::SetLender([](double seconds) -> Ref<engine::AudioSource> {
        if (!soundOn()) return {};
        auto pool = SFXPool::Instance();
        if (!pool || !pool->initialized()) return {};
        Ref<engine::AudioSource> player = pool->GetUnuseSouce();
        if (!player) return {};
        pool->RetriveSource(player, static_cast<float>(seconds) + 0.05f);
        if (auto self = current()) player->volume = self->soundVolume;
        return player;
    });
}

void GameSounds::Start() {
    if (!registered_) return;
    if (auto mgr = InitMgr::current()) {
        mgr->onCoinChanged.Add(engine::Delegate<void()>(this, &GameSounds::OnCoins));
        coins_ = mgr->getCurrentCoinNum();
        skin_ = mgr->SkinIndex();
    }
    HearButtons();
}

void GameSounds::OnDestroy() {
    if (!registered_) return;
    State().instance = {};
    engine::AudioTrack::SetLender({});
    if (auto mgr = InitMgr::current())
        mgr->onCoinChanged.Remove(engine::Delegate<void()>(this, &GameSounds::OnCoins));
}

void GameSounds::OnApplicationPause(bool paused) {
    // Hidden or minimised: nothing plays, and every sound holds where it was.
    engine::AudioListener::SetPause(paused);
}

void GameSounds::HearButtons() {
    // Nothing was added or placed since the last look: the walk would find no button it has not heard.
    const uint64_t version = engine::GameObject::structureVersion();
    if (heardVersion_ && *heardVersion_ == version) return;
    heardVersion_ = version;
    for (const Ref<engine::Button>& button : engine::FindObjectsOfType<engine::Button>(true)) {
        if (!heardButtons_.insert(button->GetInstanceID()).second) continue;
        button->onClick.Add([self = Ref<GameSounds>(this), b = button] {
            if (self && b) self->Clicked(*b);
        });
    }
}

void GameSounds::Clicked(engine::Button& button) {
    engine::GameObject* g = button.gameObject();
    if (g->GetComponent<SoundToggle>()) return;  // plays its own click once it has switched
    PlayNow(g->GetComponent<SendMsgBtn>() ? GameSound::Choice : GameSound::Tap);
}

void GameSounds::OnCoins() {
    auto mgr = InitMgr::current();
    if (!mgr) return;
    const int now = mgr->getCurrentCoinNum();
    if (coins_ >= 0 && now < coins_) PlayNow(GameSound::Purchase);
    if (coins_ >= 0 && now > coins_)
        StartRoutine(ICountCoins(std::clamp((now - coins_) / kCoinsPerTick, 1, kMaxTicks)));
    coins_ = now;
}

engine::Routine GameSounds::ICountCoins(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        PlayNow(GameSound::CoinTick);
        co_await engine::WaitForSeconds(kTickInterval);
    }
}

void GameSounds::LateUpdate() {
    if (!registered_) return;
    if (--rescanIn_ <= 0) {
        rescanIn_ = kRescanFrames;
        HearButtons();
    }
    Watch();
    UpdateMusic();
}

// What changed on screen since last frame, heard in the frame it changed in.
void GameSounds::Watch() {
    auto mgr = InitMgr::current();
    if (!mgr) return;
    const Ref<engine::GameObject> popups[] = {mgr->winRoot, mgr->loseRoot, mgr->levelSelectRoot,
                                              mgr->skinRoot, mgr->rewardSkinRoot};
    for (size_t i = 0; i < shown_.size(); ++i) {
        const bool now = Shown(popups[i]);
        if (now != shown_[i]) {
            if (i == 0 && now)
                PlayNow(GameSound::Win);
            else if (i == 1 && now)
                PlayNow(GameSound::Lose);
            else if (i >= 2)
                PlayNow(now ? GameSound::PopupOpen : GameSound::PopupClose);
        }
        shown_[i] = now;
    }
    if (mgr->SkinIndex() != skin_) {
        if (skin_ >= 0) PlayNow(GameSound::SkinWorn);
        skin_ = mgr->SkinIndex();
    }
    if (mgr->gift) {
        const float fill = mgr->gift->fillAmount;
        const bool rising = gift_ >= 0 && fill > gift_ && Shown(mgr->winRoot);
        if (rising && !giftRising_) PlayNow(GameSound::GiftFill);
        giftRising_ = rising || (giftRising_ && fill == gift_ && Shown(mgr->winRoot));
        gift_ = fill;
    }
    const bool ad = game::AdShowing();
    if (ad != ad_) PlayNow(ad ? GameSound::AdOpen : GameSound::AdClose);
    ad_ = ad;
    auto director = TimeLineMgr::current();
    const int playing = director && !Shown(mgr->beforePlayUI) ? director->GetInstanceID() : 0;
    // The first tap reloads the level it showed behind the start screen: one start, not two.
    if (playing && playing != playingLevel_ && engine::Time::unscaledTime() >= levelStartQuietUntil_) {
        PlayNow(GameSound::LevelStart);
        levelStartQuietUntil_ = engine::Time::unscaledTime() + kLevelStartGap;
    }
    playingLevel_ = playing;
}

void GameSounds::UpdateMusic() {
    if (!music_) return;
    auto mgr = InitMgr::current();
    const bool inLevel = mgr && TimeLineMgr::current() && !Shown(mgr->beforePlayUI) &&
                         !Shown(mgr->levelSelectRoot) && !Shown(mgr->skinRoot);
    const auto& wanted = inLevel ? levelMusic_ : menuMusic_;
    if (!musicOn() || !wanted) {
        music_->Stop();
        music_->volume = 0;
        return;
    }
    float target = game::AdShowing() ? 0.0f : musicVolume * (ducking() ? duckedMusic : 1.0f);
    // A change of tune fades the old one out first, then starts the new one from silence.
    const bool switching = music_->clip != wanted || !music_->isPlaying();
    if (switching) target = 0;
    const float step = musicVolume * engine::Time::unscaledDeltaTime() / std::max(musicFade, 0.01f);
    music_->volume = music_->volume < target ? std::min(target, music_->volume + step)
                                             : std::max(target, music_->volume - step);
    if (switching && music_->volume <= 0) {
        music_->Stop();
        music_->clip = wanted;
        music_->loop = true;
        music_->Play();
    }
}

void GameSounds::Bind(engine::ComponentBinder<GameSounds>& b) {
    b.Field("soundVolume", &GameSounds::soundVolume);
    b.Field("musicVolume", &GameSounds::musicVolume);
    b.Field("duckedMusic", &GameSounds::duckedMusic);
    b.Field("musicFade", &GameSounds::musicFade);
}
