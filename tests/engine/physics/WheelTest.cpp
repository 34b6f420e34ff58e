// A four-wheeled car on the ground: it settles on its springs, drives forward under motor torque (the
// wheels' rpm rising with its speed), turns when steered and stops when braked.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

class WheelTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterPhysicsTypes();
        auto ground = Make("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        auto car = Make("Car");
        car->transform()->SetPosition({0, 1, 0});
        car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4};
        body = car->AddComponent<Rigidbody>();
        body->mass = 1200;
        body->SetCenterOfMass({0, -0.5f, 0});
        const Vector3 corners[] = {
            {-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.4f}, {0.8f, -0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            auto w = Make(i < 2 ? "Front" : "Back", car->transform());
            w->transform()->SetLocalPosition(corners[i]);
            wheels[i] = w->AddComponent<WheelCollider>();
            wheels[i]->radius = 0.35f;
        }
    }
    float Speed() const { return body->velocity.magnitude(); }
    Ref<Rigidbody> body;
    Ref<WheelCollider> wheels[4];
};

TEST_F(WheelTest, SettlesDrivesTurnsAndBrakes) {
    Step(100, kStep);
    for (auto& w : wheels) EXPECT_TRUE(w->isGrounded());
    const float restY = body->position().y;
    EXPECT_GT(restY, 0.3f);  // held up by the springs, the body clear of the ground
    EXPECT_LT(Speed(), 0.05f);
    EXPECT_NEAR(std::fabs(wheels[0]->rpm()), 0, 5);

    for (int i = 2; i < 4; ++i) wheels[i]->motorTorque = 600;
    Step(150, kStep);  // 3 s of throttle
    EXPECT_GT(body->position().z, 2);
    EXPECT_GT(body->velocity.z, 1);
    EXPECT_NEAR(body->position().x, 0, 0.05f);
    // Rolling: rpm = speed / (2 pi r) x 60.
    EXPECT_NEAR(wheels[0]->rpm(), body->velocity.z / (2 * 3.14159f * 0.35f) * 60, 5);

    for (int i = 0; i < 2; ++i) wheels[i]->steerAngle = 20;
    Vector3 before = body->transform()->forward();
    Step(100, kStep);
    Vector3 after = body->transform()->forward();
    EXPECT_GT(Vector3::Angle(before, after), 10);   // it turned
    EXPECT_GT(after.x, before.x);                   // to the right (positive steer)
    EXPECT_NEAR(body->position().y, restY, 0.15f);  // still on its wheels

    for (auto& w : wheels) w->motorTorque = 0, w->brakeTorque = 3000, w->steerAngle = 0;
    Step(200, kStep);
    EXPECT_LT(Speed(), 0.1f);
    Vector3 p;
    Quaternion q;
    wheels[0]->GetWorldPose(p, q);
    EXPECT_LT(p.y, body->position().y);
}

TEST_F(WheelTest, AWheelInTheAirSpinsUpFromItsMotor) {
    body->transform()->SetPosition({0, 50, 0});
    body->useGravity = false;
    wheels[2]->motorTorque = 100;
    Step(10, kStep);
    EXPECT_FALSE(wheels[2]->isGrounded());
    EXPECT_GT(wheels[2]->rpm(), 100);
    EXPECT_FLOAT_EQ(wheels[0]->rpm(), 0);
}

}  // namespace
