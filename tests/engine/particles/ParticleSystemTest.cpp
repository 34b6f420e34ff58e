// Particle systems in game time, frame by frame: emission by rate and bursts, the end of a run, stopping
// with and without clearing, pausing, children, Simulate, motion in local and world space, and data files.
#include <gmock/gmock.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives particle systems through whole frames of game time and checks the state they are left in.
// The fixture builds one system, "Sparks", that gives one particle per 0.1 s step: a rate of 10
// times 0.1. Its particles live 5 s unless a test shortens that, so a count after n steps can be
// worked out by hand. Tests change the modules first, then call Play, then step. Counts returns
// the number of living particles after each step, which makes births and deaths visible as a
// sequence. The last test builds its own system from scene text instead.
constexpr float kDt = 0.1f;

class ParticleSystemTest : public test::EngineFixture {
protected:
    // The base SetUp comes first because Make and AddComponent need the engine it prepares.
    // Clearing playOnAwake before the first step leaves each test to decide when its run begins.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterParticleTypes();
        ps = Make("Sparks")->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startLifetime = 5;
        ps->emission.rateOverTime = 10;
        ps->shape.shapeType = ParticleSystemShapeType::Point;
        ps->main.startSpeed = 2;
    }
    // The count is read after the step, so the first entry is the state at the end of the first
    // frame, not the state at the call. Calling it again carries on from where the last call
    // stopped.
    std::vector<int> Counts(int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            Step(1, kDt);
            out.push_back(ps->particleCount());
        }
        return out;
    }
    Ref<ParticleSystem> ps;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateFromTheFrameAfterPlay) {
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_THAT(Counts(3), ElementsAre(1, 2, 3));
    EXPECT_NEAR(ps->time(), 0.3f, 1e-5);
}

// The particle born at 0.1 is still there at 0.3, aged 0.2, and gone at 0.4, aged 0.3. The one
// born at 0.3 goes at 0.6, and with it the run ends: the system counts as stopped and its time is
// back at 0, not left at the duration.
TEST_F(ParticleSystemTest, ARunEndsWhenItsLastParticleDies) {
    ps->main.loop = false;
    ps->main.duration = 0.3f;
    ps->main.startLifetime = 0.25f;
    ps->Play();
    // Emits in the steps ending at 0.1, 0.2, 0.3; each lives 0.25 s (through three steps).
    EXPECT_THAT(Counts(6), ElementsAre(1, 2, 3, 2, 1, 0));
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FLOAT_EQ(ps->time(), 0);
}

// At 8 a second and 1/8 s a step one particle is born per step. The last comes at step 12 (1.5 s)
// and lives 8 more steps, so death falls exactly on step 20. An age equal to the lifetime
// therefore counts as dead; one step too many would give 21. The bound of 100 keeps a run that
// fails to end from hanging the test.
TEST_F(ParticleSystemTest, AnEffectThatEndsAfterTwoAndAHalfSecondsIsDeadThere) {
    // Steps of 1/8 s add up exactly: the last particle is born at 1.5 s and lives 1 s.
    ps->main.loop = false;
    ps->main.duration = 1.5f;
    ps->main.startLifetime = 1.0f;
    ps->emission.rateOverTime = 8;
    ps->Play();
    int frames = 0;
    while (ps->IsAlive() && frames < 100) Step(1, 0.125f), ++frames;
    EXPECT_EQ(frames, 20);
}

// With a lifetime of 5 s nothing dies here, so the counts only add up. The burst at 0 shows after
// the first step, the one at 0.25 in the step ending at 0.3, and the burst at 0 comes again in the
// step ending at 0.6, just past the 0.5 s loop: 5 + 3 = 8.
TEST_F(ParticleSystemTest, BurstsComeAtTheirTimeEveryLoop) {
    ps->emission.rateOverTime = 0;
    ps->main.duration = 0.5f;
    ps->emission.bursts = {{0, 3}, {0.25f, 2}};
    ps->Play();
    EXPECT_THAT(Counts(6), ElementsAre(3, 3, 5, 5, 5, 8));
}

// Particles are born at 0.1, 0.2 and 0.3 and live 0.2 s. After Stop, the step to 0.4 leaves just
// the last of them and the step to 0.5 none. Until then the system still counts as playing though
// it no longer emits, so isEmitting and isPlaying must not be taken for the same thing.
TEST_F(ParticleSystemTest, StopEmittingLetsParticlesRunOutAndClearStopsAtOnce) {
    ps->main.startLifetime = 0.2f;
    ps->Play();
    Step(3, kDt);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_THAT(Counts(3), ElementsAre(1, 0, 0));
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Step(2, kDt);
    // Clearing takes effect within the call: the checks below run without another step.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, EmissionOffKeepsPlayingWithoutNewParticles) {
    ps->Play();
    Step(2, kDt);
    ps->emission.enabled = false;
    EXPECT_THAT(Counts(3), ElementsAre(2, 2, 2));
    EXPECT_TRUE(ps->isPlaying());
    ps->emission.enabled = true;
    // Exactly one particle is added, so the three steps with emission off are not made up for
    // afterwards.
    EXPECT_THAT(Counts(1), ElementsAre(3));
}

