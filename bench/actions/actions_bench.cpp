// The action engine's costs, each with a peer in the same program so that ratios hold:
//   - a steady tick of 100 000 running states on 10 000 objects (relative and absolute moves, eased moves,
//     sequences of move and scale, endless rotations), per state; also as whole engine frames;
//   - the same eased animation of 1 000, 10 000 and 100 000 positions by the action engine, by the tweeny
//     library (peer) writing into the same transforms, by tweeny alone and by a plain loop over an array
//     (floor), and by a plain loop writing through object references (the engine's memory floor);
//   - starting and stopping 100 000 actions.
// Each benchmark makes its own engine; the heap a previous one left behind changes memory layout, so the
// figures that matter most run first. Run with --benchmark_repetitions on a busy machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <tweeny/tweeny.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbActionManager.h"
#include "orbkit/actions/OrbEaseActions.h"
#include "orbkit/actions/OrbEaseMath.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbRotateBy.h"
#include "orbkit/actions/OrbScaleTo.h"
#include "orbkit/actions/OrbSequence.h"

namespace {

using namespace OrbKit::Actions;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kObjects = 10000;
constexpr int kStatesPerObject = 10;
constexpr int kValues = 100000;
// Long enough that nothing finishes while a benchmark runs (the endless rotations cycle meanwhile).
constexpr float kLong = 1.0e6f;

struct EngineScope {
    std::unique_ptr<engine::Engine> engine;
    EngineScope() {
        engine::EngineConfig config;
        config.consoleLog = false;
        engine = std::make_unique<engine::Engine>(config);
    }
};

std::vector<Ref<GameObject>> MakeObjects(int n) {
    std::vector<Ref<GameObject>> objects;
    objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) objects.push_back(GameObject::Create("o" + std::to_string(i)));
    return objects;
}

// Ten states per object: 3 relative moves, 2 absolute moves, 2 eased moves, 2 sequences of move and scale,
// 1 endless rotation (cycling every 0.5 to 1 s, so fresh inner states are made as it runs).
void RunMix(const std::vector<Ref<GameObject>>& objects) {
    auto rel = std::make_shared<OrbMoveBy>(kLong, Vector3(1, 0, 0));
    auto rel2 = std::make_shared<OrbMoveBy>(kLong, Vector3(0, 1, 0));
    auto rel3 = std::make_shared<OrbMoveBy>(kLong, Vector3(0, 0, 1));
    auto abs = std::make_shared<OrbMoveTo>(kLong, Vector3(5, 5, 0), false);
    auto absWorld = std::make_shared<OrbMoveTo>(kLong, Vector3(-5, 5, 0), true);
    auto eased = std::make_shared<OrbEaseSineInOut>(std::make_shared<OrbMoveBy>(kLong, Vector3(2, 0, 0)));
    auto eased2 =
        std::make_shared<OrbEaseBackOut>(std::make_shared<OrbMoveTo>(kLong, Vector3(0, 2, 0), false));
    auto seq = OrbSequence::Create(
        {std::make_shared<OrbMoveBy>(kLong, Vector3(1, 1, 0)), std::make_shared<OrbScaleTo>(kLong, 2.0f)});
    auto seq2 = OrbSequence::Create(
        {std::make_shared<OrbScaleTo>(kLong, 0.5f), std::make_shared<OrbMoveTo>(kLong, Vector3(), false)});
    int i = 0;
    for (const auto& obj : objects) {
        for (const OrbActionPtr& a :
             std::initializer_list<OrbActionPtr>{rel, rel2, rel3, abs, absWorld, eased, eased2, seq, seq2})
            OrbActionExtension::RunAction(obj, a);
        const float cycle = 0.5f + 0.05f * static_cast<float>(i++ % 10);
        OrbActionExtension::RunAction(obj, std::make_shared<OrbRepeatForever>(
                                               std::make_shared<OrbRotateBy>(cycle, 0.0f, 0.0f, 360.0f)));
    }
}

