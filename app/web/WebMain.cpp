// crossroads in the browser: the page passes its query as options (index.html?scene=scenes/Gallery becomes
// --scene scenes/Gallery); the game then runs on the page's animation frames until the page goes.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/crossroads/Modules.h"
#include "app/web/WebFrontend.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoplayRun.h"
#include "sdk/ads/AdMediation.h"

namespace {

const char* kUsage =
    "Crossroads in the browser. Options come from the page's address: index.html?scene=NAME&lang=fr\n"
    "  scene=NAME|INDEX  the scene to start with: a build-list name or index, or a path such as\n"
    "                    scenes/Gallery (default: build index 0, the start-up scene)\n"
    "  lang=CODE         the system language to use (fr, de_DE, ...; default: the browser's)\n"
    "  step=manual       frames run only when the page asks (crossroads.step(n)), 1/60 s each\n"
    "  renderer=software draw with the software renderer instead of WebGL 2\n"
    "  size=WxH          the frame's size in pixels, whatever the window's shape (default: the canvas'\n"
    "                    size in the device's own pixels)\n"
    "  demo=1            also load the demo scenes (scenes/Gallery, ...) when the site has them\n"
    "  autoplay=N        a bot plays N levels through the screen's buttons (one console line per level)\n"
    "  help              show this text in the console\n";

// The folders the page prepares before main: the packed assets and the IndexedDB-backed data folder.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/data";

// Where the page's settings (crossroads-config.json, made into the settings format by the page) are put
// for the engine to read over its defaults.
constexpr const char* kPageConfigFile = "/tmp/crossroads-page.toml";

// The engine's log levels as the console's: info lines are not warnings, errors are errors.
EM_JS(void, web_log, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level == 0)
        console.info(line);
    else if (level == 1)
        console.warn(line);
    else
        console.error(line);
});

EM_JS(char*, web_page_config, (), {
    var text = Module.crossroadsConfigText ? Module.crossroadsConfigText() : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

void SendLogToConsole() {
    engine::Log::messageReceived.Add(
        [](const std::string& message, const std::string&, engine::LogType type) {
            const int level = type == engine::LogType::Log ? 0 : type == engine::LogType::Warning ? 1 : 2;
            const std::string line = type == engine::LogType::Log
                                         ? message
                                         : "[" + std::string(engine::LogTypeName(type)) + "] " + message;
            web_log(level, line.c_str());
        });
}

bool ParseSize(const std::string& text, int& width, int& height) {
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != 'x') return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > 4096 || h > 4096) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The page shows why the game did not start (in place of "Loading..."); the console has the options.
EM_JS(void, web_show_failure, (const char* text), { Module.crossroadsFail(UTF8ToString(text)); });

// Gives back 2 so that main can write return Fail(...) and end with that exit code. The page gets
// the message alone; stderr gets the usage text as well.
int Fail(const std::string& message) {
    std::fprintf(stderr, "crossroads: %s\n%s", message.c_str(), kUsage);
    web_show_failure(("Crossroads cannot start: " + message).c_str());
    return 2;
}

}  // namespace

// For the page and its test: whether an advertisement covers the game.
extern "C" EMSCRIPTEN_KEEPALIVE int crossroads_ad_showing() {
    return sdk::ads::AdMediation::IsShowing() ? 1 : 0;
}

// For the page's test of the layout: the height in frame pixels of the lowest button the player can press
// on screen now (0 when there is none).
extern "C" EMSCRIPTEN_KEEPALIVE double crossroads_smallest_button() {
    double smallest = 0;
    for (auto& button : engine::FindObjectsOfType<engine::Button>()) {
        if (!button->isActiveAndEnabled() || !button->interactable()) continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
        if (!rect) continue;
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        const double height = corners[1].y - corners[0].y;
        const bool onScreen = corners[2].x > 0 && corners[0].x < engine::Screen::width() &&
                              corners[1].y > 0 && corners[0].y < engine::Screen::height();
        if (height > 0 && onScreen && (smallest == 0 || height < smallest)) smallest = height;
    }
    return smallest;
}

int main(int argc, char** argv) {
    SendLogToConsole();
    std::string scene;
    frontend::WebOptions options;
    options.dataDir = kDataDir;
    int width = 0, height = 0;
    long autoplayLevels = 0;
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
        } else if (arg == "--size") {
            if (!value(v) || !ParseSize(v, width, height))
                return Fail("size takes WIDTHxHEIGHT, such as 540x960");
            options.fixedSize = true;
        } else if (arg == "--autoplay") {
            char* end = nullptr;
            if (!value(v) || (autoplayLevels = std::strtol(v.c_str(), &end, 10)) < 1 || *end)
                return Fail("autoplay needs a number of levels (1 or more)");
        } else if (arg == "--demo") {
            value(v);  // the page loads the demo package; nothing to do here
        } else {
            return Fail("unknown option " + arg);
        }
    }

    engine::EngineConfig config;
    config.assetsDir = kAssetsDir;
    config.dataDir = kDataDir;
    config.consoleLog = false;  // SendLogToConsole writes every line, by its level
    {
        char* text = web_page_config();
        std::ofstream(kPageConfigFile, std::ios::trunc) << text;
        std::free(text);
        config.userConfigFile = kPageConfigFile;
    }
    auto engine = std::make_unique<engine::Engine>(config);
    // The frame is the canvas' backing store (the page sizes it: the device's own pixels, or size=WxH), and
    // the game's screen follows it from the first frame on; until then, the size asked for or the default.
    if (!options.fixedSize) width = engine::Screen::kDefaultWidth, height = engine::Screen::kDefaultHeight;
    engine::Screen::SetResolution(width, height);
    crossroads::RegisterAllTypes();
    // The player closes advertisements (their close button after the countdown), as in the window.
    sdk::ads::AdMediation::SetWatchedByPlayer(true);

    char* end = nullptr;
    const long index = std::strtol(scene.c_str(), &end, 10);
    bool loading = scene.empty()           ? engine::SceneManager::LoadScene(0)
                   : (end && *end == '\0') ? engine::SceneManager::LoadScene(static_cast<int>(index))
                                           : engine::SceneManager::LoadScene(scene);
    if (!loading) return Fail("cannot load scene '" + (scene.empty() ? std::string("0") : scene) + "'");
    // The bot lives as long as the page (it quits the game when its levels are won).
    if (autoplayLevels > 0) {
        auto* bot = new autoplay::AutoplayRun(static_cast<int>(autoplayLevels), 1);
        options.onQuit = [bot] { bot->Finish(); };  // its summary line
    }
    frontend::RunInBrowser(std::move(engine), options);
    return 0;
}