TEST_F(ParticleSystemTest, PauseHoldsTheParticlesWhereTheyAre) {
    ps->Play();
    Step(2, kDt);
    ps->Pause();
    Vector3 at = ps->particles()[0].position;
    Step(5, kDt);
    EXPECT_EQ(ps->particles()[0].position, at);
    EXPECT_EQ(ps->particleCount(), 2);
    // Play after Pause resumes the run: the two held particles are kept and the count goes on to
    // 3.
    ps->Play();
    Step(1, kDt);
    EXPECT_EQ(ps->particleCount(), 3);
    // A time scale of 0 has the same effect as a pause without touching the system: frames go by,
    // but no game time passes for emission.
    Time::SetTimeScale(0);
    Step(3, kDt);
    EXPECT_EQ(ps->particleCount(), 3);
}

// A local particle keeps its position relative to the object, so moving and scaling the transform
// after its birth changes where it is drawn: 0.2 along z times 2 gives 0.4, and the size 0.5 times
// 2 gives 1. A world particle stays where it was born. Its speed is set to 0 so that any change in
// position could come from the object alone.
TEST_F(ParticleSystemTest, ParticlesMoveInLocalOrWorldSpaceAndAreDrawnInTheWorld) {
    ps->main.startSize = 0.5f;
    ps->Play();
    Step(1, kDt);  // born at the origin, moving +z at 2
    Step(1, kDt);
    ASSERT_GE(ps->particleCount(), 1);
    EXPECT_EQ(ps->particles()[0].position, Vector3(0, 0, 0.2f));
    Transform* t = ps->transform();
    t->SetPosition({10, 0, 0});
    t->SetLocalScale({2, 2, 2});
    std::vector<ParticleSystem::DrawParticle> drawn;
    ps->CollectDrawables(drawn);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].position, Vector3(10, 0, 0.4f));  // local: follows the object, scaled
    EXPECT_FLOAT_EQ(drawn[0].size, 1.0f);

    auto world = Make("Smoke")->AddComponent<ParticleSystem>();
    world->main.playOnAwake = false;
    world->main.simulationSpace = ParticleSystemSimulationSpace::World;
    world->shape.shapeType = ParticleSystemShapeType::Point;
    world->main.startSpeed = 0;
    world->Play();
    Step(1, kDt);
    world->transform()->SetPosition({5, 5, 0});
    // Emptied so that index 0 cannot be a particle of the first system.
    drawn.clear();
    world->CollectDrawables(drawn);
    EXPECT_EQ(drawn.at(0).position, Vector3(0, 0, 0));  // world: left behind
}

TEST_F(ParticleSystemTest, GravityAndChangesOverLifetime) {
    ps->main.startSpeed = 0;
    ps->main.gravityModifier = 1;
    ps->main.startLifetime = 1;
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->Play();
    Step(1, kDt);
    // Switched off after one birth, so there is a single particle to look at. It then ages five
    // steps, 0.5 s of its 1 s life: gravity has acted for 0.5 s, and alpha and size have both
    // fallen to half.
    ps->emission.enabled = false;
    Step(5, kDt);
    const auto& p = ps->particles().at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
    EXPECT_NEAR(p.size, 0.5f, 1e-4);
}

// Colour and size are worked out when read: what is read (the particles or the drawing, in either order)
// is what the last step made of each particle's age, with the modules as that step found them; the ones
// born after it, and after a clear, read their start values.
TEST_F(ParticleSystemTest, ColourAndSizeReadAreTheLastStepsWhateverIsReadFirst) {
    ps->main.startSpeed = 0;
    ps->main.startLifetime = 1;
    ps->main.startColor = Color(1, 0.5f, 0.25f, 1);
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.endScale = 3;
    ps->Play();
    Step(1, kDt);
    ps->emission.enabled = false;
    Step(5, kDt);  // the first particle is half way
    ps->Emit(1);   // a newcomer after the step
    std::vector<ParticleSystem::DrawParticle> drawnFirst;
    ps->CollectDrawables(drawnFirst);
    ps->colorOverLifetime.endColor = Color(0, 0, 0, 0);  // shows from the next step on
    ps->sizeOverLifetime.enabled = false;
    const auto& read = ps->particles();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_NEAR(read[0].color.a, 0.5f, 1e-4);
    EXPECT_NEAR(read[0].color.g, 0.5f, 1e-4);  // the fade to white keeps the start's green
    EXPECT_NEAR(read[0].size, 2.0f, 1e-4);
    EXPECT_EQ(read[1].color, ps->main.startColor);
    EXPECT_EQ(read[1].size, 1.0f);
    std::vector<ParticleSystem::DrawParticle> drawnAfter;
    ps->CollectDrawables(drawnAfter);
    ASSERT_EQ(drawnFirst.size(), 2u);
    ASSERT_EQ(drawnAfter.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(drawnFirst[i].color, read[i].color) << i;
        EXPECT_EQ(drawnFirst[i].size, read[i].size) << i;
        EXPECT_EQ(drawnAfter[i].color, read[i].color) << i;
    }

    Step(1, kDt);  // now with the changed modules
    EXPECT_NEAR(ps->particles()[0].color.g, 0.5f * 0.4f, 1e-4);
    EXPECT_EQ(ps->particles()[0].size, 1.0f);

    ps->Clear();
    ps->Emit(1);
    drawnAfter.clear();
    ps->CollectDrawables(drawnAfter);
    ASSERT_EQ(drawnAfter.size(), 1u);
    EXPECT_EQ(drawnAfter[0].color, ps->main.startColor);
    EXPECT_EQ(ps->particles()[0].color, ps->main.startColor);
}

