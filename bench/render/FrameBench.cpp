// A frame per drawing back-end, at a phone's 1080 x 1920 pixels: the software renderer (rasterising the
// draw list) and the GPU back-end (OpenGL ES 3 on Mesa's llvmpipe under an Xvfb of its own when there is
// no display; glFinish waits for the frame, so the figure is the whole frame's cost on this machine). Scenes:
// a still level (the start-up screen waiting for its tap), the win screen with its overlay (after the
// autoplay bot won level 1) and the developer overlay over it, and 1 000 sprites. Counters: draw calls and
// triangles per frame. BM_StillFrame is what a frame in which nothing changed costs: the step, the scene
// walk into the draw list and its fingerprint; nothing is drawn. BM_CoveredStillFrame is the same with the
// level list open: an opaque full-screen panel over the level, alive behind it (what lies under the panel
// is not walked; ui_walked counts the widgets the UI walk visited, ui_left_out whether it left canvases out).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/DeveloperOverlay.h"
#include "app/crossroads/DrawTargets.h"
#include "app/crossroads/Modules.h"
#include "app/frontend/Gl.h"
#include "app/frontend/HeadlessGpu.h"
#include "app/frontend/Offscreen.h"
#include "app/frontend/SoftwareRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIRenderList.h"
#include "game/InitMgr.h"
#include "game/autoplay/AutoplayRun.h"
#include "sdk/ads/AdMediation.h"

extern char** environ;

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

enum class Scene { StillLevel, WinScreen, Sprites, LevelList };

struct World {
    std::string dataDir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<frontend::Offscreen> frame;

    explicit World(Scene scene) {
        dataDir =
            (std::filesystem::temp_directory_path() / ("crossroads-frame-bench-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(static_cast<int>(scene))))
                .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        EngineConfig config;
        config.assetsDir = CROSSROADS_ASSET_DIR;
        config.dataDir = dataDir;
        config.consoleLog = false;
        engine = std::make_unique<Engine>(config);
        Screen::SetResolution(kWidth, kHeight);
        crossroads::RegisterAllTypes();
        frame = std::make_unique<frontend::Offscreen>(*engine);
        frame->RenderEveryFrame(true);
        frame->ListOnly(true);
        if (scene == Scene::Sprites) {
            MakeSprites();
        } else if (scene == Scene::StillLevel || scene == Scene::LevelList) {
            SceneManager::LoadScene(1);
            for (int i = 0; i < 120; ++i) engine->Step(1.0f / 60);
            if (scene == Scene::LevelList) {
                FindObjectOfType<InitMgr>()->OnShowLevelSelect();
                for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60);
            }
        } else {
            sdk::ads::AdMediation::SetWatchedByPlayer(false);
            autoplay::AutoplayRun bot(1, 1);
            SceneManager::LoadScene(1);
            for (int i = 0; i < 60 * 120 && !bot.finished(); ++i) engine->Step(1.0f / 60);
            DeveloperOverlay::Open()->SetVisible(true);
            engine->Step(1.0f / 60);
        }
    }
    ~World() {
        frame.reset();
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }

    void MakeSprites() {
        auto cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 9.6f;
        const char* shapes[] = {"sprites/world:sun", "sprites/world:star", "sprites/world:leaf",
                                "sprites/world:block"};
        for (int i = 0; i < 1000; ++i) {
            auto g = GameObject::Create("Sprite");
            auto sr = g->AddComponent<SpriteRenderer>();
            sr->sprite = Sprite::Load(shapes[i % 4]);
            sr->SetSortingOrder(i % 7);
            g->transform()->SetPosition({Random::Range(-5.4f, 5.4f), Random::Range(-9.6f, 9.6f), 0});
            g->transform()->SetEulerAngles({0, 0, i % 3 == 0 ? Random::Range(0.0f, 360.0f) : 0.0f});
            const float s = Random::Range(0.3f, 0.8f);
            g->transform()->SetLocalScale({s, s, 1});
        }
        engine->Step(1.0f / 60);
    }
};

// The GPU context for every GPU benchmark (made once; none: those benchmarks say so and skip), closed by
// main before its X server ends.
std::unique_ptr<frontend::HeadlessGpu> gpu;

frontend::HeadlessGpu* Gpu() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        gpu = std::make_unique<frontend::HeadlessGpu>();
        if (!gpu->Open()) gpu.reset();
    }
    return gpu.get();
}

