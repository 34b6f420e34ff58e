// The software renderer and the event system under load: a 540 x 960 frame of a scene with 500 sprites
// (shapes of the world atlas, scaled and rotated) and 200 widgets (sliced buttons, images and labels on a
// scaled canvas), and the hit test through those 200 widgets.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/frontend/Offscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderList.h"
#include "engine/ui/UITypes.h"

using namespace engine;

namespace {

// Times drawing and hit testing on one crowded scene that all four benchmarks share. The scene is
// built by whichever benchmark asks for it first, before its timed loop begins, and stays in a
// static holder until main resets it. Two benchmarks draw, one calling the renderer directly on an
// unchanging scene and one stepping the engine with a renderer attached. The other two hit test,
// once through the event system and once on a list built beforehand, so their difference shows
// what preparing the list costs.
constexpr int kSprites = 500;
constexpr int kWidgets = 200;

struct BusyScene {
    std::unique_ptr<Engine> engine;
    BusyScene() {
        EngineConfig config;
        config.assetsDir = CROSSROADS_ASSET_DIR;
        config.consoleLog = false;
        engine = std::make_unique<Engine>(config);
        RegisterUITypes();
        auto cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 4.8f;
        const char* shapes[] = {"sprites/world:sun", "sprites/world:star", "sprites/world:leaf",
                                "sprites/world:block"};
        for (int i = 0; i < kSprites; ++i) {
            auto g = GameObject::Create("Sprite");
            auto sr = g->AddComponent<SpriteRenderer>();
            sr->sprite = Sprite::Load(shapes[i % 4]);
            // Four shapes against seven orders share no common factor, so every sorting order
            // holds all four shapes.
            sr->SetSortingOrder(i % 7);
            // The ranges span 5.4 by 9.6 units, the same 9:16 shape as a 540 x 960 frame, and the
            // y limit equals the camera's orthographicSize, so the sprites spread over the whole
            // view.
            g->transform()->SetPosition({Random::Range(-2.7f, 2.7f), Random::Range(-4.8f, 4.8f), 0});
            // Every third sprite, 167 of the 500, gets a random angle; the others stay upright, so
            // both cases are drawn.
            g->transform()->SetEulerAngles({0, 0, i % 3 == 0 ? Random::Range(0.0f, 360.0f) : 0.0f});
            float s = Random::Range(0.3f, 0.8f);
            g->transform()->SetLocalScale({s, s, 1});
        }
        auto canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<Canvas>();
        auto scaler = canvasGo->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // On a 540 x 960 screen both sides are half of this, so the layout below is in units of
        // half a pixel.
        scaler->referenceResolution = {1080, 1920};
        auto button = Sprite::Load("sprites/ui:button");
        for (int i = 0; i < kWidgets; ++i) {
            auto w = GameObject::Create("Widget", canvasGo->transform());
            auto* rt = EnsureRectTransform(*w);
            int col = i % 5, row = i / 5;
            // A grid of 5 columns and 40 rows, with gaps of 15 and 6 between widgets. The last
            // one, 199, starts at (860, 1834) and ends at (1050, 1874), inside the reference
            // resolution.
            rt->SetLayout({0, 0}, {0, 0}, {40.0f + col * 205, 40.0f + row * 46}, {190, 40}, {0, 0});
            // With five columns, an odd number, buttons and labels alternate along rows and
            // columns alike: 100 of each.
            if (i % 2 == 0) {
                auto img = w->AddComponent<Image>();
                img->sprite = button;
                img->type = Image::Type::Sliced;
                img->color = Color(0.2f, 0.5f, 0.9f, 0.9f);
                w->AddComponent<Button>();
            } else {
                auto t = w->AddComponent<Text>();
                t->text = "Label " + std::to_string(i);
                t->fontSize = 26;
                t->color = Color::white();
            }
        }
        // One frame runs here so that first-frame work stays out of the timings.
        engine->Step(1.0f / 60);
    }
};

// Made on first use and torn down in main: an engine must not outlive the registries it tears down into.
std::unique_ptr<BusyScene>& SceneHolder() {
    static std::unique_ptr<BusyScene> scene;
    return scene;
}

BusyScene& Scene() {
    auto& s = SceneHolder();
    if (!s) s = std::make_unique<BusyScene>();
    return *s;
}

void BM_RenderFrame(benchmark::State& state) {
    Scene();
    frontend::SoftwareRenderer renderer;
    frontend::Surface frame;
    for (auto _ : state) {
        // The engine is not stepped in this loop, so the same scene is drawn into the same surface
        // each time.
        renderer.Render(frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    // The stats are read after the loop and describe the last frame drawn.
    state.counters["sprites"] = renderer.stats().renderers;
    state.counters["widgets"] = renderer.stats().widgets;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

void BM_StepAndRenderFrame(benchmark::State& state) {
    BusyScene& scene = Scene();
    frontend::Offscreen shot(*scene.engine);
    // Must be set before the loop, which only steps the engine and has no draw call of its own.
    shot.RenderEveryFrame(true);
    for (auto _ : state) scene.engine->Step(1.0f / 60);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepAndRenderFrame)->Unit(benchmark::kMillisecond);

void BM_HitTest200Widgets(benchmark::State& state) {
    Scene();
    std::vector<RaycastResult> hits;
    float x = 0;
    for (auto _ : state) {
        PointerEventData p;
        p.position = {x, 300};
        EventSystem::current()->RaycastAll(p, hits);  // lays out and collects the UI, then tests every widget
        benchmark::DoNotOptimize(hits.data());
        // The pointer sweeps across the frame in steps of 7, from 0 to 546, then starts again: 79
        // positions, over buttons, labels and gaps.
        x = x >= 540 ? 0 : x + 7;
    }
    state.counters["widgets"] = static_cast<double>(UIRenderList::Current().widgetCount());
}
BENCHMARK(BM_HitTest200Widgets)->Unit(benchmark::kMicrosecond);

void BM_HitTestPrebuiltList(benchmark::State& state) {
    Scene();
    UIRenderList& list = UIRenderList::Current();
    // Built once outside the loop. The list stays valid because nothing steps the engine or
    // changes a widget while it is being queried.
    list.Build();
    std::vector<RaycastResult> hits;
    float x = 0;
    for (auto _ : state) {
        list.Raycast({x, 300}, hits);
        benchmark::DoNotOptimize(hits.data());
        x = x >= 540 ? 0 : x + 7;
    }
}
BENCHMARK(BM_HitTestPrebuiltList)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN() to have a point after the last benchmark, but before
// static destruction, where the scene can be reset. If no benchmark ran, the holder is empty and
// the reset does nothing.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    SceneHolder().reset();
    benchmark::Shutdown();
    return 0;
}
