#pragma once
// A sound: interleaved float samples in [-1, 1] with a sample rate and a channel count. Loaded from a WAV
// file or a ".tone" description through Resources, or generated in code.
//
//   auto click = Resources::Load<AudioClip>("audio/click");          // audio/click.wav or audio/click.tone
//   auto beep = AudioClip::Tone("beep", 880, 0.15f);                 // a sine of 0.15 s
//   auto hiss = AudioClip::Generate({.name = "hiss", .wave = Waveform::Noise, .seconds = 0.5f});
//   float seconds = click->length();
//
// A ".tone" file is a data file (JSON) with the fields of ToneSpec: {"wave": "square", "frequency": 440,
// "endFrequency": 220, "seconds": 0.2, "volume": 0.4, "attack": 0.01, "release": 0.05}.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };
// A waveform by its name in sound files: "sine", "square", "triangle", "saw"/"sawtooth", "noise".
bool ParseWaveform(const std::string& text, Waveform& out);
// The next sample of white noise in [-1, 1) from its state (xorshift32: the same seed always gives the
// same hiss); shared by tones and synthesised sounds.
inline double NoiseSample(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

// What Generate makes: a wave whose frequency glides from frequency to endFrequency (0: no glide), shaped by
// a linear attack and release so that it starts and ends without a click.
struct ToneSpec {
    std::string name = "tone";
    Waveform wave = Waveform::Sine;
    float frequency = 440;
    float endFrequency = 0;
    float seconds = 0.25f;
    float volume = 0.5f;
    float attack = 0.005f;
    float release = 0.02f;
    int sampleRate = 44100;
    uint32_t seed = 1;  // noise
};

class AudioClip : public Asset {
public:
    // The largest clip a file or a generator may make: ten minutes of stereo at 48 kHz.
    static constexpr int64_t kMaxSamples = 48000LL * 60 * 10 * 2;

    // Silence of lengthSamples frames; empty (and one log line) for a non-positive or too large size.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> Generate(const ToneSpec& tone);
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds,
                                           float volume = 0.5f);
    // Parses a RIFF/WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float; any channel count up to 8). Empty
    // and an explanation in error when the bytes are not such a file.
    static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string& error);
    // Parses a ".tone" description (see above).
    static std::shared_ptr<AudioClip> FromToneText(std::string name, const std::string& text,
                                                   std::string& error);
    // The clip as a 16-bit PCM WAV file.
    std::vector<uint8_t> ToWav() const;

    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0;
    }
    int samples() const { return samples_; }  // frames (samples per channel)
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }

    // Interleaved samples from offsetSamples (frames) on; false when the range does not fit.
    bool SetData(std::span<const float> data, int offsetSamples);
    bool GetData(std::span<float> data, int offsetSamples) const;
    const std::vector<float>& data() const { return data_; }
    // One channel at a fractional frame position (linear between frames; 0 outside the clip). A looped
    // clip interpolates from its last frame into its first.
    float SampleAt(double frame, int channel, bool looped = false) const;

private:
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
};

}  // namespace engine
