/*
 * Simulates particle effects on the CPU and hands their particles over for drawing. LateUpdate
 * feeds scaled frame time to Advance, which ages and moves the live particles, then runs the
 * emission clock and calls EmitOne for whatever falls due; Simulate drives the same Advance by
 * hand. Play, Pause, Stop and Emit only change the state and flags that Advance reads. The
 * particle vector keeps expired entries at its front up to dead_, then those aged by the last step
 * up to aged_, then newborns, and the readers of colour and size rely on that order. Enabled
 * systems register in one shared list, which ForEachActive walks.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Matching is exact and case-sensitive; any other value is reported through the context and leaves
// the field as it was.
template <>
struct FieldCodec<ParticleSystemSimulationSpace> {
    static void Read(ParticleSystemSimulationSpace& out, const DataValue& v, DataContext& ctx) {
        if (v.IsString() && v.text == "local")
            out = ParticleSystemSimulationSpace::Local;
        else if (v.IsString() && v.text == "world")
            out = ParticleSystemSimulationSpace::World;
        else
            ctx.Error(v, "expected a simulation space \"local\" or \"world\"");
    }
    static void Copy(ParticleSystemSimulationSpace& d, const ParticleSystemSimulationSpace& s, CopyContext&) {
        d = s;
    }
};

// Looks the text up in a small table of names; an unknown name or a value that is not a string is
// reported and leaves the field unchanged.
template <>
struct FieldCodec<ParticleSystemShapeType> {
    static void Read(ParticleSystemShapeType& out, const DataValue& v, DataContext& ctx) {
        // A new shape needs an entry here, a mention in the error text below and a case in
        // EmitOne.
        static const std::pair<const char*, ParticleSystemShapeType> names[] = {
            {"cone", ParticleSystemShapeType::Cone},
            {"sphere", ParticleSystemShapeType::Sphere},
            {"hemisphere", ParticleSystemShapeType::Hemisphere},
            {"circle", ParticleSystemShapeType::Circle},
            {"point", ParticleSystemShapeType::Point}};
        for (const auto& [name, type] : names)
            if (v.IsString() && v.text == name) return void(out = type);
        ctx.Error(v, "expected a shape \"cone\", \"sphere\", \"hemisphere\", \"circle\" or \"point\"");
    }
    static void Copy(ParticleSystemShapeType& d, const ParticleSystemShapeType& s, CopyContext&) { d = s; }
};

namespace {

// Scaled by gravityModifier in Advance: 0 switches gravity off and a negative modifier makes
// particles rise.
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.0174532925f;

// The enabled systems of the running engine, in the order they were enabled.
std::vector<ParticleSystem*>& Active() {
    // The list outlives any single engine, so a reset hook, registered once on first use, empties
    // it; otherwise pointers to the old engine's systems would remain.
    static std::vector<ParticleSystem*> active;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { active.clear(); });
    }
    return active;
}

}  // namespace

// No ranges are checked here. Limits apply where values are used: duration and startLifetime are
// raised to at least 0.0001, while a negative startDelay or simulationSpeed counts as 0.
void ParticleSystem::MainModule::BindFields(FieldList<MainModule>& f) {
    f.Field("duration", &MainModule::duration);
    f.Field("loop", &MainModule::loop);
    f.Field("startDelay", &MainModule::startDelay);
    f.Field("startLifetime", &MainModule::startLifetime);
    f.Field("startSpeed", &MainModule::startSpeed);
    f.Field("startSize", &MainModule::startSize);
    f.Field("startColor", &MainModule::startColor);
    f.Field("gravityModifier", &MainModule::gravityModifier);
    f.Field("simulationSpace", &MainModule::simulationSpace);
    f.Field("simulationSpeed", &MainModule::simulationSpeed);
    f.Field("playOnAwake", &MainModule::playOnAwake);
    f.Field("maxParticles", &MainModule::maxParticles);
    f.Field("randomSeed", &MainModule::randomSeed);
}

// The time counts from the start of a lap, so a looping system fires the burst once per lap; a
// time beyond the duration is not reached.
void ParticleSystem::Burst::BindFields(FieldList<Burst>& f) {
    f.Field("time", &Burst::time);
    f.Field("count", &Burst::count);
}

void ParticleSystem::EmissionModule::BindFields(FieldList<EmissionModule>& f) {
    f.Field("enabled", &EmissionModule::enabled);
    f.Field("rateOverTime", &EmissionModule::rateOverTime);
    f.Field("bursts", &EmissionModule::bursts);
}

// Only the cone reads angle, and the point shape ignores radius too. With the module disabled,
// particles start at the origin and head along +z.
void ParticleSystem::ShapeModule::BindFields(FieldList<ShapeModule>& f) {
    f.Field("enabled", &ShapeModule::enabled);
    f.Field("shapeType", &ShapeModule::shapeType);
    f.Field("angle", &ShapeModule::angle);
    f.Field("radius", &ShapeModule::radius);
}

// endColor is a tint multiplied onto the start colour, not the colour the particle ends with.
void ParticleSystem::ColorOverLifetimeModule::BindFields(FieldList<ColorOverLifetimeModule>& f) {
    f.Field("enabled", &ColorOverLifetimeModule::enabled);
    f.Field("endColor", &ColorOverLifetimeModule::endColor);
}

// endScale is a factor on the start size: 1 changes nothing, 0 shrinks the particle to nothing by
// its end.
void ParticleSystem::SizeOverLifetimeModule::BindFields(FieldList<SizeOverLifetimeModule>& f) {
    f.Field("enabled", &SizeOverLifetimeModule::enabled);
    f.Field("endScale", &SizeOverLifetimeModule::endScale);
}

// Runs f on this system alone or on each one found in the hierarchy. Callers that recurse from
// inside f pass false, or children would be handled repeatedly.
template <typename F>
void ParticleSystem::ForTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (const Ref<ParticleSystem>& ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing && !ps.stopEmitting_) return;
        // Resuming keeps the clock, the remaining delay and the fractional emission, so the effect
        // goes on exactly where it paused.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
        } else {
            // From stopped, or again while its last particles run out: the emission starts over.
            if (ps.state_ == State::Playing) ps.time_ = 0;
            // Coming from Stopped, time_ is left alone, so a position chosen with SetTime
            // beforehand is where emission begins.
            ps.state_ = State::Playing;
            ps.stopEmitting_ = false;
            ps.emissionDone_ = false;
            ps.emitCarry_ = 0;
            ps.delayLeft_ = std::max(0.0f, ps.main.startDelay);
            ps.burstFromInclusive_ = true;
        }
        // LateUpdate skips this frame, so the first step comes on a later frame and new effects
        // are not aged by time that passed before they began.
        ps.playFrame_ = Engine::currentOrNull() ? Time::frameCount() : -1;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& ps) {
        // Clearing stops the system at once, whatever its state; the other behaviour lets living
        // particles finish.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            ps.ClearParticles();
            ps.state_ = State::Stopped;
            ps.time_ = 0;
            return;
        }
        if (ps.state_ == State::Stopped) return;
        ps.stopEmitting_ = true;
        // A paused system has to run again, since its remaining particles could otherwise never
        // age out and it would never reach Stopped.
        if (ps.state_ == State::Paused) ps.state_ = State::Playing;
        ps.BecomeStoppedIfDone();
    });
}

// A system that is still emitting keeps playing after this; one that had only its last particles
// left becomes Stopped.
void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.ClearParticles();
        ps.BecomeStoppedIfDone();
    });
}

// Advances by t directly, without applying simulationSpeed, and leaves the system paused so that
// frames do not move it further until Play.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForTree(withChildren, [t, restart](ParticleSystem& ps) {
        if (restart) {
            ps.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
            ps.Play(false);
        } else if (ps.state_ != State::Playing) {
            ps.Play(false);
        }
        // Steps of at most 1/30 s so that a long jump looks like a run of frames.
        constexpr float kMaxStep = 1.0f / 30;
        // For t = 0.05 this makes one step of 1/30 s and one of about 0.0167 s. It ends early if
        // the system runs out and stops.
        for (float left = t; left > 0 && ps.state_ == State::Playing; left -= kMaxStep)
            ps.Advance(std::min(left, kMaxStep));
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    // A stopped system must play for its new particles to move, but with stopEmitting_ set its own
    // rate and bursts stay off, and it stops again when they are gone. A paused system stays
    // paused.
    if (count > 0 && state_ == State::Stopped) {
        state_ = State::Playing;
        stopEmitting_ = true;
        playFrame_ = Engine::currentOrNull() ? Time::frameCount() : -1;
    }
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && !stopEmitting_ && !emissionDone_;
}

// A playing or paused system counts as alive even with no particles out, for instance during its
// start delay.
bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& ps) {
        return ps.particleCount() > 0 || ps.state_ != State::Stopped;
    };
    if (!withChildren) return alive(*this);
    for (const Ref<ParticleSystem>& ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (ps && alive(*ps)) return true;
    return false;
}

// Moves only the emission clock; existing particles are neither aged nor removed. A time that is
// not finite becomes 0, and a burst exactly at the new time will still fire.
void ParticleSystem::SetTime(float t) {
    time_ = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, std::max(0.0f, main.duration));
    burstFromInclusive_ = true;
    if (time_ < main.duration) emissionDone_ = false;
}

// Stopping needs both an end to emission and no particles left. A paused system is left paused
// even when empty.
void ParticleSystem::BecomeStoppedIfDone() {
    if (state_ == State::Playing && (stopEmitting_ || emissionDone_) && particleCount() == 0) {
        state_ = State::Stopped;
        time_ = 0;
    }
}

void ParticleSystem::ClearParticles() {
    particles_.clear();
    dead_ = aged_ = 0;
}

// Erasing the front shifts all indices, so aged_ has to move down by the same amount. It is const
// because readers trigger it too; the visible particles do not change.
void ParticleSystem::DropDead() const {
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(dead_));
    aged_ -= dead_;
    dead_ = 0;
}

// Life goes from 0 at birth towards 1: with a lifetime of 5 and 2 left it is 1 - 2/5 = 0.6.
// EmitOne's minimum lifetime keeps the divisor above zero.
Color ParticleSystem::AgedColor(const Particle& p) const {
    if (!agedColor_.enabled) return p.startColor;
    const float life = 1 - p.remainingLifetime / p.startLifetime;
    return p.startColor * Color::Lerp(Color::white(), agedColor_.endColor, life);
}

// With endScale 0 and life 0.6, the size is 1 + (0 - 1) * 0.6 = 0.4 of the start size.
float ParticleSystem::AgedSize(const Particle& p) const {
    if (!agedSize_.enabled) return p.startSize;
    const float life = 1 - p.remainingLifetime / p.startLifetime;
    return p.startSize * (1 + (agedSize_.endScale - 1) * life);
}

// Expired entries go first, then the looks are filled in once per step. Entries from aged_ on were
// born since and already hold their start colour and size.
const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
    if (dead_ > 0) DropDead();
    if (!looksWritten_) {
        looksWritten_ = true;
        for (size_t i = 0; i < aged_; ++i) {
            Particle& p = particles_[i];
            p.color = AgedColor(p);
            p.size = AgedSize(p);
        }
    }
    return particles_;
}

float ParticleSystem::Next01() {
    // xorshift32: each system has its own stream, so effects do not disturb the game's random numbers.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never rounds up to 1.
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

// At maxParticles the request is dropped silently; nothing is queued for later.
void ParticleSystem::EmitOne() {
    if (particleCount() >= main.maxParticles) return;
    Vector3 pos, dir{0, 0, 1};
    if (shape.enabled) {
        const float r = std::max(0.0f, shape.radius);
        const float a = Next01() * 6.2831853f;
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Cone: {
                // The square root spreads points evenly over the disc instead of crowding the
                // centre.
                float d = r * std::sqrt(Next01());
                pos = {d * std::cos(a), d * std::sin(a), 0};
                // Tilt grows with distance from the axis: at half the radius, a 30 degree cone
                // tilts by 15. With no radius there is no distance to use, so the tilt is drawn at
                // random.
                float tilt = std::clamp(shape.angle, 0.0f, 90.0f) * kDegToRad * (r > 0 ? d / r : Next01());
                dir = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
                break;
            }
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // A uniform z with a uniform angle around it gives directions spread evenly over
                // the sphere; folding z to its absolute value keeps the +z half.
                float z = Next01() * 2 - 1;
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) z = std::fabs(z);
                float s = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = {s * std::cos(a), s * std::sin(a), z};
                // The cube root fills the volume evenly, as the square root does for a disc.
                pos = dir * (r * std::cbrt(Next01()));
                break;
            }
            case ParticleSystemShapeType::Circle: {
                dir = {std::cos(a), std::sin(a), 0};
                pos = dir * (r * std::sqrt(Next01()));
                break;
            }
            case ParticleSystemShapeType::Point:
                break;
        }
    }
    Particle p;
    p.startSize = p.size = main.startSize;
    p.startColor = p.color = main.startColor;
    p.startLifetime = p.remainingLifetime = std::max(main.startLifetime, 1e-4f);
    Vector3 velocity = dir * main.startSpeed;
    // World particles are fixed in world coordinates at birth and no longer follow the transform;
    // local ones are converted only when drawn.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(velocity);
    } else {
        p.position = pos;
        p.velocity = velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0) return;
    // The particles already out age first; the ones born in this step start at age 0.
    Vector3 gravity{0, -kGravity * main.gravityModifier, 0};
    // Local particles move in the transform's frame, so world-down is turned into that frame each
    // step and stays down as the object rotates.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform()->InverseTransformDirection(gravity);
    const Vector3 fall = gravity * dt;  // the same for every particle
    // Survivors are packed in order, but expired ones at the very front are only counted. From
    // [dead, dead, A, dead, B], dead_ becomes 2, A stays at index 2, B moves to 3 and the size
    // becomes 4.
    size_t kept = dead_;
    for (size_t i = dead_; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) {
            if (kept == dead_) ++dead_, ++kept;  // none kept yet: the front's dead stay where they are
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * dt;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    // Their colour and size at this age: worked out when read or drawn.
    aged_ = kept;
    // The modules are copied so that looks worked out later use the settings of this step, even if
    // they are edited in between.
    agedColor_ = colorOverLifetime;
    agedSize_ = sizeOverLifetime;
    looksWritten_ = false;
    // Erasing only once the dead outnumber the living avoids shifting the whole vector on each
    // step.
    if (dead_ * 2 > particles_.size()) DropDead();

    if (isEmitting()) {
        float run = dt;
        // Only the time left after the delay emits: a 0.1 s step with 0.04 s of delay left runs
        // emission for 0.06 s.
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, run);
            delayLeft_ -= used;
            run -= used;
        }
        // The minimum makes each full lap use up some time, so a looping system with duration 0
        // still finishes this loop.
        const float duration = std::max(main.duration, 1e-4f);
        while (run > 0 && !emissionDone_) {
            // One pass covers one lap or part of it. At time 4.9 of a 5 s loop, a 0.3 s step emits
            // for 0.1 s up to the end, then for 0.2 s from 0.
            const float from = time_;
            const bool reachesEnd = from + run >= duration;
            const float to = reachesEnd ? duration : from + run;
            // Up to the end only what is left of the run is used up; the rest carries into the next lap.
            const float span = reachesEnd ? duration - from : run;
            if (emission.enabled) {
                emitCarry_ += std::max(0.0f, emission.rateOverTime) * span;
                // A hair over the count, so that rates that add up to whole numbers in steps that floats
                // cannot hold exactly (10 per second in steps of 1/30) still give their whole count.
                int n = static_cast<int>(emitCarry_ + 1e-4f);
                emitCarry_ -= static_cast<float>(n);
                for (int i = 0; i < n; ++i) EmitOne();
                for (const Burst& b : emission.bursts) {
                    // A step normally excludes its start, because the previous step's end handled
                    // that moment or the next will: ranges are open at the end except at the lap's
                    // end. The first step after Play, SetTime or a wrap includes its start, so a
                    // burst at 0 fires.
                    bool after = burstFromInclusive_ ? b.time >= from : b.time > from;
                    if (after && (b.time < to || (to >= duration && b.time <= duration)))
                        for (int i = 0; i < b.count; ++i) EmitOne();
                }
            }
            burstFromInclusive_ = false;
            run = reachesEnd ? run - span : 0;
            if (run < 1e-6f) run = 0;  // rounding dust at a lap's end is not a new lap's start
            time_ = to;
            if (reachesEnd) {
                if (main.loop) {
                    time_ = 0;
                    burstFromInclusive_ = true;
                    // A clock set exactly to the end has a zero span; it wraps here and the rest
                    // of the step is given up, so the new lap begins with the next step.
                    if (span <= 0) break;
                } else {
                    emissionDone_ = true;
                }
            }
        }
    }
    BecomeStoppedIfDone();
}

// Appends to out without clearing it. Looks not yet written are computed on the fly, so drawing
// neither modifies nor compacts the particles.
void ParticleSystem::CollectDrawables(std::vector<DrawParticle>& out) const {
    Transform* t = transform();
    Vector3 s = t->lossyScale();
    // A particle has a single size, so the largest axis decides: a scale of (2, -3, 1) gives 3. It
    // applies to world-space particles as well.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    for (size_t i = dead_; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const bool aged = i < aged_ && !looksWritten_;
        out.push_back({local ? t->TransformPoint(p.position) : p.position,
                       (aged ? AgedSize(p) : p.size) * scale, aged ? AgedColor(p) : p.color});
    }
}

void ParticleSystem::ForEachActive(const std::function<void(const ParticleSystem&)>& visit) {
    // Iterating over a copy lets the visitor enable or disable systems without invalidating the
    // loop.
    for (ParticleSystem* ps : std::vector<ParticleSystem*>(Active())) visit(*ps);
}

void ParticleSystem::Awake() {
    // A nonzero seed makes the stream repeatable; 0 asks for a random one. The state itself must
    // not be 0, since xorshift would then return 0 forever.
    random_ = main.randomSeed ? main.randomSeed : Random::NextUInt();
    if (random_ == 0) random_ = 1;
}

void ParticleSystem::Start() {
    // A system already started or posed by Simulate is not restarted.
    if (main.playOnAwake && state_ == State::Stopped) Play(false);
}

void ParticleSystem::LateUpdate() {
    if (state_ != State::Playing || Time::frameCount() == playFrame_) return;
    // A speed of 0 or below gives a zero step, which Advance ignores, so the effect freezes while
    // still Playing.
    Advance(Time::deltaTime() * std::max(0.0f, main.simulationSpeed));
}

void ParticleSystem::OnEnable() {
    auto& active = Active();
    if (std::find(active.begin(), active.end(), this) == active.end()) active.push_back(this);
}

// Only the listing ends; particles and play state are kept for when the system is enabled again.
void ParticleSystem::OnDisable() {
    std::erase(Active(), this);
}

void ParticleSystem::Bind(ComponentBinder<ParticleSystem>& b) {
    b.Field("main", &ParticleSystem::main);
    b.Field("emission", &ParticleSystem::emission);
    b.Field("shape", &ParticleSystem::shape);
    b.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    b.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    b.Field("sortingLayerName", &ParticleSystem::sortingLayerName);
    b.Field("sortingOrder", &ParticleSystem::sortingOrder);
    b.Message("Play", &ParticleSystem::PlayMessage);
    b.Message("Stop", &ParticleSystem::StopMessage);
    b.Message("Clear", &ParticleSystem::ClearMessage);
}

// Play, Stop and Clear take parameters, so the bound messages go through these argument-free forms
// and use the default arguments.
void ParticleSystem::PlayMessage() {
    Play();
}
void ParticleSystem::StopMessage() {
    Stop();
}
void ParticleSystem::ClearMessage() {
    Clear();
}

}  // namespace engine
