#include "app/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

// The page's output (crossroads-page.js): how many frames it misses (0 while it cannot play), its sample
// rate, and the mixed frames handed over. Each crossing into JavaScript costs a phone more than the check
// it makes, so a frame makes at most one question and one hand-over, most frames none.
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
// Seconds of frames until the next question. The output drains no faster than its rate, so a page that
// misses some frames misses a whole chunk no sooner than the rest of the chunk takes to play: asking on
// every frame in between would cross into JavaScript twice as often as samples go.
float g_untilAsk = 0;
// A question up to this early is asked now (frame times jitter around the chunk's length).
constexpr float kAskEarly = 0.004f;

void Pump() {
    g_untilAsk -= engine::Time::unscaledDeltaTime();
    if (g_untilAsk > kAskEarly) return;
    g_untilAsk = 1.0f / kMinChunkPerSecond;  // also while the output cannot play (no rate yet)
    const int frames = web_audio_wanted();
    if (frames <= 0) return;
    if (g_rate <= 0) g_rate = web_audio_rate();
    if (g_rate <= 0) return;
    const int chunk = g_rate / kMinChunkPerSecond;
    if (frames < chunk) {
        g_untilAsk = static_cast<float>(chunk - frames) / static_cast<float>(g_rate);
        return;
    }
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
