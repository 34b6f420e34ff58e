// The particle observers poll their emitters: a reusable effect hides and reports its end, a one-shot one
// destroys itself, both at the first check after the last particle is gone.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "pools/ParticleDestroyer.h"
#include "pools/ParticleHideObserver.h"
#include "pools/eff_Shoot.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;

class ParticleObserverTest : public test::EngineFixture {
protected:
    // An emitter of one burst whose particles live `life` seconds (a child, to check the whole tree).
    Ref<GameObject> Effect(float life) {
        auto fx = Make("Effect");
        auto ps = Make("Burst", fx->transform())->AddComponent<ParticleSystem>();
        ps->main.loop = false;
        ps->main.duration = 0.1f;
        ps->main.startLifetime = life;
        ps->main.playOnAwake = false;
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {{0, 5}};
        return fx;
    }
};

TEST_F(ParticleObserverTest, AShownEffectHidesAtTheFirstCheckAfterItsParticlesEnd) {
    auto fx = Effect(2.5f);
    fx->SetActive(false);
    auto observer = fx->AddComponent<ParticleHideObserver>();
    int ends = 0;
    observer->endDelegate.Add([&](Ref<GameObject> ended) {
        EXPECT_EQ(ended, fx);
        ++ends;
    });
    observer->ShowEffect();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(StepUntil([&] { return ends > 0; }, 400));
    EXPECT_NEAR(engine::Time::time(), 3.0f, 0.02f);  // the 3 s check, not the 2.5 s end
    EXPECT_FALSE(fx->activeSelf());

    observer->ShowEffect();  // reusable: shown and reported again
    EXPECT_TRUE(StepUntil([&] { return ends > 1; }, 400));
    EXPECT_EQ(ends, 2);
}

TEST_F(ParticleObserverTest, AnEffectWithoutEmittersEndsAtItsFirstCheck) {
    auto fx = Make("Empty");
    auto observer = fx->AddComponent<ParticleHideObserver>();
    observer->checkInterval = 0.5f;
    int ends = 0;
    observer->endDelegate.Add([&](Ref<GameObject>) { ++ends; });
    observer->ShowEffect();
    Step(29);
    EXPECT_EQ(ends, 0);
    Step(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(ParticleObserverTest, AOneShotEffectDestroysItselfOnceItsParticlesAreGone) {
    auto fx = Effect(1.2f);
    fx->GetComponentInChildren<ParticleSystem>()->Play();
    fx->AddComponent<OrbKit::ParticleDestroyer>()->checkInterval = 0.5f;
    Step(60);  // 1 s: still alive
    EXPECT_TRUE(fx);
    Step(32);  // the 1.5 s check finds it stopped
    EXPECT_FALSE(fx);
}

TEST_F(ParticleObserverTest, AShotHidesItsBulletThenKicksItsBodyAndGoes) {
    auto shot = Make("Shot");
    shot->SetActive(false);
    auto ball = Make("Ball", shot->transform());
    auto body = shot->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    auto effect = shot->AddComponent<eff_Shoot>();
    effect->_Bullet = ball;
    effect->_StartPos = {1, 2, 3};
    effect->_shootWaitTime = 0.5f;
    effect->_speed = 10;
    shot->SetActive(true);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(shot->transform()->position(), engine::Vector3(1, 2, 3));
    Step(29);
    EXPECT_FALSE(ball->activeSelf());
    Step(2);
    EXPECT_TRUE(ball->activeSelf());
    Step(2);
    EXPECT_NEAR(body->velocity.z, 10, 1e-3);  // forward x speed, mass 1
    Step(60 * 3);
    EXPECT_FALSE(shot);
}

}  // namespace
