#include "app/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace {

// The page's output (crossroads-page.js): how many frames it misses (0 while it cannot play), its sample
// rate, and the mixed frames handed over. One call on a frame with nothing to mix: each crossing into
// JavaScript costs more on a phone than the check it makes.
EM_JS(int, web_audio_wanted, (), { return Module.crossroadsAudio ? Module.crossroadsAudio.wanted() : 0; });
EM_JS(int, web_audio_rate, (), { return Module.crossroadsAudio ? Module.crossroadsAudio.rate() : 0; });
EM_JS(void, web_audio_push, (const float* samples, int frames),
      { Module.crossroadsAudio.push(samples, frames); });

std::vector<float> g_buffer;
// The output's rate, asked once it first plays: a page's audio context keeps its rate for its life.
int g_rate = 0;

// Samples go to the page in chunks of at least this much (each hand-over has its fixed cost, a message
// where the page shares no memory with its worklet): about every second frame at 60 fps, while the page
// keeps 0.1 s queued ahead.
constexpr int kMinChunkPerSecond = 30;

void Pump() {
    const int frames = web_audio_wanted();
    if (frames <= 0) return;
    if (g_rate <= 0) g_rate = web_audio_rate();
    if (g_rate <= 0 || frames < g_rate / kMinChunkPerSecond) return;
    g_buffer.resize(static_cast<size_t>(frames) * frontend::WebAudio::kChannels);
    engine::AudioMixer::Get().Mix(g_buffer.data(), frames, frontend::WebAudio::kChannels, g_rate);
    web_audio_push(g_buffer.data(), frames);
}

}  // namespace

namespace frontend {

void WebAudio::Open(engine::Engine& engine) {
    engine.AddFrameHook(engine::FramePhase::EndOfFrame, Pump);
}

}  // namespace frontend
