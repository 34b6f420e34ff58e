// Physics costs: a fixed step with many bodies resting on the ground, trigger pairs of moving bodies, ray
// casts and point queries against many colliders.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Measures physics work on scenes that each benchmark builds in an engine of its own, so no
// colliders carry over from one to the next. The two step benchmarks time whole engine steps of
// 0.02 s, with bodies that rest or are moved by hand. The two query benchmarks never step the
// engine: they time calls to the physics queries against colliders that stay where they were
// placed. Object counts come from the benchmark argument, and positions follow from the loop
// index, so runs are repeatable.
EngineConfig Quiet() {
    EngineConfig c;
    c.consoleLog = false;
    return c;
}

// Boxes in a grid, resting on one ground box after a second of settling; each iteration is one fixed step.
void BM_FixedStepRestingBoxes(benchmark::State& state) {
    Engine engine(Quiet());
    auto ground = GameObject::Create("Ground");
    // One unit high and centred at -0.5, the ground has its top face at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto b = GameObject::Create("Box");
        // Rows of 32 boxes, 1.5 apart: box 33 lands in column 1 of row 1, at (1.5, 0.5, 1.5).
        b->transform()->SetPosition(
            {static_cast<float>(i % 32) * 1.5f, 0.5f, static_cast<float>(i / 32) * 1.5f});
        b->AddComponent<BoxCollider>();
        b->AddComponent<Rigidbody>();
    }
    engine.StepFrames(50, 0.02f);
    for (auto _ : state) engine.Step(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FixedStepRestingBoxes)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// Kinematic trigger spheres sweeping through a field of static boxes: enter, stay and exit every step.
void BM_FixedStepTriggers(benchmark::State& state) {
    Engine engine(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto s = GameObject::Create("Static");
        // Rows of 40 boxes, 2 apart, so x runs from 0 to 78; 400 boxes fill 10 rows, with z from 0
        // to 18.
        s->transform()->SetPosition({static_cast<float>(i % 40) * 2, 0, static_cast<float>(i / 40) * 2});
        s->AddComponent<BoxCollider>();
    }
    std::vector<Ref<Rigidbody>> movers;
    for (int i = 0; i < n / 4; ++i) {
        auto m = GameObject::Create("Mover");
        // One lane per box row, 40 lanes in all. Beyond 40 movers the lanes are shared: mover 41
        // starts at z = 2, just where mover 1 does.
        m->transform()->SetPosition({0, 0, static_cast<float>(i % 40) * 2});
        m->AddComponent<SphereCollider>()->isTrigger = true;
        auto rb = m->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        movers.push_back(rb);
    }
    float x = 0;
    for (auto _ : state) {
        // All movers share one x, which grows by 0.3 a step until it has passed 80, beyond the
        // last column at 78, and then returns to 0. A sweep takes about 267 steps.
        x = x > 80 ? 0 : x + 0.3f;
        // Only x changes; z is read back so that each mover keeps its lane.
        for (auto& m : movers) m->transform()->SetPosition({x, 0, m->transform()->position().z});
        engine.Step(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FixedStepTriggers)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    Engine engine(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto s = GameObject::Create("Box");
        // Columns and rows of 32 make layers of 1024 boxes, 3 apart in z. Both sizes run here stay
        // below 1024, so they fill a single layer at z = 0.
        s->transform()->SetPosition(
            {static_cast<float>(i % 32), static_cast<float>(i / 32 % 32), static_cast<float>(i / 1024) * 3});
        s->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    }
    int hits = 0;
    for (auto _ : state) {
        // The ray starts in front of the layer and runs along z through x = 5, y = 5, which is the
        // place of box 5 * 32 + 5 = 165.
        auto all = Physics::RaycastAll({5, 5, -10}, {0, 0, 1});
        hits += static_cast<int>(all.size());
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["colliders"] = n;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// What a tap asks: the 2D collider under a point, among many.
void BM_PointQuery2D(benchmark::State& state) {
    Engine engine(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto s = GameObject::Create("Tile");
        s->transform()->SetPosition({static_cast<float>(i % 32), static_cast<float>(i / 32), 0});
        // Tiles of 0.9 on a spacing of 1 leave gaps of 0.1, so a point lies in one tile at most
        // and sometimes in none.
        s->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
    }
    float t = 0;
    for (auto _ : state) {
        t += 0.37f;
        // The zero direction turns the ray into a point test. The point moves on each time and
        // wraps at 32 on both axes: after 100 queries t is about 37, which gives (5, 25.9).
        RaycastHit2D hit =
            Physics2D::Raycast({std::fmod(t, 32.0f), std::fmod(t * 0.7f, 32.0f)}, Vector2::zero());
        benchmark::DoNotOptimize(hit.distance);
    }
    state.counters["colliders"] = n;
}
BENCHMARK(BM_PointQuery2D)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