void BM_ManagerTick_100kStates(benchmark::State& state) {
    EngineScope scope;
    auto objects = MakeObjects(kObjects);
    RunMix(objects);
    auto manager = OrbActionManager::Instance();
    for (int i = 0; i < 10; ++i) manager->Tick(kFrame);  // first ticks and warm free lists
    for (auto _ : state) manager->Tick(kFrame);
    const double states = static_cast<double>(kObjects) * kStatesPerObject;
    state.counters["ns_per_state"] = benchmark::Counter(
        states, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ManagerTick_100kStates)->Unit(benchmark::kMillisecond);

void BM_EngineFrame_100kStates(benchmark::State& state) {
    EngineScope scope;
    auto objects = MakeObjects(kObjects);
    RunMix(objects);
    scope.engine->StepFrames(10, kFrame);
    for (auto _ : state) scope.engine->Step(kFrame);
    state.counters["ns_per_state"] =
        benchmark::Counter(static_cast<double>(kObjects) * kStatesPerObject,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame_100kStates)->Unit(benchmark::kMillisecond);

// ---- one eased animation of n positions, four ways ----
// Each value goes from (0, 0, 0) to (10, 5, 0) in sine in-out over 1000 frames; a benchmark iteration is
// one frame for all values. The runs restart before they reach their end.

constexpr int kAnimationFrames = 1000;
const Vector3 kFrom(0, 0, 0), kTo(10, 5, 0);

void Counters(benchmark::State& state) {
    state.counters["ns_per_value"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Animate_OrbActions(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    EngineScope scope;
    auto objects = MakeObjects(values);
    auto manager = OrbActionManager::Instance();
    auto animation = std::make_shared<OrbEaseSineInOut>(
        std::make_shared<OrbMoveTo>(kFrame * kAnimationFrames, kTo, false));
    auto restart = [&] {
        manager->RemoveAllActions();
        for (const auto& obj : objects) {
            obj->transform()->SetLocalPosition(kFrom);
            OrbActionExtension::RunAction(obj, animation);
        }
    };
    restart();
    int frame = 0;
    for (auto _ : state) {
        manager->Tick(kFrame);
        if (++frame == kAnimationFrames - 10) {
            state.PauseTiming();
            restart();
            frame = 0;
            state.ResumeTiming();
        }
    }
    Counters(state);
}
BENCHMARK(BM_Animate_OrbActions)->Arg(1000)->Arg(10000)->Arg(kValues)->Unit(benchmark::kMicrosecond);

using TweenyTween = tweeny::tween<float, float, float>;

TweenyTween MakeTween() {
    return tweeny::from(kFrom.x, kFrom.y, kFrom.z)
        .to(kTo.x, kTo.y, kTo.z)
        .during(kAnimationFrames)
        .via(tweeny::easing::sinusoidalInOut);
}

// tweeny writing into the same engine transforms as the action engine does.
void BM_Animate_TweenyToTransforms(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    EngineScope scope;
    auto objects = MakeObjects(values);
    std::vector<engine::Transform*> transforms;
    for (const auto& obj : objects) transforms.push_back(obj->transform());
    std::vector<TweenyTween> tweens;
    tweens.reserve(static_cast<size_t>(values));
    for (int i = 0; i < values; ++i) tweens.push_back(MakeTween());
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) {
            const auto& v = tweens[i].step(1);
            transforms[i]->SetLocalPosition(Vector3(v[0], v[1], v[2]));
        }
        if (++frame == kAnimationFrames - 10) {
            state.PauseTiming();
            for (auto& t : tweens) t.seek(0);
            frame = 0;
            state.ResumeTiming();
        }
    }
    Counters(state);
}
BENCHMARK(BM_Animate_TweenyToTransforms)->Arg(1000)->Arg(10000)->Arg(kValues)->Unit(benchmark::kMicrosecond);

// tweeny alone, writing plain floats: its own cost without the engine's transforms.
void BM_Animate_TweenyToArray(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    std::vector<TweenyTween> tweens;
    tweens.reserve(static_cast<size_t>(values));
    for (int i = 0; i < values; ++i) tweens.push_back(MakeTween());
    std::vector<Vector3> out(static_cast<size_t>(values));
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) {
            const auto& v = tweens[i].step(1);
            out[i] = Vector3(v[0], v[1], v[2]);
        }
        benchmark::DoNotOptimize(out.data());
        if (++frame == kAnimationFrames - 10) {
            state.PauseTiming();
            for (auto& t : tweens) t.seek(0);
            frame = 0;
            state.ResumeTiming();
        }
    }
    Counters(state);
}
BENCHMARK(BM_Animate_TweenyToArray)->Arg(1000)->Arg(10000)->Arg(kValues)->Unit(benchmark::kMicrosecond);

