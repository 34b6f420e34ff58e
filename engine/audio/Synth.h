#pragma once
// The game's synthesiser: renders a sound description (a ".synth" data file) into an AudioClip. Layers of
// notes on simple waves, each note shaped by an attack/decay/sustain/release envelope and an optional pitch
// slide, chords written as C4+E4+G4, noise through low- and high-pass filters, and loops whose tail wraps
// round to the start so that the seam has no step.
//
//   std::string error;
//   auto sound = SynthDescription::Parse(text, "audio/coin.synth", error);
//   // error: "audio/coin.synth:7:21: ..."
//   auto clip = sound ? Synth::Render(*sound, "audio/coin") : nullptr;
//
// A ".synth" file (comments allowed):
//   {"tempo": 120, "loop": false, "length": 4, "layers": [
//     {"wave": "square", "volume": 0.3, "envelope": [0.002, 0.05, 0.5, 0.08], "slide": 0, "at": 0,
//      "lowpass": 0, "highpass": 0, "gate": 1, "seed": 1, "notes": "C5:0.5 E5:0.5 r:0.5 C4+E4+G4:2"}]}
// A note is name, accidental and octave (A4 = 440 Hz; "x" is an unpitched hit at the layer's "frequency",
// "r" a rest) and ":beats" (default 1; a beat lasts 60/tempo seconds). Every rendered clip is scaled down
// when it would peak above kCeiling (-1 dBFS), so no clip of the set clips on its own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct DataValue;

struct SynthNote {
    std::vector<double> frequencies;  // empty: a rest
    double beats = 1;
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float volume = 0.5f;
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;  // seconds, level, seconds
    float slide = 0;        // semitones each note glides by over its sounding time
    float lowpass = 0;      // Hz, 0: off
    float highpass = 0;     // Hz, 0: off
    float gate = 1;         // the fraction of a note's beats it sounds before its release
    float frequency = 440;  // the pitch of "x" hits
    double at = 0;          // beats: when the layer's first note starts
    uint32_t seed = 1;      // noise
    std::vector<SynthNote> notes;
};

struct SynthDescription {
    int sampleRate = 22050;
    float tempo = 60;
    bool loop = false;
    double length = 0;  // beats; 0: until the last sound has died away (a loop needs it)
    float peak = 0;     // > 0: the clip is scaled to this peak
    std::vector<SynthLayer> layers;

    static std::optional<SynthDescription> Parse(const std::string& text, const std::string& origin,
                                                 std::string& error);
    // The notes of a sequence text; error names origin:line:col of the bad token, the text standing at
    // (line, column) of its file (the column of the opening quote).
    static bool ParseNotes(const std::string& text, int line, int column, const std::string& origin,
                           std::vector<SynthNote>& out, std::string& error);
};

class Synth {
public:
    // -1 dBFS: the highest sample any rendered clip (and the mixer's output) may hold.
    static constexpr float kCeiling = 0.891251f;
    static std::shared_ptr<AudioClip> Render(const SynthDescription& sound, std::string name);
    static std::shared_ptr<AudioClip> FromSynthText(std::string name, const std::string& text,
                                                    std::string& error);
};

}  // namespace engine
