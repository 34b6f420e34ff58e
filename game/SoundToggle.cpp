/*
 * Flips one of two GameSounds switches, picked by `music`, and redraws the icon to match. No copy
 * of the setting is kept here: isOn() asks GameSounds each time, so OnEnable and Switch both draw
 * the current value.
 */
#include "game/SoundToggle.h"

#include "engine/core/ComponentBinder.h"
#include "engine/ui/Button.h"
#include "game/GameSounds.h"

bool SoundToggle::isOn() const {
    return music ? GameSounds::musicOn() : GameSounds::soundOn();
}

void SoundToggle::Switch() {
    if (music)
        GameSounds::SetMusicOn(!GameSounds::musicOn());
    else
        GameSounds::SetSoundOn(!GameSounds::soundOn());
    // Heard only while the sound effects are on: switching them off is the one silent click.
    GameSounds::Play(GameSound::Toggle);
    // Comes after the setter, since Show() reads the value back.
    Show();
}

void SoundToggle::Awake() {
    if (auto button = gameObject()->GetComponent<engine::Button>())
        button->onClick.Add(engine::Delegate<void()>(this, &SoundToggle::Switch));
}

void SoundToggle::Show() {
    const bool on = isOn();
    if (off) off->SetActive(!on);
    // Only the alpha changes, so the icon keeps its own tint.
    if (icon) icon->color.a = on ? 1.0f : 0.45f;
}

void SoundToggle::Bind(engine::ComponentBinder<SoundToggle>& b) {
    b.Field("music", &SoundToggle::music);
    b.Field("icon", &SoundToggle::icon);
    b.Field("off", &SoundToggle::off);
    b.Message("Switch", &SoundToggle::Switch);
}
