// What `crossroads --watch` costs a frame while nothing changes: one look at every watched file of the
// game's first level (its scene, its folder and timeline files, the caption tables).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "game/watch/LevelWatcher.h"

namespace {

void BM_WatchPollUnchanged(benchmark::State& state) {
    engine::EngineConfig config;
    config.assetsDir = CROSSROADS_ASSET_DIR;
    config.consoleLog = false;
    engine::Engine engine(config);
    // The watcher follows the active scene by its build index; the level's files are all it reads.
    engine.ReplaceActiveScene("Level01", 1);
    watch::LevelWatcher watcher;
    watcher.Poll();
    if (watcher.level() != "levels/Level01") state.SkipWithError("the watcher did not follow level 1");
    for (auto _ : state) watcher.Poll();
    state.counters["files"] = static_cast<double>(watcher.files().size());
}
BENCHMARK(BM_WatchPollUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
