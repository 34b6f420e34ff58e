// Rigid bodies at the fixed step: gravity, force modes, drag, kinematic moves, centre of mass, constraints,
// resting and bouncing on the ground, in 3D and 2D.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Steps rigid bodies at 0.02 s a frame, which gives one physics step per Step count, and compares
// the outcome with values worked out by hand. The fixture makes a body without a collider, and
// tests of contact add one together with a Contacts component on the same object. Forces and
// kinematic moves are requests that take effect in the next step, so tests check both before and
// after it. Where a test loops over cases, it destroys its body at the end of each round so that
// rounds do not meet.
constexpr float kStep = 0.02f;

// Tallies callbacks for both the 3D and the 2D engine in the same counters. Stay is counted for 3D
// alone, and lastNormal is likewise set by the 3D Enter alone.
class Contacts : public Component, public PhysicsCallbacks {
public:
    int enters = 0, exits = 0, stays = 0;
    Vector3 lastNormal;
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        lastNormal = c.GetContact(0).normal;
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision&) override { ++exits; }
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

class RigidbodyTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterPhysicsTypes();
    }
    // With no collider the body falls freely and touches nothing. The tests that need contact or a
    // mass centre add a collider afterwards.
    Ref<Rigidbody> Body(Vector3 at, float mass = 1) {
        auto obj = Make("Body");
        obj->transform()->SetPosition(at);
        auto rb = obj->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    // The top face lies at y 0: centre -0.5 plus half of the height 1. A unit box at rest on it
    // therefore has its centre at 0.5. It has no Rigidbody, so it stays put.
    Ref<BoxCollider> Ground() {
        auto g = Make("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        auto c = g->AddComponent<BoxCollider>();
        c->size = {40, 1, 40};
        return c;
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityStepByStep) {
    auto rb = Body({0, 10, 0});
    Step(50, kStep);  // 50 steps of 0.02 s: semi-implicit Euler
    const float g = 9.81f, n = 50;
    EXPECT_NEAR(rb->velocity.y, -g * kStep * n, 1e-3);
    // The velocity is updated before the position, so the first step already moves the body. The
    // sum 1 + 2 + ... + 50 = 1275 times 9.81 * 0.0004 is a fall of about 5.0. Moving first and
    // then updating the velocity would give 1225 and about 4.81, well outside the tolerance.
    EXPECT_NEAR(rb->position().y, 10 - g * kStep * kStep * n * (n + 1) / 2, 1e-3);
    rb->useGravity = false;
    Vector3 v = rb->velocity;
    Step(5, kStep);
    EXPECT_EQ(rb->velocity, v);
}

// The four modes differ in whether mass and step length count: 0.1, 0.2, 5 and 10 for the same
// push. The velocity is unchanged until the step, and the second step adds nothing, so what was
// collected is used up once.
TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAtTheNextStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a push of 10 on a body of mass 2
    };
    const Case cases[] = {{ForceMode::Force, 10 / 2.0f * kStep},
                          {ForceMode::Acceleration, 10 * kStep},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        auto rb = Body({0, 0, 0}, 2);
        rb->useGravity = false;
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity, Vector3()) << "not before the step";
        Step(1, kStep);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5) << static_cast<int>(c.mode);
        Step(1, kStep);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-5) << "a force lasts one step";
        Object::Destroy(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, DragSlowsByItsFactorEachStep) {
    auto rb = Body({0, 0, 0});
    rb->useGravity = false;
    rb->drag = 5;
    rb->velocity = {10, 0, 0};
    Step(3, kStep);
    // Each step divides the velocity by 1 + 5 * 0.02 = 1.1, which gives about 7.51 after three.
    // Multiplying by 1 - 0.1 instead would give 7.29.
    EXPECT_NEAR(rb->velocity.x, 10 / std::pow(1 + 5 * kStep, 3), 1e-4);
}

// A kinematic body ignores even a large impulse. MovePosition is kept until the next step, so
// position() still gives the old place straight after the call.
TEST_F(RigidbodyTest, KinematicBodiesMoveOnlyWhereTheyAreSent) {
    auto rb = Body({0, 0, 0});
    rb->isKinematic = true;
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    Step(5, kStep);
    EXPECT_EQ(rb->position(), Vector3(0, 0, 0));
    rb->MovePosition({1, 2, 3});
    EXPECT_EQ(rb->position(), Vector3(0, 0, 0));
    Step(1, kStep);
    EXPECT_EQ(rb->position(), Vector3(1, 2, 3));
}

// The fall of 1.5 units takes about 0.55 s, which leaves over 100 steps of rest for Stay. One
// Enter and no Exit mean that the contact holds through settling; a box that kept hopping would
// count more.
TEST_F(RigidbodyTest, ABoxComesToRestOnTheGroundWithOneEnter) {
    Ground();
    auto rb = Body({0, 2, 0});
    rb->gameObject()->AddComponent<BoxCollider>();
    auto contacts = rb->gameObject()->AddComponent<Contacts>();
    Step(150, kStep);  // 3 s
    EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);
    EXPECT_LT(rb->velocity.magnitude(), 0.05f);
    EXPECT_EQ(contacts->enters, 1);
    EXPECT_EQ(contacts->exits, 0);
    EXPECT_GT(contacts->stays, 50);
    EXPECT_EQ(contacts->lastNormal, Vector3(0, 1, 0));  // from the ground towards the box
    EXPECT_NEAR(rb->transform()->eulerAngles().x, 0, 0.5f);
}

