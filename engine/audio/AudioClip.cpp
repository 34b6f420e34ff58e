/*
 * Builds sound clips from a tone description, from WAV bytes or from tone text, and reads, writes
 * and interpolates their samples. Each maker goes through Create, which checks the size and
 * allocates silence that the maker then overwrites in place. Tone text only fills a ToneSpec and
 * hands it to Generate, so both routes sound alike. Samples are floats interleaved by frame, so a
 * frame offset is multiplied by the channel count before it indexes the data. A maker that fails
 * returns a null pointer, with the reason in the log or in the error string.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/data/DataParser.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Builds the value byte by byte, lowest first, so it reads the same on any host and at any
// alignment. The top byte is widened to unsigned first, because shifting a byte of 0x80 or more by
// 24 would not fit a signed int. Callers must have checked that four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// WAVE_FORMAT_PCM, WAVE_FORMAT_IEEE_FLOAT and WAVE_FORMAT_EXTENSIBLE (whose sub-format's first two bytes
// carry one of the other two).
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Expects a bit depth that FromWav has already accepted; the default branch therefore means 32-bit
// integers. Integer samples are divided by half their range, so the lowest value gives exactly -1
// and the highest stays just below 1.
float DecodeSample(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        uint32_t u = ReadU32(p);
        std::memcpy(&f, &u, sizeof f);
        // Clamping does not remove a NaN, which would spread through everything it is later mixed
        // with, so non-finite samples become silence.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign bit: FF FF FF becomes 0xFFFFFF00 and then -1, not 16777215.
            int32_t v =
                static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<int32_t>(ReadU32(p))) / 2147483648.0f;
    }
}

// Phase counts whole cycles, not radians, and only its fraction matters. The triangle runs from -1
// at 0 through 0 at 0.25 to 1 at 0.5 and back. Noise ignores the phase and instead advances the
// caller's state by one step per call.
double Wave(Waveform w, double phase, uint32_t& noise) {
    double frac = phase - std::floor(phase);
    switch (w) {
        case Waveform::Sine:
            return std::sin(kTwoPi * frac);
        case Waveform::Square:
            return frac < 0.5 ? 1.0 : -1.0;
        case Waveform::Triangle:
            return frac < 0.5 ? 4.0 * frac - 1.0 : 3.0 - 4.0 * frac;
        case Waveform::Sawtooth:
            return 2.0 * frac - 1.0;
        case Waveform::Noise:
            return NoiseSample(noise);
    }
    return 0;
}

}  // namespace

bool ParseWaveform(const std::string& text, Waveform& out) {
    static const std::pair<const char*, Waveform> names[] = {
        {"sine", Waveform::Sine},    {"square", Waveform::Square},     {"triangle", Waveform::Triangle},
        {"saw", Waveform::Sawtooth}, {"sawtooth", Waveform::Sawtooth}, {"noise", Waveform::Noise}};
    // The match is exact and case-sensitive, and out keeps its old value when no name fits.
    for (const auto& [name, wave] : names)
        if (text == name) return out = wave, true;
    return false;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    // The product is taken in 64 bits so that it cannot overflow before the comparison. The limit
    // counts samples over all channels: 57,600,000 allows 28,800,000 stereo frames.
    if (lengthSamples <= 0 || channels <= 0 || channels > 8 || frequency <= 0 ||
        static_cast<int64_t>(lengthSamples) * channels > kMaxSamples) {
        Log::Error("AudioClip.Create: bad size for '" + name + "' (" + std::to_string(lengthSamples) +
                   " samples, " + std::to_string(channels) + " channels, " + std::to_string(frequency) +
                   " Hz)");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Generate(const ToneSpec& tone) {
    // Written as a negated test so that a NaN length is refused too. The 1e8 bound keeps the
    // rounded frame count within an int; Create then applies the tighter clip limit.
    if (!(tone.seconds > 0) || tone.sampleRate <= 0 ||
        tone.seconds * static_cast<float>(tone.sampleRate) > 1e8f) {
        Log::Error("AudioClip.Generate: bad length for '" + tone.name + "'");
        return nullptr;
    }
    // A tone shorter than half a frame would round to zero frames, which Create refuses, so it
    // gets one.
    int frames =
        std::max(1, static_cast<int>(std::lround(tone.seconds * static_cast<float>(tone.sampleRate))));
    auto clip = Create(tone.name, frames, 1, tone.sampleRate);
    if (!clip) return nullptr;
    const double rate = tone.sampleRate;
    const double f0 = tone.frequency;
    const double f1 = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
    // Attack and release are held in frames from here on: 0.005 s at 44100 Hz is about 220.5.
    // Negative times count as none.
    const double attack = std::max(0.0f, tone.attack) * rate;
    const double release = std::max(0.0f, tone.release) * rate;
    // The noise generator never leaves a state of zero, so a seed of 0 is replaced by 1.
    uint32_t noise = tone.seed ? tone.seed : 1;
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        // Runs from 0 on the first frame to 1 on the last, so the glide ends on f1; a single frame
        // would divide by zero.
        double t = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
        double envelope = 1.0;
        if (attack > 0 && i < attack) envelope = i / attack;
        // Counts back from the last frame, which gets 0. Taking the smaller ramp lets attack and
        // release overlap in a short tone without a jump.
        if (release > 0 && frames - 1 - i < release)
            envelope = std::min(envelope, (frames - 1 - i) / release);
        clip->data_[static_cast<size_t>(i)] =
            static_cast<float>(Wave(tone.wave, phase, noise) * envelope * tone.volume);
        // Adding up the phase frame by frame keeps the wave continuous while the frequency glides.
        // At a steady 441 Hz and 44100 Hz each frame adds 0.01 of a cycle.
        phase += (f0 + (f1 - f0) * t) / rate;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float seconds, float volume) {
    ToneSpec tone;
    tone.name = std::move(name);
    tone.frequency = frequency;
    tone.seconds = seconds;
    tone.volume = volume;
    return Generate(tone);
}

// Walks the chunks until it meets the sample data, then checks the format as a whole before it
// allocates anything. The format chunk must come before the data chunk, since the walk stops
// there; other chunks are skipped.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string& error) {
    const uint8_t* p = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    // The condition guarantees a full eight-byte chunk header, so the subtraction for the bytes
    // left cannot wrap below zero.
    for (size_t at = 12; at + 8 <= n;) {
        const uint8_t* chunk = p + at;
        size_t size = ReadU32(chunk + 4);
        size_t available = n - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) {
                error = "bad fmt chunk";
                return nullptr;
            }
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            blockAlign = ReadU16(chunk + 20);
            bits = ReadU16(chunk + 22);
            if (format == kFormatExtensible) {
                // The sub-format lies 24 bytes into the chunk body, which is chunk + 32 with the
                // header, so the longer 40-byte body is required before it is read.
                if (size < 40) {
                    error = "bad extensible fmt chunk";
                    return nullptr;
                }
                format = ReadU16(chunk + 32);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Writers that stream leave the size open (0 or 0xFFFFFFFF): take what the file holds.
            samples = chunk + 8;
            sampleBytes = std::min(size, available);
            if (size == 0) sampleBytes = available;
            // A cut-off download or copy: what is there still plays, and the file is named.
            if (size > available && size != 0xFFFFFFFFu)
                Log::Warning("AudioClip: '" + name + "' is truncated (" + std::to_string(available) + " of " +
                             std::to_string(size) + " sample bytes)");
            break;
        }
        // A chunk that claims more than the file holds ends the walk, and the checks below judge
        // what was found so far. It also keeps the position from passing the end by more than a
        // padding byte.
        if (size > available) break;
        at += 8 + size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return nullptr;
    }
    if (format != kFormatPcm && format != kFormatFloat) {
        error = "unsupported sample format " + std::to_string(format);
        return nullptr;
    }
    bool isFloat = format == kFormatFloat;
    // The block size must match tightly packed samples, 4 bytes for 16-bit stereo, because
    // decoding steps by bits / 8. Passing this check also makes blockAlign non-zero for the
    // division below.
    if (channels == 0 || channels > 8 || rate == 0 || rate > 384000 ||
        !(isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
        blockAlign != channels * (bits / 8)) {
        error = "unsupported format (" + std::to_string(channels) + " channels, " + std::to_string(rate) +
                " Hz, " + std::to_string(bits) + " bits)";
        return nullptr;
    }
    if (!samples) {
        error = "no data chunk";
        return nullptr;
    }
    // Integer division drops a partial last frame: 4099 bytes of 4-byte frames give 1024 frames
    // and leave 3 bytes unused.
    size_t frames = sampleBytes / blockAlign;
    if (frames == 0) {
        error = "no samples";
        return nullptr;
    }
    // Tested before the frame count is narrowed to int for Create.
    if (static_cast<int64_t>(frames) * channels > kMaxSamples) {
        error = "too long";
        return nullptr;
    }
    auto clip = Create(std::move(name), static_cast<int>(frames), channels, static_cast<int>(rate));
    if (!clip) {
        error = "bad size";
        return nullptr;
    }
    const int bytesPerSample = bits / 8;
    for (size_t i = 0; i < frames * channels; ++i)
        clip->data_[i] = DecodeSample(samples + i * bytesPerSample, bits, isFloat);
    return clip;
}

// Parses the text, copies each known field over the ToneSpec defaults and generates the clip. An
// unknown key is an error, so a misspelt field is reported with its line and column instead of
// being ignored.
std::shared_ptr<AudioClip> AudioClip::FromToneText(std::string name, const std::string& text,
                                                   std::string& error) {
    auto doc = DataParser::Parse(text, name, error);
    if (!doc) return nullptr;
    if (!doc->IsObject()) {
        error = name + ": a tone file is an object of tone fields";
        return nullptr;
    }
    ToneSpec tone;
    tone.name = name;
    auto where = [&](const DataValue& v) {
        return name + ":" + std::to_string(v.line) + ":" + std::to_string(v.column) + ": ";
    };
    for (const auto& [key, v] : doc->members) {
        // Picks the member that a numeric key writes to; a null pointer sends the key on to the
        // branches below.
        float* number = key == "frequency"      ? &tone.frequency
                        : key == "endFrequency" ? &tone.endFrequency
                        : key == "seconds"      ? &tone.seconds
                        : key == "volume"       ? &tone.volume
                        : key == "attack"       ? &tone.attack
                        : key == "release"      ? &tone.release
                                                : nullptr;
        if (number) {
            if (!v.IsNumber()) return error = where(v) + "expected a number", nullptr;
            *number = static_cast<float>(v.number);
        } else if (key == "sampleRate" || key == "seed") {
            // Sample rates may reach 384000 and seeds 3,840,000,000, which still fits 32 unsigned
            // bits. The comparison with floor refuses fractions such as 1.5.
            if (!v.IsNumber() || v.number < 1 || v.number > 384000 * (key == "seed" ? 10000.0 : 1.0) ||
                v.number != std::floor(v.number))
                return error = where(v) + "expected a positive integer", nullptr;
            if (key == "sampleRate")
                tone.sampleRate = static_cast<int>(v.number);
            else
                tone.seed = static_cast<uint32_t>(v.number);
        } else if (key == "wave") {
            if (!v.IsString() || !ParseWaveform(v.text, tone.wave))
                return error = where(v) + "expected one of sine, square, triangle, saw, noise", nullptr;
        } else {
            return error = where(v) + "unknown tone field '" + key + "'", nullptr;
        }
    }
    // Generate still applies the clip limit: 600 s fits exactly at 96000 Hz, and a higher rate at
    // that length fails there.
    if (!(tone.seconds > 0) || tone.seconds > 600)
        return error = name + ": seconds must lie in (0, 600]", nullptr;
    auto clip = Generate(tone);
    if (!clip) error = name + ": cannot generate";
    return clip;
}

// Writes a fixed 44-byte header and then two bytes per sample. The buffer has its final size from
// the start, and both helpers move the shared position, so the order of the calls is the file
// layout.
std::vector<uint8_t> AudioClip::ToWav() const {
    const uint32_t dataBytes = static_cast<uint32_t>(data_.size() * 2);
    std::vector<uint8_t> out(44 + dataBytes);
    size_t at = 0;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        std::memcpy(out.data() + at, t, 4);
        at += 4;
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(kFormatPcm, 2);
    put(static_cast<uint32_t>(channels_), 2);
    put(static_cast<uint32_t>(frequency_), 4);
    // Bytes per second, followed by bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    put(static_cast<uint32_t>(frequency_ * channels_ * 2), 4);
    put(static_cast<uint32_t>(channels_ * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // Scaling by 32767 keeps +1 inside 16 bits. FromWav divides by 32768, so a full-scale sample
    // comes back as about 0.99997.
    for (float s : data_)
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))),
            2);
    return out;
}

// The offset counts frames but the span counts single samples: offset 10 in a stereo clip starts
// at element 20. Comparing with the room left, not with a sum, avoids wrap-around, and a refused
// call changes nothing.
bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    if (offsetSamples < 0 || start > data_.size() || data.size() > data_.size() - start) return false;
    std::copy(data.begin(), data.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

// The span's size decides how many samples are read; a range that does not fit leaves it
// untouched.
bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    if (offsetSamples < 0 || start > data_.size() || data.size() > data_.size() - start) return false;
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), data.size(), data.begin());
    return true;
}

float AudioClip::SampleAt(double frame, int channel, bool looped) const {
    if (frame < 0 || channel < 0 || channel >= channels_) return 0;
    auto i = static_cast<int64_t>(frame);
    // This holds for looped clips too: the caller wraps the position, as the mixer does, before
    // asking.
    if (i >= samples_) return 0;
    float a = data_[static_cast<size_t>(i * channels_ + channel)];
    // A looping clip's last frame leads into its first one; a one-shot fades into silence.
    float b = i + 1 < samples_ ? data_[static_cast<size_t>((i + 1) * channels_ + channel)]
              : looped         ? data_[static_cast<size_t>(channel)]
                               : 0.0f;
    // Weights the two neighbours: at frame 2.25, with 0.4 and 0.8 on either side, the result is
    // 0.5.
    float f = static_cast<float>(frame - static_cast<double>(i));
    return a + (b - a) * f;
}

}  // namespace engine
