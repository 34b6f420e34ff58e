// The event tracker's costs: recording events, saving and loading the queue file, and building and
// signing one batch. No network: the tracker points at a closed port and never gets to send.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "orbkit/services/OrbSecurity.h"
#include "orbkit/services/OrbTracker.h"
#include "orbkit/services/TrackQueueFile.h"

namespace {

struct TrackerWorld {
    std::string dir;
    std::unique_ptr<engine::Engine> engine;
    engine::Ref<OrbKit::OrbTracker> tracker;

    TrackerWorld() {
        char pattern[] = "/tmp/tracker-bench-XXXXXX";
        dir = mkdtemp(pattern);
        engine::EngineConfig config;
        config.assetsDir = CROSSROADS_ASSET_DIR;
        config.dataDir = dir;
        config.consoleLog = false;
        engine = std::make_unique<engine::Engine>(config);
        engine->deployment().Set("tracker.base_url", "http://127.0.0.1:1/track.do");
        engine->deployment().Set("tracker.sign_key", "bench-key");
        tracker = engine::GameObject::Create("Tracker")->AddComponent<OrbKit::OrbTracker>();
        tracker->SetClock([] { return 1700000000.0; });
    }
    ~TrackerWorld() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Fill(int count, int versions = 1) {
        for (int i = 0; i < count; ++i) {
            tracker->UpdateConfVersion(i % versions);
            tracker->Track("level_win", i % 30, {"coins", std::to_string(i), std::nullopt, "", "skin_3"});
        }
    }
};

void BM_Track100k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TrackerWorld>();
        state.ResumeTiming();
        world->Fill(100'000);
        benchmark::DoNotOptimize(world->tracker->queue().size());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_Track100k)->Unit(benchmark::kMillisecond);

// The whole save: encoding, a temporary file, fsync, rename.
void BM_SaveQueue10k(benchmark::State& state) {
    TrackerWorld world;
    world.Fill(10'000);
    for (auto _ : state) world.tracker->SaveQueue();
    state.SetItemsProcessed(state.iterations() * 10'000);
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(world.tracker->cachePath()));
}
BENCHMARK(BM_SaveQueue10k)->Unit(benchmark::kMillisecond);

// Encoding alone, without the disk.
void BM_EncodeQueue10k(benchmark::State& state) {
    TrackerWorld world;
    world.Fill(10'000);
    std::vector<OrbKit::TrackItem> items;
    for (const auto& item : world.tracker->queue()) items.push_back(*item);
    for (auto _ : state) benchmark::DoNotOptimize(OrbKit::TrackQueueFile::Encode(items));
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_EncodeQueue10k)->Unit(benchmark::kMillisecond);

void BM_LoadQueue10k(benchmark::State& state) {
    TrackerWorld world;
    world.Fill(10'000);
    world.tracker->SaveQueue();
    const std::string path = world.tracker->cachePath();
    for (auto _ : state) benchmark::DoNotOptimize(OrbKit::TrackQueueFile::Read(path));
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_LoadQueue10k)->Unit(benchmark::kMillisecond);

// One send's work before the network: the batch of 20 (the first of two interleaved versions, so the
// scan passes over the others), its message text and its signature.
void BM_BatchAndSign(benchmark::State& state) {
    TrackerWorld world;
    world.Fill(static_cast<int>(state.range(0)), 2);
    world.tracker->TrackId();
    for (auto _ : state) {
        auto batch = world.tracker->NextBatch();
        std::string text = world.tracker->BuildTrackMessage(batch);
        benchmark::DoNotOptimize(OrbKit::OrbSecurity::Md5Sum(text + world.tracker->signKey));
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_BatchAndSign)->Arg(20)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
