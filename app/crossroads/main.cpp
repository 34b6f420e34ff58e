// crossroads: the game's executable. For now the headless runner: loads a scene and steps frames of a
// fixed length.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/crossroads/SampleComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"

namespace {

const char* kUsage =
    "usage: crossroads [options]\n"
    "\n"
    "Runs the game. Without a display it runs headless.\n"
    "\n"
    "options:\n"
    "  --headless            run without a window (the default here)\n"
    "  --frames N            step N frames, then quit (default 600)\n"
    "  --frame-time S        seconds per frame when headless (default 0.016667)\n"
    "  --scene NAME|INDEX    the scene to start with: a build-list name or index, or a path such as\n"
    "                        scenes/Sample (default: build index 0, the start-up scene)\n"
    "  --data-dir DIR        the persistent data folder (default: $CROSSROADS_DATA_DIR, else\n"
    "                        $XDG_DATA_HOME/crossroads or ~/.local/share/crossroads)\n"
    "  --assets DIR          the assets folder (default: $CROSSROADS_ASSETS, else the built-in one)\n"
    "  --config FILE         deployment settings over assets/config/default.toml\n"
    "  --help                show this text\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "crossroads: %s\n(try --help)\n", message.c_str());
    return 2;
}

bool ParseInt(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    double frameTime = 1.0 / 60.0;
    std::string scene, dataDir, configFile;
    std::string assets = std::getenv("CROSSROADS_ASSETS") ? std::getenv("CROSSROADS_ASSETS") : CROSSROADS_ASSET_DIR;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
        } else if (arg == "--frames") {
            if (!value(v) || !ParseInt(v, frames) || frames < 0) return Fail("--frames needs a count");
        } else if (arg == "--frame-time") {
            char* end = nullptr;
            if (!value(v) || (frameTime = std::strtod(v.c_str(), &end)) <= 0 || *end) return Fail("--frame-time needs seconds");
        } else if (arg == "--scene") {
            if (!value(scene)) return Fail("--scene needs a name or index");
        } else if (arg == "--data-dir") {
            if (!value(dataDir)) return Fail("--data-dir needs a folder");
        } else if (arg == "--assets") {
            if (!value(assets)) return Fail("--assets needs a folder");
        } else if (arg == "--config") {
            if (!value(configFile)) return Fail("--config needs a file");
        } else {
            return Fail("unknown option " + arg);
        }
    }

    engine::EngineConfig config;
    config.assetsDir = assets;
    config.dataDir = engine::Application::ResolveDataDir(dataDir);
    config.userConfigFile = configFile;
    if (config.dataDir.empty()) return Fail("no usable data folder");
    engine::Engine engine(config);
    crossroads::RegisterSampleTypes();

    bool loading = false;
    long index = 0;
    if (scene.empty()) loading = engine::SceneManager::LoadScene(0);
    else if (ParseInt(scene, index)) loading = engine::SceneManager::LoadScene(static_cast<int>(index));
    else loading = engine::SceneManager::LoadScene(scene);
    if (!loading) return Fail("cannot load scene '" + (scene.empty() ? std::string("0") : scene) + "'");

    // The load happens at the end of the first frame.
    for (long f = 0; f < frames && !engine.quitRequested(); ++f) engine.Step(static_cast<float>(frameTime));
    engine::Scene* active = engine.activeScene();
    engine::Log::Info("crossroads: ran " + std::to_string(frames) + " frames; scene '" + active->name() + "'");
    return 0;
}
