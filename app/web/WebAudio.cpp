#include "app/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace {

// The page's output: its sample rate (0 while it cannot take samples) and how many frames it misses.
EM_JS(int, web_audio_rate, (), { return Module.crossroadsAudio ? Module.crossroadsAudio.rate() : 0; });
EM_JS(int, web_audio_wanted, (), { return Module.crossroadsAudio ? Module.crossroadsAudio.wanted() : 0; });
EM_JS(void, web_audio_push, (const float* samples, int frames),
      { Module.crossroadsAudio.push(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2)); });

std::vector<float> g_buffer;

// Samples go to the worklet in chunks of at least this much (a message costs far more than its samples):
// about every second frame at 60 fps, while the page keeps 0.1 s queued ahead.
constexpr int kMinChunkPerSecond = 30;

void Pump() {
    const int rate = web_audio_rate();
    if (rate <= 0) return;
    const int frames = web_audio_wanted();
    if (frames <= 0 || frames < rate / kMinChunkPerSecond) return;
    g_buffer.resize(static_cast<size_t>(frames) * frontend::WebAudio::kChannels);
    engine::AudioMixer::Get().Mix(g_buffer.data(), frames, frontend::WebAudio::kChannels, rate);
    web_audio_push(g_buffer.data(), frames);
}

}  // namespace

namespace frontend {

void WebAudio::Open(engine::Engine& engine) {
    engine.AddFrameHook(engine::FramePhase::EndOfFrame, Pump);
}

}  // namespace frontend
