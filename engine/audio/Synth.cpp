/*
 * Turns sound description text into mono clips in two stages. Parsing reads the document into
 * plain structs through a Reader and a note parser, and stops at the first problem with its place
 * in the error string. Rendering then computes each layer in its own buffer, oscillator times
 * envelope and then the filters, and adds it to one mix in double precision. Levels are settled
 * last, over the finished mix, so layers and chords may sum past full scale on the way. Beats
 * become seconds through 60 / tempo in both stages, and LayerEnd serves both, so the length that
 * is checked and the length that is rendered follow the same rule.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/DataValue.h"
#include "engine/data/DataParser.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The longest sound a description may make: music loops are a few bars, stings a second or two.
constexpr double kMaxSeconds = 120;

std::string Where(const std::string& origin, int line, int column) {
    return origin + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}
std::string Where(const std::string& origin, const DataValue& v) {
    return Where(origin, v.line, v.column);
}

// Semitones from A4 of a note name such as "C#5", "Eb3", "a4"; false for anything else.
bool NoteFrequency(const std::string& name, double& hz) {
    // The table starts at A, but octave numbers change at C, so letters from C upwards lose an
    // octave below. C#5: 3 + 1 - 12 + 12 = 4 semitones above A4, about 554.4 Hz.
    static const int kSemitone[] = {0, 2, 3, 5, 7, 8, 10};  // A B C D E F G, relative to A
    if (name.size() < 2) return false;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semis = kSemitone[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        ++semis, ++at;
    else if (name[at] == 'b')
        --semis, ++at;
    if (at >= name.size()) return false;
    bool negative = name[at] == '-';
    if (negative) ++at;
    // The octave is exactly one digit and must end the name, so "C10" and "C4x" are refused.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return false;
    int octave = (name[at] - '0') * (negative ? -1 : 1);
    // C, D, ... G sit below A in their octave's numbering (C4 is the C under A4).
    if (letter >= 'C') semis -= 12;
    semis += (octave - 4) * 12;
    hz = 440.0 * std::pow(2.0, semis / 12.0);
    return true;
}

// PolyBLEP: smooths the jump of a saw or square over one sample, so the bright waves do not alias much.
double PolyBlep(double t, double dt) {
    // Just after the jump the correction runs from -1 up to 0, and in the last step before it from
    // 0 up to 1. Subtracted from a saw, it brings both sides of the drop from 1 to -1 to meet at
    // 0. Both t and dt are in cycles, dt being one sample's advance.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2 pi phase) for a phase in [0, 1): folded to a quarter wave and a Taylor series to the 7th power
// (off by under 2e-4, far below what a 16-bit sample holds at game volumes); several times quicker than
// std::sin, which dominated loading the sound set.
double Sine(double phase) {
    // Phase 0.4 folds to 0.1 and phase 0.6 to -0.1, which have the same sines. The series is only
    // accurate within a quarter cycle of zero, so the fold must come first.
    double x = phase < 0.5 ? phase : phase - 1.0;
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;
    const double t = kTwoPi * x, t2 = t * t;
    return t * (1.0 - t2 / 6.0 * (1.0 - t2 / 20.0 * (1.0 - t2 / 42.0)));
}

// The phase must lie in [0, 1), which RenderLayer keeps up. The noise state is the caller's, so
// that it can last longer than one call.
double Oscillator(Waveform w, double phase, double dt, uint32_t& noise) {
    switch (w) {
        case Waveform::Sine:
            return Sine(phase);
        case Waveform::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            // A square jumps twice per cycle: up at phase 0 and down at 0.5. The half-shifted
            // phase puts the second jump at 0, where PolyBlep expects it, and its correction is
            // subtracted because that jump goes down.
            double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
            return v + PolyBlep(phase, dt) - PolyBlep(half, dt);
        }
        case Waveform::Triangle:
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Waveform::Sawtooth:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Noise:
            return NoiseSample(noise);
    }
    return 0;
}

// Checks values for SynthDescription::Parse. A failed check writes the place and message to the
// shared error string and returns false, so callers only pass the false on. It keeps references,
// so the origin and error strings must outlive it.
class Reader {
public:
    Reader(const std::string& origin, std::string& error) : origin_(origin), error_(error) {}

    bool Number(const DataValue& v, double low, double high, double& out) {
        if (!v.IsNumber()) return Fail(v, "expected a number");
        // Where the range has no negative part, a negative value gets this plainer message: volume
        // -0.5 lands here, while slide -60 gets the range message below.
        if (v.number < 0 && low >= 0) return Fail(v, "negative duration or level");
        if (v.number < low || v.number > high)
            return Fail(v, "expected a number from " + Text(low) + " to " + Text(high));
        out = v.number;
        return true;
    }
    bool Float(const DataValue& v, double low, double high, float& out) {
        double d = 0;
        if (!Number(v, low, high, d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    bool Fail(const DataValue& v, const std::string& message) {
        error_ = Where(origin_, v) + message;
        return false;
    }

    // Fields may come in any order, and an absent one keeps its default from SynthLayer. Only
    // "notes" is required.
    bool Layer(const DataValue& v, SynthLayer& layer) {
        if (!v.IsObject()) return Fail(v, "a layer is an object of layer fields");
        bool haveNotes = false;
        for (const auto& [key, m] : v.members) {
            bool ok = true;
            if (key == "wave") {
                if (!m.IsString() || !ParseWaveform(m.text, layer.wave))
                    return Fail(m, "expected one of sine, square, triangle, saw, noise");
            } else if (key == "volume") {
                ok = Float(m, 0, 1, layer.volume);
            } else if (key == "envelope") {
                if (!m.IsArray() || m.items.size() != 4)
                    return Fail(m, "expected [attack, decay, sustain, release]");
                // The chain stops at the first bad item, so the error names that one and is not
                // overwritten by a later one.
                ok = Float(m.items[0], 0, 10, layer.attack) && Float(m.items[1], 0, 10, layer.decay) &&
                     Float(m.items[2], 0, 1, layer.sustain) && Float(m.items[3], 0, 10, layer.release);
            } else if (key == "slide") {
                ok = Float(m, -48, 48, layer.slide);
            } else if (key == "lowpass") {
                ok = Float(m, 0, 20000, layer.lowpass);
            } else if (key == "highpass") {
                ok = Float(m, 0, 20000, layer.highpass);
            } else if (key == "gate") {
                ok = Float(m, 0.01, 1, layer.gate);
            } else if (key == "frequency") {
                ok = Float(m, 1, 20000, layer.frequency);
            } else if (key == "at") {
                ok = Number(m, 0, 1000, layer.at);
            } else if (key == "seed") {
                // Read as a double because a float cannot hold every 32-bit integer. A fraction is
                // cut off: 2.7 gives seed 2.
                double seed = 0;
                ok = Number(m, 1, 4294967295.0, seed);
                layer.seed = static_cast<uint32_t>(seed);
            } else if (key == "notes") {
                if (!m.IsString()) return Fail(m, "expected a sequence text such as \"C5:0.5 E5:0.5\"");
                ok = SynthDescription::ParseNotes(m.text, m.line, m.column, origin_, layer.notes, error_);
                haveNotes = true;
            } else {
                return Fail(m, "unknown layer field '" + key + "'");
            }
            if (!ok) return false;
        }
        if (!haveNotes) return Fail(v, "a layer needs \"notes\"");
        return true;
    }

private:
    static std::string Text(double d) {
        std::string s = std::to_string(d);
        // to_string writes six decimals, so 0.01 comes as "0.010000" and ends as "0.01". The point
        // stops the trimming, so 20000 keeps its own zeros.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const std::string& origin_;
    std::string& error_;
};

// How long a layer sounds, in seconds from the clip's start, release included.
double LayerEnd(const SynthLayer& layer, double beat) {
    double t = layer.at * beat;
    double end = t;
    for (const SynthNote& n : layer.notes) {
        // A rest moves the time on without extending the end, so trailing rests add no length.
        // With a beat of 0.5 s, a start at beat 1, one note of 0.5 beats, gate 1 and release 0.08,
        // the end is 0.5 + 0.25 + 0.08 = 0.83 s.
        if (!n.frequencies.empty()) end = std::max(end, t + n.beats * beat * layer.gate + layer.release);
        t += n.beats * beat;
    }
    return end;
}

// The level of a note's attack/decay/sustain/release envelope, stepped sample by sample (no per-sample
// divisions: loading the set is mostly this loop).
class Envelope {
public:
    // Times are turned from seconds into samples here, so At() takes a sample index counted from
    // the note's start. Held() needs the attack, decay and sustain members, so the release level
    // is worked out after they are set.
    Envelope(const SynthLayer& l, double sounding, int rate)
        : attack_(l.attack * rate),
          decay_(l.decay * rate),
          sustain_(l.sustain),
          release_(l.release * rate),
          sounding_(sounding * rate) {
        // The level the release falls from: where the held part had got to when the note let go.
        releaseFrom_ = Held(sounding_);
    }
    double At(double i) const {
        if (i < sounding_) return Held(i);
        // A zero release ends the note at once and must return before the division below.
        // Otherwise the fall is linear: a note let go at sample 50 of a 100-sample attack stands
        // at 0.5, and 25 samples into a 100-sample release it is at 0.375.
        if (release_ <= 0) return 0;
        const double fall = 1.0 - (i - sounding_) / release_;
        return fall > 0 ? releaseFrom_ * fall : 0.0;
    }

private:
    double Held(double i) const {
        // An attack or decay of zero samples fails its comparison, so neither division can meet a
        // zero.
        if (i < attack_) return i / attack_;
        i -= attack_;
        if (i < decay_) return 1.0 - (1.0 - sustain_) * i / decay_;
        return sustain_;
    }
    double attack_, decay_, sustain_, release_, sounding_, releaseFrom_ = 0;
};

void RenderLayer(const SynthLayer& layer, double beat, int rate, std::vector<double>& out) {
    // A buffer of its own lets the filters work on this layer alone before it joins the mix.
    std::vector<double> buffer(out.size(), 0.0);
    uint32_t noise = layer.seed ? layer.seed : 1;
    double start = layer.at * beat;
    for (const SynthNote& note : layer.notes) {
        const double sounding = note.beats * beat * layer.gate;
        // Rounded from the running time in seconds for each note, so rounding errors do not add up
        // over a long sequence.
        const size_t first = static_cast<size_t>(std::lround(start * rate));
        const size_t count = static_cast<size_t>(std::ceil((sounding + layer.release) * rate));
        const Envelope envelope(layer, sounding, rate);
        // A trailing rest can start past the end of the buffer; the test keeps the unsigned
        // subtraction from wrapping to a huge count.
        const size_t end = std::min(count, buffer.size() > first ? buffer.size() - first : 0);
        const double perSample = sounding > 0 ? 1.0 / (sounding * rate) : 0.0;  // of the slide's way
        // Each note of a chord runs from phase 0 with its own oscillator, and the results simply
        // add up.
        for (double f0 : note.frequencies) {
            double phase = 0, dt = f0 / rate;
            for (size_t i = 0; i < end; ++i) {
                if (layer.slide != 0) {
                    // The slide is complete when the sounding part ends, and the release stays at
                    // the final pitch. A slide of 12 is at f0 times 1.414 halfway and at twice f0
                    // from the end of the sounding part.
                    const double progress = std::min(static_cast<double>(i) * perSample, 1.0);
                    dt = f0 * std::exp2(layer.slide / 12.0 * progress) / rate;
                }
                buffer[first + i] +=
                    Oscillator(layer.wave, phase, dt, noise) * envelope.At(static_cast<double>(i));
                phase += dt;
                // One step can exceed a whole cycle, as 20000 Hz at a rate of 8000 moves 2.5
                // cycles per sample, so subtracting 1 would not be enough.
                if (phase >= 1.0) phase -= std::floor(phase);
            }
        }
        // The next note starts after the full beats, whatever the gate, so a release can ring on
        // beneath it.
        start += note.beats * beat;
    }
    // A one-pole filter: y moves the fraction a of the way to each sample. 1000 Hz at a rate of
    // 22050 gives a of about 0.25. It runs over the whole layer, so its state carries across notes
    // and rests.
    if (layer.lowpass > 0) {
        double a = 1.0 - std::exp(-kTwoPi * layer.lowpass / rate), y = 0;
        for (double& s : buffer) s = y += a * (s - y);
    }
    if (layer.highpass > 0) {
        double a = 1.0 - std::exp(-kTwoPi * layer.highpass / rate), low = 0;
        // The inner assignment comes first: low follows the signal as in the low-pass, and what it
        // has followed is then taken away, leaving the fast part.
        for (double& s : buffer) s -= low += a * (s - low);
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] += buffer[i] * layer.volume;
}

}  // namespace

// Tokens are split at white space and at '|', so bar lines are only for the reader's eye. Notes
// read before a bad token stay in out, so a caller must discard it on false.
bool SynthDescription::ParseNotes(const std::string& text, int line, int column, const std::string& origin,
                                  std::vector<SynthNote>& out, std::string& error) {
    size_t i = 0;
    // The extra 1 steps over the opening quote: with the quote in column 12, the first character
    // of the text is in column 13.
    auto col = [&](size_t at) { return column + 1 + static_cast<int>(at); };
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '|')
            ++end;
        std::string token = text.substr(i, end - i);
        SynthNote note;
        size_t colon = token.find(':');
        std::string pitch = token.substr(0, colon);
        if (colon != std::string::npos) {
            std::string beats = token.substr(colon + 1);
            char* stop = nullptr;
            double d = std::strtod(beats.c_str(), &stop);
            const int at = col(i + colon + 1);
            // Refuses "C5:", trailing characters as in "C5:0.5s", and the words strtod accepts,
            // such as "inf" and "nan".
            if (beats.empty() || !stop || *stop || !std::isfinite(d))
                return error = Where(origin, line, at) + "expected a duration in beats after ':'", false;
            if (d < 0) return error = Where(origin, line, at) + "negative duration '" + beats + "'", false;
            if (d == 0 || d > 1000)
                return error = Where(origin, line, at) + "a duration lies in (0, 1000] beats", false;
            note.beats = d;
        }
        // Only a token that is "r" by itself is a rest. Inside a chord, "r" goes to NoteFrequency
        // and is refused.
        if (pitch != "r") {
            size_t from = 0;
            // The bound includes the end of the text, so that "C4+" yields an empty last name and
            // is reported as an unknown note instead of passing as C4.
            while (from <= pitch.size()) {
                size_t plus = pitch.find('+', from);
                std::string name =
                    pitch.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                double hz = 0;
                if (name == "x") {
                    hz = -1;  // the layer's own frequency, filled in below
                } else if (!NoteFrequency(name, hz)) {
                    return error = Where(origin, line, col(i + from)) + "unknown note '" + name + "'", false;
                }
                note.frequencies.push_back(hz);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        out.push_back(std::move(note));
        i = end;
    }
    if (out.empty()) return error = Where(origin, line, column) + "no notes in the sequence", false;
    return true;
}

std::optional<SynthDescription> SynthDescription::Parse(const std::string& text, const std::string& origin,
                                                        std::string& error) {
    auto doc = DataParser::Parse(text, origin, error);
    if (!doc) return std::nullopt;
    Reader read(origin, error);
    if (!doc->IsObject()) return read.Fail(*doc, "a sound description is an object"), std::nullopt;
    SynthDescription sound;
    const DataValue* layers = nullptr;
    for (const auto& [key, m] : doc->members) {
        bool ok = true;
        double d = 0;
        if (key == "sampleRate") {
            // The range is checked first, then wholeness, so 22050.5 is refused rather than cut to
            // 22050.
            ok = read.Number(m, 8000, 96000, d) &&
                 (m.number == std::floor(m.number) || read.Fail(m, "expected a whole number of Hz"));
            sound.sampleRate = static_cast<int>(d);
        } else if (key == "tempo") {
            ok = read.Float(m, 1, 1000, sound.tempo);
        } else if (key == "loop") {
            if (!m.IsBool()) return read.Fail(m, "expected true or false"), std::nullopt;
            sound.loop = m.boolean;
        } else if (key == "length") {
            ok = read.Number(m, 0, 10000, sound.length);
        } else if (key == "peak") {
            // The upper limit keeps a requested peak from lifting a clip above the ceiling that
            // Render otherwise holds it to.
            ok = read.Float(m, 0, Synth::kCeiling, sound.peak);
        } else if (key == "layers") {
            if (!m.IsArray() || m.items.empty())
                return read.Fail(m, "expected an array of layers"), std::nullopt;
            layers = &m;
        } else {
            return read.Fail(m, "unknown field '" + key + "'"), std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    if (!layers) return read.Fail(*doc, "a sound description needs \"layers\""), std::nullopt;
    for (const DataValue& v : layers->items) {
        SynthLayer layer;
        if (!read.Layer(v, layer)) return std::nullopt;
        // The "x" marks can only be filled in once the layer is complete, because "frequency" may
        // stand after "notes". Pitches from NoteFrequency are positive, so a negative value can
        // only be the mark.
        for (SynthNote& n : layer.notes)
            for (double& f : n.frequencies)
                if (f < 0) f = layer.frequency;
        sound.layers.push_back(std::move(layer));
    }
    if (sound.loop && sound.length <= 0)
        return read.Fail(*doc, "a loop needs its \"length\" in beats"), std::nullopt;
    const double beat = 60.0 / sound.tempo;
    double seconds = sound.length * beat;
    // A given length decides alone; without one, the layer that ends last does. Rests alone from
    // beat 0 with no length give 0 s and are refused below.
    for (const SynthLayer& l : sound.layers)
        seconds = std::max(seconds, sound.length > 0 ? 0 : LayerEnd(l, beat));
    if (!(seconds > 0) || seconds > kMaxSeconds)
        return read.Fail(*doc, "the sound lasts " + std::to_string(seconds) + " s; it must lie in (0, 120]"),
               std::nullopt;
    return sound;
}

std::shared_ptr<AudioClip> Synth::Render(const SynthDescription& sound, std::string name) {
    const double beat = 60.0 / sound.tempo;
    const int rate = sound.sampleRate;
    double seconds = sound.length * beat;
    double tail = 0;
    for (const SynthLayer& l : sound.layers) tail = std::max(tail, LayerEnd(l, beat));
    if (sound.length <= 0) seconds = tail;
    // At least one frame, so the modulo in the loop fold never divides by zero.
    const auto frames = static_cast<size_t>(std::max(1L, std::lround(seconds * rate)));
    // Rendered past the end when the last notes ring on; a loop folds that tail onto its start.
    std::vector<double> mix(std::max(frames, static_cast<size_t>(std::ceil(tail * rate)) + 1), 0.0);
    for (const SynthLayer& layer : sound.layers) RenderLayer(layer, beat, rate, mix);
    // The modulo lets a tail longer than the loop wrap more than once: with 1000 frames, sample
    // 2100 is added to sample 100. Without a loop, the resize below cuts off whatever lies past
    // the length.
    if (sound.loop)
        for (size_t i = frames; i < mix.size(); ++i) mix[i % frames] += mix[i];
    mix.resize(frames);
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    double gain = 1;
    // A requested peak scales the clip up or down; without one it is only ever scaled down. A mix
    // peaking at 1.782502 gets gain 0.5. A silent mix keeps gain 1, which avoids dividing by zero.
    if (sound.peak > 0 && peak > 0)
        gain = sound.peak / peak;
    else if (peak > kCeiling)
        gain = kCeiling / peak;
    auto clip = AudioClip::Create(std::move(name), static_cast<int>(frames), 1, rate);
    if (!clip) return nullptr;
    std::vector<float> data(frames);
    for (size_t i = 0; i < frames; ++i) data[i] = static_cast<float>(mix[i] * gain);
    clip->SetData(data, 0);
    return clip;
}

std::shared_ptr<AudioClip> Synth::FromSynthText(std::string name, const std::string& text,
                                                std::string& error) {
    // The name doubles as the origin in error messages, so it may be moved into Render only after
    // parsing. On failure, Parse has already filled in the error.
    auto sound = SynthDescription::Parse(text, name, error);
    if (!sound) return nullptr;
    auto clip = Render(*sound, std::move(name));
    if (!clip) error = "cannot render";
    return clip;
}

}  // namespace engine
