#pragma once
// The game's sound: one component beside the game manager (on its template, so it lives as long as the
// manager). It loads the sound set at start-up, plays the interface sounds and stings through the sound
// pool (SFXPool), lends pool players to the levels' timeline cues, and plays the music loops on a source of
// its own, ducked under the stings. It keeps its hooks out of the game's code: it watches what the player
// sees (the screens shown, the coin balance, the worn skin, the gift bar, an advertisement) and hears every
// button; only what cannot be seen from outside is played by a call.
//
//   GameSounds::Play(GameSound::StepBack);   // nothing while the sound is off or there is no GameSounds
//   GameSounds::SetMusicOn(false);           // stored under "music_on", silent at once
//
// The toggles are stored settings of their own ("sound_on", "music_on"; 1 = on, the default). A paused
// (hidden) game is silent.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class ComponentBinder;
class Button;
class Scene;
}  // namespace engine

enum class GameSound {
    Tap,
    Choice,
    PopupOpen,
    PopupClose,
    Toggle,
    Purchase,
    NoCoins,
    CoinTick,
    GiftFill,
    SkinWorn,
    AdOpen,
    AdClose,
    LevelStart,
    Win,
    Lose,
    StepBack,
    Count
};

class GameSounds : public engine::Component {
public:
    static constexpr const char* SOUND_KEY = "sound_on";
    static constexpr const char* MUSIC_KEY = "music_on";
    static constexpr const char* MENU_MUSIC = "audio/music/menu";
    static constexpr const char* LEVEL_MUSIC = "audio/music/level";
    // Players in the pool: enough for a sting, a cue and a few taps at once.
    static constexpr int kPlayers = 8;

    float soundVolume = 0.75f;
    float musicVolume = 0.5f;
    float duckedMusic = 0.2f;  // the music's share while a sting plays
    float musicFade = 0.25f;   // seconds from silence to full and back

    static engine::Ref<GameSounds> current();
    // Plays one of the game's sounds now (nothing while the sound is off, or without a GameSounds).
    static void Play(GameSound sound);
    static bool soundOn();
    static bool musicOn();
    static void SetSoundOn(bool on);
    static void SetMusicOn(bool on);
    // The resource path of a sound ("audio/ui/tap").
    static const char* ClipPath(GameSound sound);

    const std::shared_ptr<engine::AudioClip>& Clip(GameSound sound) const {
        return clips_[static_cast<size_t>(sound)];
    }
    engine::Ref<engine::AudioSource> music() const { return music_; }
    bool ducking() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    static void Bind(engine::ComponentBinder<GameSounds>& b);

private:
    void PlayNow(GameSound sound);
    void HearButtons();
    void Clicked(engine::Button& button);
    void Watch();
    void UpdateMusic();
    void OnCoins();
    engine::Routine ICountCoins(int ticks);

    std::array<std::shared_ptr<engine::AudioClip>, static_cast<size_t>(GameSound::Count)> clips_;
    std::shared_ptr<engine::AudioClip> menuMusic_, levelMusic_;
    engine::Ref<engine::AudioSource> music_;
    std::unordered_set<int> heardButtons_;
    std::optional<uint64_t> heardVersion_;  // the scenes' structure version at the last look for buttons
    int rescanIn_ = 0;
    bool registered_ = false;
    // What the player saw last frame.
    int coins_ = -1;
    int skin_ = -1;
    float gift_ = -1;
    bool giftRising_ = false;
    bool ad_ = false;
    int playingLevel_ = 0;  // the director's instance id while a level is being played, else 0
    std::array<bool, 5> shown_{};
    double duckUntil_ = 0;
    double levelStartQuietUntil_ = 0;
    // The last click's and sting's players and times: a sting cuts its press's click and the sting before.
    engine::Ref<engine::AudioSource> lastTap_, lastSting_;
    double tapAt_ = -1, stingAt_ = -1;
};