void Report(benchmark::State& state, int drawCalls, int triangles) {
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SoftwareFrame(benchmark::State& state) {
    World world(static_cast<Scene>(state.range(0)));
    frontend::Surface surface;
    const DrawList& list = world.frame->drawList();
    for (auto _ : state) {
        frontend::SoftwareRenderer::Rasterize(list, surface);
        benchmark::DoNotOptimize(surface.pixels.data());
    }
    Report(state, static_cast<int>(list.commands().size()), 0);
}

void BM_GpuFrame(benchmark::State& state) {
    frontend::HeadlessGpu* gpu = Gpu();
    if (!gpu) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    World world(static_cast<Scene>(state.range(0)));
    const DrawList& list = world.frame->drawList();
    if (!gpu->renderer.BindOffscreen(list.width(), list.height())) {
        state.SkipWithError("no framebuffer");
        return;
    }
    gpu->renderer.Draw(list);  // uploads the pages once
    glFinish();
    for (auto _ : state) {
        gpu->renderer.Draw(list);
        glFinish();
    }
    Report(state, gpu->renderer.stats().drawCalls, gpu->renderer.stats().triangles);
}

// A frame of a still screen: step, walk, fingerprint; the fingerprint matches, so nothing is drawn.
void StillFrame(benchmark::State& state, Scene scene) {
    World world(scene);
    uint64_t shown = world.frame->drawList().Fingerprint();
    int changed = 0;
    for (auto _ : state) {
        world.engine->Step(1.0f / 60);
        changed += world.frame->drawList().Fingerprint() != shown;
    }
    state.counters["frames_drawn"] = changed;
    state.counters["commands"] = static_cast<double>(world.frame->drawList().commands().size());
    // Widgets the last UI walk visited (under a full-screen cover only what lies above it).
    state.counters["ui_walked"] = static_cast<double>(UIRenderList::Current().widgetCount());
    state.counters["ui_left_out"] = UIRenderList::Current().leftOutUnderCover();
}
void BM_StillFrame(benchmark::State& state) {
    StillFrame(state, Scene::StillLevel);
}
void BM_CoveredStillFrame(benchmark::State& state) {
    StillFrame(state, Scene::LevelList);
}

// The scene walk of that still frame alone (the draw list and its fingerprint).
void BM_StillFrameWalk(benchmark::State& state) {
    World world(Scene::StillLevel);
    frontend::DrawListBuilder builder;
    DrawList list;
    for (auto _ : state) {
        builder.Build(list, kWidth, kHeight);
        benchmark::DoNotOptimize(list.Fingerprint());
    }
    state.counters["commands"] = static_cast<double>(list.commands().size());
}
BENCHMARK(BM_StillFrameWalk)->Unit(benchmark::kMicrosecond);

// A frame of a level's animation at 1080 x 1920 ("Tap to start" tapped, then an answer every two seconds:
// the level's timelines play): step, walk, fingerprint and, when it changed, the GPU's draw. CPU is this
// thread's.
void BM_AnimatedLevelGpu(benchmark::State& state) {
    frontend::HeadlessGpu* gpu = Gpu();
    if (!gpu) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    World world(Scene::StillLevel);
    const Vector2 tap{kWidth / 2.0f, kHeight * 150.0f / 960.0f};
    Input::Queue(InputEvent::Touch(InputEvent::Kind::TouchBegan, 0, tap));
    world.engine->Step(1.0f / 60);
    Input::Queue(InputEvent::Touch(InputEvent::Kind::TouchEnded, 0, tap));
    for (int i = 0; i < 40; ++i) world.engine->Step(1.0f / 60);  // the level's scene is built
    const DrawList& list = world.frame->drawList();
    gpu->renderer.BindOffscreen(list.width(), list.height());
    uint64_t shown = 0;
    int drawn = 0, frames = 0;
    const Vector2 answer{kWidth / 2.0f, kHeight * 188.0f / 960.0f};  // the upper of the two answers
    for (auto _ : state) {
        if (frames % 120 == 10) Input::Queue(InputEvent::Touch(InputEvent::Kind::TouchBegan, 0, answer));
        if (frames % 120 == 12) Input::Queue(InputEvent::Touch(InputEvent::Kind::TouchEnded, 0, answer));
        world.engine->Step(1.0f / 60);
        ++frames;
        if (const uint64_t f = list.Fingerprint(); f != shown) {
            shown = f;
            ++drawn;
            gpu->renderer.Draw(list);
            glFinish();
        }
    }
    state.counters["drawn_share"] = frames ? static_cast<double>(drawn) / frames : 0;
    Report(state, gpu->renderer.stats().drawCalls, gpu->renderer.stats().triangles);
}
BENCHMARK(BM_AnimatedLevelGpu)->Unit(benchmark::kMillisecond)->Iterations(240);

// A frame of the 1 000 sprites moving (every sprite turns): step, walk and the GPU's draw.
void BM_AnimatedFrameGpu(benchmark::State& state) {
    frontend::HeadlessGpu* gpu = Gpu();
    if (!gpu) {
        state.SkipWithError("no OpenGL ES 3 context");
        return;
    }
    World world(Scene::Sprites);
    const DrawList& list = world.frame->drawList();
    gpu->renderer.BindOffscreen(list.width(), list.height());
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        for (Renderer* r : Renderer::All()) r->transform()->SetEulerAngles({0, 0, angle});
        world.engine->Step(1.0f / 60);
        gpu->renderer.Draw(list);
        glFinish();
    }
    Report(state, gpu->renderer.stats().drawCalls, gpu->renderer.stats().triangles);
}

BENCHMARK(BM_SoftwareFrame)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpuFrame)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoveredStillFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedFrameGpu)->Unit(benchmark::kMillisecond);

// Without a display, an Xvfb of our own for the GL context (ended with the program).
pid_t StartXvfbIfNeeded() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) return 0;
    int fds[2];
    if (pipe(fds) != 0) return 0;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        close(fds[0]), close(fds[1]);
        return 0;
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const pid_t xvfb = StartXvfbIfNeeded();
    benchmark::AddCustomContext("scenes", "0: still level, 1: win screen with its overlay, 2: 1000 sprites");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gpu.reset();
    if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
    return 0;
}
