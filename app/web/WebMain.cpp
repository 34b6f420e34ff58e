// crossroads in the browser: the page passes its query as options (index.html?scene=scenes/Gallery becomes
// --scene scenes/Gallery); the game then runs on the page's animation frames until the page goes.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/crossroads/Modules.h"
#include "app/web/WebFrontend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"

namespace {

const char* kUsage =
    "Crossroads in the browser. Options come from the page's address: index.html?scene=NAME&lang=fr\n"
    "  scene=NAME|INDEX  the scene to start with: a build-list name or index, or a path such as\n"
    "                    scenes/Gallery (default: build index 0, the start-up scene)\n"
    "  lang=CODE         the system language to use (fr, de_DE, ...; default: the browser's)\n"
    "  step=manual       frames run only when the page asks (crossroads.step(n)), 1/60 s each\n"
    "  renderer=software draw with the software renderer instead of WebGL 2\n"
    "  help              show this text in the console\n";

// The folders the page prepares before main: the packed assets and the IndexedDB-backed data folder.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/data";

// The page shows why the game did not start (in place of "Loading..."); the console has the options.
EM_JS(void, web_show_failure, (const char* text), { Module.crossroadsFail(UTF8ToString(text)); });

int Fail(const std::string& message) {
    std::fprintf(stderr, "crossroads: %s\n%s", message.c_str(), kUsage);
    web_show_failure(("Crossroads cannot start: " + message).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene;
    frontend::WebOptions options;
    options.dataDir = kDataDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--scene") {
            if (!value(scene) || scene.empty()) return Fail("scene needs a name or index");
        } else if (arg == "--lang") {
            if (!value(v) || v.empty()) return Fail("lang needs a language code, such as fr or de_DE");
            engine::Application::OverrideSystemLanguage(engine::SystemLanguageFromLocale(v));
        } else if (arg == "--renderer") {
            if (!value(v) || (v != "gpu" && v != "software")) return Fail("renderer takes gpu or software");
            options.software = v == "software";
        } else if (arg == "--step") {
            if (!value(v) || v != "manual") return Fail("step takes the value manual");
            options.manualSteps = true;
        } else {
            return Fail("unknown option " + arg);
        }
    }

    engine::EngineConfig config;
    config.assetsDir = kAssetsDir;
    config.dataDir = kDataDir;
    auto engine = std::make_unique<engine::Engine>(config);
    engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    crossroads::RegisterAllTypes();

    char* end = nullptr;
    const long index = std::strtol(scene.c_str(), &end, 10);
    bool loading = scene.empty()           ? engine::SceneManager::LoadScene(0)
                   : (end && *end == '\0') ? engine::SceneManager::LoadScene(static_cast<int>(index))
                                           : engine::SceneManager::LoadScene(scene);
    if (!loading) return Fail("cannot load scene '" + (scene.empty() ? std::string("0") : scene) + "'");
    frontend::RunInBrowser(std::move(engine), options);
    return 0;
}
