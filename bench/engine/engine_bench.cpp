// The engine's hot paths: a frame of many updating objects (against a plain array loop), reference checks,
// routine resumes, instantiating a template of 100 objects, tearing down scenes of 10 k to 1 M
// components, parsing input scripts, and a frame of a particle system's simulation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/HeapBytes.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/ScriptedInput.h"

using namespace engine;

namespace {

class Mover : public Component {
public:
    float speed = 1;
    Ref<Transform> buddy;
    void Update() override {
        Vector3 p = transform()->localPosition();
        p.x += speed * Time::deltaTime();
        transform()->SetLocalPosition(p);
    }
    static void Bind(ComponentBinder<Mover>& b) {
        b.Field("speed", &Mover::speed);
        b.Field("buddy", &Mover::buddy);
    }
};

EngineConfig Quiet() {
    EngineConfig c;
    c.consoleLog = false;
    return c;
}

void PerObject(benchmark::State& state, int n) {
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A frame of n objects, each with its transform and one updating component. "heap_per_object" is what
// making one such object takes from the heap.
void BM_FrameOfUpdatingObjects(benchmark::State& state) {
    Engine engine(Quiet());
    const int n = static_cast<int>(state.range(0));
    const std::size_t before = bench_support::HeapBytesInUse();
    for (int i = 0; i < n; ++i) GameObject::Create("O")->AddComponent<Mover>();
    const std::size_t after = bench_support::HeapBytesInUse();
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    PerObject(state, n);
    state.counters["heap_per_object"] = static_cast<double>(after - before) / n;
}
BENCHMARK(BM_FrameOfUpdatingObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor: the same position update as a plain loop over an array of positions.
void BM_FrameOfUpdatingObjects_PlainArray(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Moving {
        Vector3 position;
        float speed = 1;
    };
    std::vector<Moving> objects(static_cast<std::size_t>(n));
    const float dt = 1.0f / 60;
    for (auto _ : state) {
        for (Moving& m : objects) m.position.x += m.speed * dt;
        benchmark::DoNotOptimize(objects.data());
        benchmark::ClobberMemory();
    }
    PerObject(state, n);
    state.counters["heap_per_object"] = static_cast<double>(sizeof(Moving));
}
BENCHMARK(BM_FrameOfUpdatingObjects_PlainArray)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_RefCheck(benchmark::State& state) {
    Engine engine(Quiet());
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 10000; ++i) refs.push_back(GameObject::Create("O"));
    for (int i = 0; i < 10000; i += 2) Object::Destroy(refs[static_cast<size_t>(i)].get());
    engine.Step(1.0f / 60);
    for (auto _ : state) {
        int alive = 0;
        for (const auto& r : refs) alive += r ? 1 : 0;
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(refs.size()));
}
BENCHMARK(BM_RefCheck);

Routine Loop(int& n) {
    while (true) {
        ++n;
        co_await NextFrame();
    }
}

void BM_RoutineResumes(benchmark::State& state) {
    Engine engine(Quiet());
    auto host = GameObject::Create("Host")->AddComponent<Mover>();
    int ticks = 0;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host->StartRoutine(Loop(ticks));
    host->SetEnabled(false);
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResumes)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
    Engine engine(Quiet());
    ComponentTypes::Register<Mover>("BenchMover");
    Ref<GameObject> tpl = GameObject::CreateDetached("Template");
    std::vector<Transform*> nodes{tpl->transform()};
    for (int i = 1; i < 100; ++i) {
        std::string name = "N";
        name += std::to_string(i);
        Ref<GameObject> g = GameObject::CreateDetached(name, nodes[static_cast<size_t>(i / 4)]);
        auto m = g->AddComponent<Mover>();
        m->buddy = nodes[static_cast<size_t>(i / 2)];
        nodes.push_back(g->transform());
    }
    for (auto _ : state) {
        Ref<GameObject> copy = Instantiate(*tpl);
        Object::Destroy(copy.get());
        engine.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Instantiate100ObjectTemplate)->Unit(benchmark::kMicrosecond);

// A scene of n updating components: roots of 99 children each, one routine per 16 components, so every
// part of the teardown (frame lists, routines, children, roots) has many entries.
Routine Idle() {
    while (true) co_await NextFrame();
}

void FillScene(int n) {
    Transform* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) parent = nullptr;
        Ref<GameObject> g = GameObject::Create("O", parent);
        auto m = g->AddComponent<Mover>();
        if (i % 16 == 0) m->StartRoutine(Idle());
        if (!parent) parent = g->transform();
    }
}

// Unloading: the active scene is replaced by an empty one at the end of a frame.
void BM_SceneUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine(Quiet());
    for (auto _ : state) {
        state.PauseTiming();
        FillScene(n);
        engine.Step(1.0f / 60);
        SceneLoadRequest empty;
        empty.name = "Empty";
        engine.RequestSceneLoad(std::move(empty));
        state.ResumeTiming();
        engine.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// Scenes of 10 k, 100 k and 1 M components, a few runs each (a run of 1 M takes seconds to set up).
void TeardownSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_SceneUnload)->Apply(TeardownSizes);

// Quitting: the engine tears down everything as it is destroyed.
void BM_QuitTeardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(Quiet());
        FillScene(n);
        engine->Step(1.0f / 60);
        state.ResumeTiming();
        engine.reset();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QuitTeardown)->Apply(TeardownSizes);

// Parsing an input script of 400 k lines, in frame order and in reverse: both take time linear in the lines
// (the events are sorted once, not inserted one by one).
void BM_ParseInputScript(benchmark::State& state) {
    const bool reversed = state.range(0) != 0;
    constexpr int kLines = 400'000;
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        const int frame = reversed ? kLines - i : i + 1;
        text += std::to_string(frame) + " move " + std::to_string(i % 500) + " 20\n";
    }
    Engine engine(Quiet());
    for (auto _ : state) {
        ScriptedInput script;
        std::string error;
        benchmark::DoNotOptimize(script.Parse(text, error));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ParseInputScript)->ArgName("reversed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of one system with n live particles that fade and shrink over their lives (the effects behind
// a menu): the simulation's step alone, nothing drawn.
void BM_ParticleSystemFrame(benchmark::State& state) {
    Engine engine(Quiet());
    const int n = static_cast<int>(state.range(0));
    auto ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 2;
    ps->main.maxParticles = n;
    ps->main.gravityModifier = 0.2f;
    ps->emission.rateOverTime = static_cast<float>(n);  // a steady n once the first ones die
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    for (int i = 0; i < 180; ++i) engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["particles"] = ps->particleCount();
    PerObject(state, n);
}
BENCHMARK(BM_ParticleSystemFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
