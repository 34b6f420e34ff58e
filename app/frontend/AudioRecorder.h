#pragma once
// Records what the game plays into a 16-bit stereo WAV file, through the silent audio device (the same pace
// as a sound card, one frame's worth of samples per frame). For headless runs and muted windows:
// `crossroads --headless --autoplay 1 --audio-out mix.wav`, then measure it (sox mix.wav -n stat).
//
//   frontend::AudioRecorder rec;
//   if (!rec.Start("mix.wav")) ...      // opens the file and the silent device
//   ... run ...
//   rec.Finish();                        // writes the sizes; false when the file could not be written
#include <cstdint>
#include <cstdio>
#include <string>

namespace frontend {

class AudioRecorder {
public:
    AudioRecorder() = default;
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;
    ~AudioRecorder() { Finish(); }

    bool Start(const std::string& path);
    bool Finish();
    long long frames() const { return frames_; }
    // The loudest sample so far (linear, 0..1).
    float peak() const { return peak_; }

private:
    void Write(const float* samples, int frames);
    std::FILE* file_ = nullptr;
    long long frames_ = 0;
    float peak_ = 0;
    bool failed_ = false;
};

}  // namespace frontend
