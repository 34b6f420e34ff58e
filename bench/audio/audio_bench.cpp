// The game's sound: loading (rendering) the sound set from its descriptions, as the game does at
// start-up (the interface sounds, stings and both music loops) and all of it (with every level's story
// cues), and one frame of mixing many voices through the limiter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"

using namespace engine;

namespace {

EngineConfig Quiet() {
    EngineConfig c;
    c.consoleLog = false;
    c.assetsDir = CROSSROADS_ASSET_DIR;
    return c;
}

// The sounds GameSounds loads when the game starts.
std::vector<std::string> StartupSet() {
    std::vector<std::string> paths;
    for (const char* folder : {"audio/ui", "audio/sting", "audio/music"})
        for (const auto& e :
             std::filesystem::directory_iterator(std::string(CROSSROADS_ASSET_DIR) + "/" + folder))
            paths.push_back(std::string(folder) + "/" + e.path().stem().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}
std::vector<std::string> WholeSet() {
    std::vector<std::string> paths = StartupSet();
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(CROSSROADS_ASSET_DIR) + "/audio/story"))
        paths.push_back("audio/story/" + e.path().stem().string());
    return paths;
}

void Load(benchmark::State& state, const std::vector<std::string>& paths) {
    Engine engine(Quiet());
    RegisterAudioTypes();
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const std::string& p : paths) {
            auto clip = Resources::Load<AudioClip>(p);
            seconds += clip ? clip->length() : 0;
            benchmark::DoNotOptimize(clip);
        }
        state.PauseTiming();
        Resources::UnloadUnusedAssets();  // nothing holds them: the next round loads them again
        state.ResumeTiming();
    }
    state.counters["sounds"] = static_cast<double>(paths.size());
    state.counters["seconds_of_sound"] = seconds;
}

void BM_LoadStartupSounds(benchmark::State& state) {
    Load(state, StartupSet());
}
BENCHMARK(BM_LoadStartupSounds)->Unit(benchmark::kMillisecond);

void BM_LoadWholeSoundSet(benchmark::State& state) {
    Load(state, WholeSet());
}
BENCHMARK(BM_LoadWholeSoundSet)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of output (735 stereo frames) with n voices playing, limited.
void BM_MixFrame(benchmark::State& state) {
    Engine engine(Quiet());
    RegisterAudioTypes();
    auto clip = Resources::Load<AudioClip>("audio/music/level");
    for (int i = 0; i < state.range(0); ++i) {
        auto s = GameObject::Create("S" + std::to_string(i))->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->Play();
    }
    std::vector<float> out(735 * 2);
    for (auto _ : state) {
        AudioMixer::Get().Mix(out.data(), 735, 2, 44100);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