// The floor: one loop over contiguous values doing the same interpolation.
struct PlainTween {
    Vector3 from, to;
    float elapsed, duration;
};

// One frame of a plain tween: its eased value after the frame.
Vector3 Step(PlainTween& t) {
    t.elapsed += kFrame;
    float p = t.elapsed / t.duration;
    p = p > 1.0f ? 1.0f : p;
    return t.from + (t.to - t.from) * OrbEaseMath::SineInOut(p);
}

void BM_Animate_PlainLoop(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    std::vector<PlainTween> tweens(static_cast<size_t>(values),
                                   PlainTween{kFrom, kTo, 0.0f, kFrame * kAnimationFrames});
    std::vector<Vector3> out(static_cast<size_t>(values));
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) out[i] = Step(tweens[i]);
        benchmark::DoNotOptimize(out.data());
        if (++frame == kAnimationFrames - 10) {
            for (auto& t : tweens) t.elapsed = 0.0f;
            frame = 0;
        }
    }
    Counters(state);
}
BENCHMARK(BM_Animate_PlainLoop)->Arg(1000)->Arg(10000)->Arg(kValues)->Unit(benchmark::kMicrosecond);

// The floor through the engine: the same loop, each value reaching its transform through a reference to its
// object (the reference's cell, the object, its transform), as any per-object animation must. At 100 000
// values this memory, not the arithmetic, sets the pace.
void BM_Animate_PlainLoopToObjects(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    EngineScope scope;
    auto objects = MakeObjects(values);
    std::vector<PlainTween> tweens(static_cast<size_t>(values),
                                   PlainTween{kFrom, kTo, 0.0f, kFrame * kAnimationFrames});
    int frame = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) {
            const Vector3 p = Step(tweens[i]);
            if (objects[i]) objects[i]->transform()->SetLocalPosition(p);
        }
        if (++frame == kAnimationFrames - 10) {
            for (auto& t : tweens) t.elapsed = 0.0f;
            frame = 0;
        }
    }
    Counters(state);
}
BENCHMARK(BM_Animate_PlainLoopToObjects)->Arg(1000)->Arg(10000)->Arg(kValues)->Unit(benchmark::kMicrosecond);

// ---- starting and stopping ----

void BM_StartAndStop_100kActions(benchmark::State& state) {
    EngineScope scope;
    auto objects = MakeObjects(kObjects);
    auto move = std::make_shared<OrbMoveBy>(1.0f, Vector3(1, 0, 0));
    auto manager = OrbActionManager::Instance();
    std::vector<OrbActionStatePtr> states;
    states.reserve(kValues);
    for (auto _ : state) {
        for (int k = 0; k < kStatesPerObject; ++k)
            for (const auto& obj : objects) states.push_back(OrbActionExtension::RunAction(obj, move));
        for (const auto& s : states) OrbActionExtension::StopAction(s->OriginalTarget, s);
        states.clear();
    }
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(kValues),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartAndStop_100kActions)->Unit(benchmark::kMillisecond);

void BM_StartAndStopAll_100kActions(benchmark::State& state) {
    EngineScope scope;
    auto objects = MakeObjects(kObjects);
    auto move = std::make_shared<OrbMoveBy>(1.0f, Vector3(1, 0, 0));
    for (auto _ : state) {
        for (int k = 0; k < kStatesPerObject; ++k)
            for (const auto& obj : objects) OrbActionExtension::RunAction(obj, move);
        for (const auto& obj : objects) OrbActionExtension::StopAllActions(obj);
    }
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(kValues),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartAndStopAll_100kActions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
