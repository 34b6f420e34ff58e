// crossroads: the game's executable. With a display it opens the game's window; without one (or with
// --headless) it runs headless, stepping frames of a fixed length; --screenshot draws the last frame with
// the software renderer and writes it as a PNG (no display needed).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/crossroads/DrawTargets.h"
#include "app/crossroads/GalleryComponents.h"
#include "app/crossroads/Modules.h"
#include "app/crossroads/SampleComponents.h"
#include "app/frontend/AudioRecorder.h"
#include "app/frontend/Headless.h"
#include "app/frontend/HeadlessGpu.h"
#include "app/frontend/InputRecorder.h"
#include "app/frontend/Offscreen.h"
#include "app/frontend/WindowFrontend.h"
#include "engine/audio/AudioOutput.h"
#include "engine/controls/ControlsTypes.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneManager.h"
#include "engine/files/SafeFile.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/UITypes.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/watch/LevelWatcher.h"
#include "sdk/ads/AdMediation.h"

namespace {

// The defaults and ranges in this text are written by hand. Change them together with the initial
// values and checks in main, for example the 1 to 8192 pixel limits or the frame time of 1/60 s
// shown as 0.016667.
const char* kUsage =
    "usage: crossroads [options]\n"
    "\n"
    "Runs the game: in a window when a display is present, else headless.\n"
    "\n"
    "options:\n"
    "  --window              open the window (fails without a display)\n"
    "  --headless            run without a window\n"
    "  --frames N            step N frames, then quit (default: 600 headless, or a recording's own length;\n"
    "                        until closed in a window)\n"
    "  --frame-time S        seconds per frame when headless, 0.0001 to 10 (default 0.016667)\n"
    "  --screenshot FILE     draw the frame after the last step and write it as a PNG (headless unless\n"
    "                        --window is given)\n"
    "  --width W, --height H the screen's size in pixels (default 540 x 960, a phone held upright)\n"
    "  --renderer gpu|software  what draws: the GPU (OpenGL ES 3; the window's default, software when no\n"
    "                        context can be had) or the software renderer (the default headless; with\n"
    "                        --renderer gpu a headless --screenshot is drawn by the GPU and read back)\n"
    "  --input-script FILE   feed scripted input (see engine/platform/ScriptedInput.h for the format); a\n"
    "                        recording also sets each frame's time step and, headless, the frame count\n"
    "  --record FILE         write the session's input and frame times to FILE in the --input-script\n"
    "                        format (replay: --headless --input-script FILE --data-dir EMPTY_DIR)\n"
    "  --scene NAME|INDEX    the scene to start with: a build-list name or index, or a path such as\n"
    "                        scenes/Gallery (default: build index 0, the start-up scene)\n"
    "  --data-dir DIR        the persistent data folder (default: $CROSSROADS_DATA_DIR, else\n"
    "                        $XDG_DATA_HOME/crossroads or ~/.local/share/crossroads)\n"
    "  --assets DIR          the assets folder (default: $CROSSROADS_ASSETS, else the built-in one)\n"
    "  --config FILE         deployment settings over assets/config/default.toml (must be readable)\n"
    "  --lang CODE           the system language to use (fr, de_DE.UTF-8, ...; default: LC_ALL/LANG)\n"
    "  --autoplay N          a bot plays N levels through the screen's buttons, one line per level, then\n"
    "                        quits (exit 1 on a stuck level or an error line in the log); no frame limit\n"
    "                        unless --frames is given\n"
    "  --autoplay-all        the bot plays every level of the build list once, 1..N in order (visits to\n"
    "                        the shop and the level list on top)\n"
    "  --seed S              the bot's (and the game's) random seed (default 1)\n"
    "  --watch               for designers: when a file of the level being played (its scene, its\n"
    "                        timelines, the caption tables) is saved, restart the level with it, keeping\n"
    "                        progress; data errors show in the window instead of the level\n"
    "  --mute                no sound card in the window (sounds keep their timing, nothing is heard;\n"
    "                        headless runs are always silent)\n"
    "  --audio-out FILE      record what the game plays as a 16-bit stereo WAV file (implies --mute)\n"
    "  --help                show this text\n";

// Reports a bad option or a failed setup step and gives the exit code for it. Code 2 keeps these
// apart from code 1, which main returns when the scene cannot be built or a session's results
// cannot be saved.
int Fail(const std::string& message) {
    std::fprintf(stderr, "crossroads: %s\n(try --help)\n", message.c_str());
    return 2;
}

// Shared by the window and headless paths, so both report a scene that did not build in the same
// way.
int BuildFailed(const std::string& scene) {
    std::fprintf(stderr, "crossroads: scene '%s' could not be built\n", scene.c_str());
    return 1;
}

// Accepts a whole decimal number only: "12" passes, "12x" stops at the x and is refused. Empty
// text needs its own test, because strtol then leaves end on the terminator as if all had been
// read. Values too large for a long are clamped, not refused, and negative ones pass, so callers
// check the range. The output is overwritten even on failure.
bool ParseInt(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

// Auto is settled after parsing, once it is known whether a screenshot was asked for and whether
// there is a display.
enum class Mode { Auto, Window, Headless };

}  // namespace

int main(int argc, char** argv) {
    // Stays -1 when --frames is absent, which differs from an explicit 0; the option itself
    // refuses negative counts.
    long frames = -1;
    long width = engine::Screen::kDefaultWidth, height = engine::Screen::kDefaultHeight;
    double frameTime = 1.0 / 60.0;
    Mode mode = Mode::Auto;
    std::string scene, dataDir, configFile, screenshot, inputScript, recordFile;
    frontend::RendererChoice renderer = frontend::RendererChoice::Gpu;
    // Tells an explicit --renderer gpu from the initial value above: a headless screenshot uses
    // the GPU only when it was asked for.
    bool rendererGiven = false;
    long autoplayLevels = 0, seed = 1;
    bool seedGiven = false, autoplayAll = false, watch = false, mute = false;
    std::string audioOut;
    // The environment variable takes precedence over the built-in folder, and --assets replaces
    // either one during parsing.
    std::string assets =
        std::getenv("CROSSROADS_ASSETS") ? std::getenv("CROSSROADS_ASSETS") : CROSSROADS_ASSET_DIR;

    // Options take effect from left to right, so a repeated one keeps its last value, and --help
    // ends the program as soon as it is reached.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. At the end of the line it returns false and leaves the output
        // alone. The argument is taken whatever it looks like, so the -5 of "--frames -5" reaches
        // that option's range check.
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
            mode = Mode::Headless;
        } else if (arg == "--window") {
            mode = Mode::Window;
        } else if (arg == "--frames") {
            if (!value(v) || !ParseInt(v, frames) || frames < 0) return Fail("--frames needs a count");
        } else if (arg == "--frame-time") {
            // Frames are stepped in float seconds: a time that is not a number, or one that rounds to 0,
            // would hold the game still for ever.
            char* end = nullptr;
            // The order matters: strtod sets end before the comma expression reads *end, which is
            // non-zero for leftovers such as the s of "0.02s". Empty text leaves no leftovers and
            // is tested separately. The range is written as a negated "inside" test because
            // comparisons with NaN are false, so NaN is refused too.
            if (!value(v) || ((frameTime = std::strtod(v.c_str(), &end)), *end) || v.empty() ||
                !(frameTime >= engine::ScriptedInput::kMinFrameTime &&
                  frameTime <= engine::ScriptedInput::kMaxFrameTime))
                return Fail("--frame-time needs seconds from 0.0001 to 10");
        } else if (arg == "--screenshot") {
            if (!value(screenshot) || screenshot.empty()) return Fail("--screenshot needs a file name");
        } else if (arg == "--width") {
            if (!value(v) || !ParseInt(v, width) || width < 1 || width > 8192)
                return Fail("--width needs 1..8192 pixels");
        } else if (arg == "--height") {
            if (!value(v) || !ParseInt(v, height) || height < 1 || height > 8192)
                return Fail("--height needs 1..8192 pixels");
        } else if (arg == "--renderer") {
            if (!value(v) || !frontend::ParseRendererChoice(v, renderer))
                return Fail("--renderer takes gpu or software");
            rendererGiven = true;
        } else if (arg == "--input-script") {
            if (!value(inputScript)) return Fail("--input-script needs a file");
        } else if (arg == "--record") {
            if (!value(recordFile) || recordFile.empty()) return Fail("--record needs a file name");
        } else if (arg == "--scene") {
            if (!value(scene)) return Fail("--scene needs a name or index");
        } else if (arg == "--data-dir") {
            if (!value(dataDir)) return Fail("--data-dir needs a folder");
        } else if (arg == "--assets") {
            if (!value(assets)) return Fail("--assets needs a folder");
        } else if (arg == "--lang") {
            if (!value(v) || v.empty()) return Fail("--lang needs a language code, such as fr or de_DE");
            engine::Application::OverrideSystemLanguage(engine::SystemLanguageFromLocale(v));
        } else if (arg == "--autoplay") {
            if (!value(v) || !ParseInt(v, autoplayLevels) || autoplayLevels < 1)
                return Fail("--autoplay needs a number of levels (1 or more)");
            // Of --autoplay and --autoplay-all, the one given last decides.
            autoplayAll = false;
        } else if (arg == "--autoplay-all") {
            autoplayLevels = autoplay::AutoplayRun::kEveryLevel;
            autoplayAll = true;
        } else if (arg == "--seed") {
            // The upper limit is the largest uint32_t, so the conversion made when the bot is
            // created loses nothing.
            if (!value(v) || !ParseInt(v, seed) || seed < 0 || seed > 4294967295L)
                return Fail("--seed needs a whole number from 0 to 4294967295");
            seedGiven = true;
        } else if (arg == "--watch") {
            watch = true;
        } else if (arg == "--mute") {
            mute = true;
        } else if (arg == "--audio-out") {
            if (!value(audioOut) || audioOut.empty()) return Fail("--audio-out needs a file name");
        } else if (arg == "--config") {
            if (!value(configFile)) return Fail("--config needs a file");
        } else {
            return Fail("unknown option " + arg);
        }
    }
    // An explicit --window or --headless wins. Otherwise a screenshot request means headless even
    // with a display present, so "--screenshot a.png" opens no window, while "--window
    // --screenshot a.png" does.
    bool window =
        mode == Mode::Window || (mode == Mode::Auto && screenshot.empty() && frontend::DisplayAvailable());
    // The flag is tested as well, so that this does not depend on the value of kEveryLevel.
    const bool autoplaying = autoplayLevels > 0 || autoplayAll;
    // Checked after the loop so that --seed may come before --autoplay on the command line.
    if (seedGiven && !autoplaying) return Fail("--seed goes with --autoplay");

    std::string script;
    // The file is read before the engine exists, so a wrong path ends the program early; its
    // contents are parsed further down. A file with no contents leaves script empty and counts as
    // no script at all.
    if (!inputScript.empty()) {
        std::string error;
        std::optional<std::string> text = engine::ScriptedInput::ReadFile(inputScript, error);
        if (!text) return Fail(error);
        script = std::move(*text);
    }
    // Opening a named pipe to write would wait for a reader; a device is no recording.
    if (!recordFile.empty()) {
        if (std::string why = engine::SafeFile::WhyNotReplaceable(recordFile); !why.empty())
            return Fail("cannot write " + recordFile + ": " + why);
    }

    // A settings file named on the command line must be there and readable: running on defaults the
    // operator did not ask for (a test endpoint, no keys) would go unnoticed.
    if (!configFile.empty()) {
        // Used only to test the file and then dropped; the engine gets the path through
        // userConfigFile below.
        engine::Config probe;
        std::string error;
        if (!probe.LoadFile(configFile, false, &error)) return Fail(error);
    }

    engine::EngineConfig config;
    config.assetsDir = assets;
    config.dataDir = engine::Application::ResolveDataDir(dataDir);
    config.userConfigFile = configFile;
    if (config.dataDir.empty()) return Fail("no usable data folder");
    // Objects declared after the engine, such as the bot, the watcher and the recorder, are
    // destroyed before it, since locals go in reverse order. Keep them below this line.
    engine::Engine engine(config);
    engine::Screen::SetResolution(static_cast<int>(width), static_cast<int>(height));
    // Has to come before LoadScene, as scene data refers to component types by their registered
    // names.
    crossroads::RegisterAllTypes();

    std::unique_ptr<engine::ScriptedInput> scripted;
    if (!script.empty()) {
        scripted = std::make_unique<engine::ScriptedInput>();
        std::string error;
        if (!scripted->Parse(script, error)) return Fail(error);
    }

    // Advertisements are closed by a player: in the window, and in a scripted (or replayed) session, so that
    // a recording replays the same closes. Without one they close themselves.
    sdk::ads::AdMediation::SetWatchedByPlayer(window || scripted);

    std::unique_ptr<autoplay::AutoplayRun> bot;
    if (autoplaying) bot = std::make_unique<autoplay::AutoplayRun>(int(autoplayLevels), uint32_t(seed));

    std::unique_ptr<watch::LevelWatcher> watcher;
    if (watch) watcher = std::make_unique<watch::LevelWatcher>();

    // Recorded from the first frame on; written however the session ends.
    std::unique_ptr<frontend::InputRecorder> recorder;
    if (!recordFile.empty()) {
        // Opening the file now, which creates or empties it, reports an unwritable path before the
        // session is played instead of after it. The temporary stream closes again at once, and
        // writeRecording opens the file anew to fill it.
        if (!std::ofstream(recordFile, std::ios::binary)) return Fail("cannot write " + recordFile);
        recorder = std::make_unique<frontend::InputRecorder>();
    }
    // Returns true when nothing is being recorded, so callers can test the result without asking
    // first. The stream is flushed before the check because buffered output may fail only when it
    // reaches the disk.
    auto writeRecording = [&] {
        if (!recorder) return true;
        recorder->Finish();
        std::ofstream out(recordFile, std::ios::binary);
        out << recorder->text();
        if (!out.flush()) {
            std::fprintf(stderr, "crossroads: cannot write %s\n", recordFile.c_str());
            return false;
        }
        return true;
    };

    bool loading = false;
    long index = 0;
    // Without --scene this loads index 0. "3" is taken as a build index and "scenes/Gallery" as a
    // name, so a name made up only of digits cannot be reached as a name.
    if (scene.empty())
        loading = engine::SceneManager::LoadScene(0);
    else if (ParseInt(scene, index))
        loading = engine::SceneManager::LoadScene(static_cast<int>(index));
    else
        loading = engine::SceneManager::LoadScene(scene);
    const std::string sceneName = scene.empty() ? std::string("0") : scene;
    if (!loading) return Fail("cannot load scene '" + sceneName + "'");
    // The scene is built at the end of the first frame. When it cannot be (its data has errors, already
    // logged with file and position), the game stops instead of running an empty scene.
    bool built = false, buildFailed = false;
    // This handler is what sets built; the frame hook below and the check after the headless run
    // both depend on it.
    engine::SceneManager::sceneLoaded.Add([&built](engine::Scene&) { built = true; });
    int framesSeen = 0;
    // On the first frame framesSeen becomes 1 and the hook returns, as the load is still to come.
    // If built is still false when the second frame reaches its input phase, framesSeen is 2, the
    // build is taken as failed and the engine is asked to quit. Testing buildFailed makes the
    // request happen once.
    engine.AddFrameHook(engine::FramePhase::Input, [&] {
        if (built || buildFailed || ++framesSeen < 2) return;
        buildFailed = true;
        engine.RequestQuit();
    });

    // Headless runs (and a muted window) play on the silent device: the same timing as a sound card.
    frontend::AudioRecorder recording;
    if (!audioOut.empty() && !recording.Start(audioOut)) return Fail("cannot write " + audioOut);
    if (!window) engine::AudioOutput::OpenSilent();

    if (window) {
        frontend::WindowOptions options;
        options.mute = mute || !audioOut.empty();
        options.maxFrames = frames;
        options.screenshotPath = screenshot;
        options.renderer = renderer;
        sdk::ads::AdMediation::SetWatchedByPlayer(true);  // in the window the player closes advertisements
        // A failed build is checked before the status, because the hook's quit request can also
        // end the window's run. With status 0 the input and audio recordings are finished first,
        // and the bot's result becomes the exit code only if both succeed. Any other status ends
        // the program under an explicit --window; in Auto mode it continues headless below.
        int status = frontend::RunWindow(engine, options);
        if (buildFailed) return BuildFailed(sceneName);
        if (status == 0) return writeRecording() && recording.Finish() ? (bot ? bot->Finish() : 0) : 1;
        if (mode == Mode::Window) return 1;
        sdk::ads::AdMediation::SetWatchedByPlayer(false);
        engine::Log::Warning("crossroads: no window; running headless");
        // The earlier call was skipped because a window was expected, so the silent device is
        // opened here.
        engine::AudioOutput::OpenSilent();
    }

    // Headless: the load happens at the end of the first frame.
    std::unique_ptr<frontend::Offscreen> shot;
    if (!screenshot.empty()) shot = std::make_unique<frontend::Offscreen>(engine);
    frontend::HeadlessGpu gpu;
    // The GPU is opened only if a screenshot and --renderer gpu were both given. If it cannot be
    // opened, UseGpu is not called and the picture is still made without it.
    if (shot && rendererGiven && renderer == frontend::RendererChoice::Gpu && gpu.Open())
        shot->UseGpu(&gpu.renderer);
    frontend::HeadlessOptions run;
    // The bot plays until its levels are done unless a frame count is given.
    run.frames = frames < 0 && bot ? std::numeric_limits<long>::max() : frames;
    run.frameTime = frameTime;
    // The script and the screenshot target are borrowed: main owns both, and either pointer is
    // null when its option was not used.
    run.script = scripted.get();
    run.shot = shot.get();
    // The result is the number of frames stepped. With --frames 0 it is 0, and a scene that was
    // not built is then no error, since the load had no frame to finish in.
    long ran = frontend::RunHeadless(engine, run);
    // With --frames 1 the load ends the only frame: look once more.
    if (ran > 0 && !built) buildFailed = true;
    if (buildFailed) return BuildFailed(sceneName);
    if (!writeRecording()) return 1;
    if (!recording.Finish()) return Fail("cannot write " + audioOut);
    engine::Scene* active = engine.activeScene();
    engine::Log::Info("crossroads: ran " + std::to_string(ran) + " frames; scene '" + active->name() + "'");
    if (shot) {
        if (!shot->hasFrame()) shot->RenderNow();  // quit early, or --frames 0
        if (!shot->SavePng(screenshot)) return 1;
    }
    // The bot's verdict comes last, after the recordings and the screenshot are written, so a
    // failed autoplay run still leaves those files to look at.
    return bot ? bot->Finish() : 0;
}
