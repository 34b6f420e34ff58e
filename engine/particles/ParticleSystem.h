#pragma once
// A particle emitter: constant start lifetime, speed, size and colour, emission at a rate and in bursts,
// a simple emission shape, optional fade and shrink over each particle's life. Simulated in game time at
// frame step 7 (LateUpdate), from the frame after Play().
//
//   auto ps = obj->AddComponent<ParticleSystem>();
//   ps->main.loop = false;
//   ps->main.duration = 1;
//   ps->main.startSize = 0.2f;
//   ps->emission.rateOverTime = 30;
//   ps->emission.bursts.push_back({0, 10});
//   ps->Play();
//   ...
//   ps->Stop();                                            // stop emitting; live particles run out
//   ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
//   if (!ps->IsAlive()) ...
//
// States: Stopped -> Play() -> Playing (emitting while time < duration, or always when looping) ->
// Stopped by itself once it emits no more and its last particle has died (time back to 0). Stop() with
// StopEmitting ends the emission at once and keeps the system playing until its particles are gone;
// StopEmittingAndClear stops it there. Pause() holds everything; Play() resumes. Clear() removes the
// particles only. The withChildren flag applies a call to the ParticleSystems below too.
//
// Drawing: CollectDrawables appends each live particle's world position, size and colour;
// ParticleSystem::ForEachActive visits every enabled system of the running engine.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

template <typename T>
class ComponentBinder;
template <typename T>
class FieldList;

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemSimulationSpace { Local, World };
// Where particles start and which way they go (in the system's local frame): Cone along +z within
// `angle` degrees from a disc of `radius`; Sphere and Hemisphere (z >= 0) outwards from inside `radius`;
// Circle outwards in the x-y plane (for 2D effects); Point from the origin along +z.
enum class ParticleSystemShapeType { Cone, Sphere, Hemisphere, Circle, Point };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::white();
        float gravityModifier = 0;  // x 9.81 down (world -y)
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1;
        bool playOnAwake = true;
        int maxParticles = 1000;
        uint32_t randomSeed = 0;  // 0: one drawn from the engine's generator when the component wakes
        static void BindFields(FieldList<MainModule>& f);
    };
    struct Burst {
        float time = 0;
        int count = 0;
        Burst() = default;
        Burst(float t, int c) : time(t), count(c) {}
        static void BindFields(FieldList<Burst>& f);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<Burst> bursts;
        static void BindFields(FieldList<EmissionModule>& f);
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25;
        float radius = 1;
        static void BindFields(FieldList<ShapeModule>& f);
    };
    // Colour and size multipliers that go linearly from 1 at birth to these at death.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color endColor{1, 1, 1, 0};
        static void BindFields(FieldList<ColorOverLifetimeModule>& f);
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float endScale = 0;
        static void BindFields(FieldList<SizeOverLifetimeModule>& f);
    };

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float startSize = 1, size = 1;
        Color startColor, color;
        float startLifetime = 1, remainingLifetime = 1;
    };
    struct DrawParticle {
        Vector3 position;  // world
        float size = 1;    // world units, the object's largest scale applied
        Color color;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    // How the renderer orders this system among sprites.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Restarts (when asked), runs t seconds of simulation at once and leaves the system paused there.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // count particles now, whatever the state (a stopped system plays until they are gone).
    void Emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    // Has live particles or will emit more (this system, and those below with withChildren).
    bool IsAlive(bool withChildren = true) const;
    float time() const { return time_; }
    void SetTime(float t);
    int particleCount() const { return static_cast<int>(particles_.size() - dead_); }
    // Colour and size as of the last step (worked out here, on demand: only drawing reads them).
    const std::vector<Particle>& particles() const;

    void CollectDrawables(std::vector<DrawParticle>& out) const;
    static void ForEachActive(const std::function<void(const ParticleSystem&)>& visit);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<ParticleSystem>& b);

private:
    enum class State { Stopped, Playing, Paused };
    template <typename F>
    void ForTree(bool withChildren, F f);
    void Advance(float dt);
    void EmitOne();
    float Next01();
    void BecomeStoppedIfDone();
    void ClearParticles();
    void DropDead() const;
    // The colour and size the last step gave a particle it aged.
    Color AgedColor(const Particle& p) const;
    float AgedSize(const Particle& p) const;
    // Named messages for data files (Play, Stop, Clear with their defaults).
    void PlayMessage();
    void StopMessage();
    void ClearMessage();

    State state_ = State::Stopped;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    bool burstFromInclusive_ = true;
    bool stopEmitting_ = false;
    bool emissionDone_ = false;
    int playFrame_ = -1;
    uint32_t random_ = 1;
    // The live particles are particles_[dead_, size): the ones that die first are the oldest, at the front,
    // and moving every other particle up a place each step cost more than the rest of the step; they are
    // dropped from the vector only once they are half of it, or when particles() is read. Of the live ones,
    // those before aged_ were aged by the last step, the rest born since (at their start colour and size).
    // Their colour and size follow from their age and the over-lifetime modules that step ran with (kept
    // here, as a change after the step shows only from the next one); they are written into the particles
    // only when particles() is read, not every step.
    mutable std::vector<Particle> particles_;
    mutable size_t dead_ = 0;
    mutable size_t aged_ = 0;
    mutable bool looksWritten_ = true;
    ColorOverLifetimeModule agedColor_;
    SizeOverLifetimeModule agedSize_;
};

}  // namespace engine