// A steady stream, the oldest dying first: what is drawn is what is read, oldest first, and a long run of
// drawing alone keeps no more than about the live particles' worth of room.
TEST_F(ParticleSystemTest, AStreamIsDrawnAsReadOldestFirstInBoundedRoom) {
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 40;
    ps->colorOverLifetime.enabled = true;
    ps->Play();
    std::vector<ParticleSystem::DrawParticle> drawn;
    for (int frame = 0; frame < 400; ++frame) {
        Step(1, 1.0f / 60);
        drawn.clear();
        ps->CollectDrawables(drawn);
        ASSERT_EQ(static_cast<int>(drawn.size()), ps->particleCount()) << frame;
    }
    const auto& read = ps->particles();
    ASSERT_EQ(read.size(), drawn.size());
    EXPECT_LE(read.capacity(), 4 * read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(drawn[i].color, read[i].color) << i;
        EXPECT_EQ(drawn[i].position, read[i].position) << i;
    }
    for (size_t i = 1; i < read.size(); ++i)
        EXPECT_LE(read[i - 1].remainingLifetime, read[i].remainingLifetime) << i;
}

// Play, Stop and IsAlive take in the systems on child objects by default, and passing false limits
// the call to this one. The second Stop still reaches the child although the parent has already
// stopped.
TEST_F(ParticleSystemTest, CallsReachTheSystemsBelowUnlessAskedNotTo) {
    auto child = Make("Child", ps->transform())->AddComponent<ParticleSystem>();
    child->main.playOnAwake = false;
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive(false));
    EXPECT_TRUE(ps->IsAlive());  // the child still plays
    ps->Stop();
    Step(1, kDt);
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleSystemTest, SimulateRunsAtOnceAndLeavesItPaused) {
    ps->Simulate(1.0f);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_NEAR(ps->time(), 1.0f, 1e-4);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 15);
    ps->main.maxParticles = 12;
    // A second Simulate starts afresh. Had it carried on from the 15 particles, the count could
    // not have come out at 10, below the limit of 12.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWithTheComponentAndDataSetsTheModules) {
    // Field names in the data match the members of the modules, and enum values are given as text.
    // The colour's last two hex digits are its alpha, 80 being 128 of 255. The first step starts
    // the component and the second brings the burst at time 0.
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(R"({"objects": [{"name": "Puff", "components": [
        {"type": "ParticleSystem", "fields": {
          "main": {"duration": 2, "loop": false, "startLifetime": 0.5, "startSize": 0.3, "startColor": "#FF000080",
                   "simulationSpace": "world"},
          "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 4}]},
          "shape": {"shapeType": "circle", "radius": 0.1},
          "sortingOrder": 3}}]}]})",
                                                  "puff.scene", *engine().activeScene()));
    auto puff = GameObject::Find("Puff")->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(puff->main.startSize, 0.3f);
    EXPECT_EQ(puff->main.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(puff->shape.shapeType, ParticleSystemShapeType::Circle);
    EXPECT_EQ(puff->sortingOrder, 3);
    Step(1, kDt);  // started: plays from the next frame
    EXPECT_TRUE(puff->isPlaying());
    Step(1, kDt);
    EXPECT_EQ(puff->particleCount(), 4);
    EXPECT_EQ(puff->particles()[0].color, Color(1, 0, 0, 128 / 255.0f));
    int visited = 0;
    ParticleSystem::ForEachActive([&](const ParticleSystem&) { ++visited; });
    // The two are "Puff" and the fixture's own system, which counts although it was not played in
    // this test.
    EXPECT_EQ(visited, 2);
    std::vector<std::string> errors;
    // A bad enum value makes the build fail and is reported with the source name and line. The
    // text is a single line, hence the 1.
    EXPECT_FALSE(ObjectBuilder::BuildSceneFromText(
        R"({"objects": [{"components": [{"type": "ParticleSystem", "fields": {"shape": {"shapeType": "star"}}}]}]})",
        "bad.scene", *engine().activeScene(), &errors));
    EXPECT_THAT(errors.at(0), ::testing::HasSubstr("bad.scene:1:"));
}

}  // namespace