TEST_F(RigidbodyTest, ABouncyBallBouncesAndADeadOneDoesNot) {
    auto ground = Ground();
    // Bounciness is the average of the two sides'.
    for (float bounce : {1.0f, 0.0f}) {
        ground->bounciness = bounce;
        auto rb = Body({0, 3, 0});
        auto s = rb->gameObject()->AddComponent<SphereCollider>();
        s->bounciness = bounce;
        float highest = 0;
        // The start height of 3 would otherwise be the highest point, so heights count just from
        // the first time the ball is near the ground.
        bool landed = false;
        for (int i = 0; i < 150; ++i) {
            Step(1, kStep);
            if (rb->position().y < 0.6f) landed = true;
            if (landed) highest = std::max(highest, rb->position().y);
        }
        if (bounce > 0)
            EXPECT_GT(highest, 2.5f);  // nearly back to where it fell from
        else
            EXPECT_LT(highest, 0.6f);
        Object::Destroy(rb->gameObject());
        Step(1, kStep);
    }
}

// The mass centre follows the colliders without a step being needed. A value set by hand wins
// until it is reset. The body is at the origin and unturned, so local and world centre are the
// same here. The inertia of the cube is 1 * (1 + 1) / 12 = 1/6.
TEST_F(RigidbodyTest, CentreOfMassFollowsTheCollidersUntilSet) {
    auto rb = Body({0, 0, 0});
    auto box = rb->gameObject()->AddComponent<BoxCollider>();
    box->center = {0, 1, 0};
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 1, 0));
    rb->SetCenterOfMass({0, -1.5f, 0});
    EXPECT_EQ(rb->worldCenterOfMass(), Vector3(0, -1.5f, 0));
    rb->ResetCenterOfMass();
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 1, 0));
    EXPECT_NEAR(rb->inertiaTensor().x, 1 / 6.0f, 1e-4);  // a unit cube of mass 1 about its centre
}

// The push along z at x 0.5 gives an angular impulse of -0.5 about y; divided by the inertia of
// 1/6 that is a spin of about -3, well past the -1 asked for. Freezing rotation removes the spin
// but not the linear velocity, which is 1 in both rounds.
TEST_F(RigidbodyTest, APushOffCentreTurnsTheBodyAndConstraintsHoldIt) {
    for (int constraints : {RigidbodyConstraints::None, RigidbodyConstraints::FreezeRotation}) {
        auto rb = Body({0, 0, 0});
        rb->useGravity = false;
        rb->gameObject()->AddComponent<BoxCollider>();
        rb->constraints = constraints;
        rb->AddForceAtPosition({0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
        Step(1, kStep);
        if (constraints == RigidbodyConstraints::None)
            EXPECT_LT(rb->angularVelocity.y, -1);  // turns about -y
        else
            EXPECT_EQ(rb->angularVelocity, Vector3());
        EXPECT_NEAR(rb->velocity.z, 1, 1e-5);
        Object::Destroy(rb->gameObject());
    }
}

// The box on its own would put the mass centre at the origin, so the value checked shows that the
// one from the data wins. The constraints are given as a plain number that must equal
// FreezeRotation.
TEST_F(RigidbodyTest, BodiesFromDataTakeTheirFields) {
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(R"({"objects": [{"name": "Car", "components": [
        {"type": "Rigidbody", "fields": {"mass": 1500, "drag": 0.1, "centerOfMass": [0, -1.5, 0], "constraints": 112}},
        {"type": "BoxCollider", "fields": {"size": [2, 1, 4], "isTrigger": false, "friction": 1}}]}]})",
                                                  "car.scene", *engine().activeScene()));
    auto rb = GameObject::Find("Car")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 1500);
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, -1.5f, 0));
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->gameObject()->GetComponent<BoxCollider>()->size, Vector3(2, 1, 4));
}

// Ball and ground differ in z yet still collide, and the ball keeps its z of 3 while the 2D engine
// moves it in x and y.
TEST_F(RigidbodyTest, TwoDimensionalBodiesFallAndRestOnTheGround) {
    auto ground = Make("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->size = {20, 1};
    auto ball = Make("Ball");
    ball->transform()->SetPosition({0, 2, 3});
    ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
    auto rb = ball->AddComponent<Rigidbody2D>();
    auto contacts = ball->AddComponent<Contacts>();
    Step(150, kStep);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(ball->transform()->position().z, 3);
    EXPECT_EQ(contacts->enters, 1);
    EXPECT_EQ(contacts->exits, 0);
    rb->gravityScale = 0;
    // Gravity and leftover velocity are taken away first, so the speed after the step comes from
    // the impulse alone.
    rb->velocity = {};
    rb->AddForce({0, 4}, ForceMode2D::Impulse);
    Step(1, kStep);
    EXPECT_NEAR(rb->velocity.y, 4, 1e-4);
}

}  // namespace
