/*
 * Streams the game's audio output to a WAV file while it plays. Start writes a header with zero
 * sizes and opens the silent device, whose callback passes blocks of samples to Write; Finish
 * closes the device and overwrites the header with the real sizes. Write errors gather in failed_
 * and come out in Finish's result.
 */
#include "app/frontend/AudioRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace frontend {

namespace {
// The 44-byte header of a 16-bit PCM WAV file at the output's rate and channels.
std::array<uint8_t, 44> Header(uint32_t dataBytes) {
    const uint32_t rate = engine::AudioOutput::kSampleRate, channels = engine::AudioOutput::kChannels;
    std::array<uint8_t, 44> h{};
    size_t at = 0;
    auto put = [&](uint32_t v, int bytes) {
        // WAV numbers are little-endian, so the low byte goes first: put(0x0102, 2) stores 02,
        // then 01.
        for (int i = 0; i < bytes; ++i) h[at++] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) h[at++] = static_cast<uint8_t>(t[i]);
    };
    tag("RIFF");
    // The RIFF size counts what follows its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    return h;
}
}  // namespace

bool AudioRecorder::Start(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    auto header = Header(0);
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    return engine::AudioOutput::OpenSilent([this](const float* s, int n) { Write(s, n); });
}

void AudioRecorder::Write(const float* samples, int frames) {
    if (!file_) return;
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * engine::AudioOutput::kChannels);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // The peak is read before the clamp, so it also reflects samples beyond full scale.
        peak_ = std::max(peak_, std::abs(samples[i]));
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    failed_ |= std::fwrite(pcm.data(), sizeof(int16_t), pcm.size(), file_) != pcm.size();
    frames_ += frames;
}

bool AudioRecorder::Finish() {
    if (!file_) return !failed_;
    // The device closes first, so that no Write moves the file position while the header is
    // rewritten.
    engine::AudioOutput::Close();
    auto header = Header(static_cast<uint32_t>(frames_ * engine::AudioOutput::kChannels * 2));
    failed_ |= std::fseek(file_, 0, SEEK_SET) != 0;
    failed_ |= std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    return !failed_;
}

}  // namespace frontend
