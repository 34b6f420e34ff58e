// Tracks and saves in a loop until it is killed: the crash test starts it, kills it at some point of a
// save, and checks the queue file it leaves behind.
//
//   tracker_crash_child DATA_DIR ASSETS_DIR
// Prints "loaded N" once (the events the queue file gave back), then "saved N" after every save (the
// events the file now holds). Event k is named "e<k>", so the events of a file are e0, e1, ... in order.
#include <cstdio>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "orbkit/services/OrbTracker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tracker_crash_child DATA_DIR ASSETS_DIR\n");
        return 1;
    }
    engine::EngineConfig config;
    config.dataDir = argv[1];
    config.assetsDir = argv[2];
    config.consoleLog = false;
    engine::Engine engine(config);
    // Nothing listens on port 1: every send fails, so no event leaves the queue.
    engine.deployment().Set("tracker.base_url", "http://127.0.0.1:1/track.do");
    engine.deployment().Set("tracker.timeout", "1");

    double wallClock = 1700000000;
    auto holder = engine::GameObject::Create("Tracker");
    auto tracker = holder->AddComponent<OrbKit::OrbTracker>();
    tracker->SetClock([&] { return wallClock; });
    const size_t loaded = tracker->queue().size();
    std::printf("loaded %zu\n", loaded);
    std::fflush(stdout);

    constexpr int kEventsPerFrame = 20;
    size_t next = loaded;
    while (true) {
        for (int i = 0; i < kEventsPerFrame; ++i) tracker->Track("e" + std::to_string(next++), 0, {"x", "y"});
        wallClock += 11;  // past the save interval: every frame saves
        engine.Step(1.0f / 60);
        std::printf("saved %zu\n", tracker->queue().size());
        std::fflush(stdout);
    }
}
