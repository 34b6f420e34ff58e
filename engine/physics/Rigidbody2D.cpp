/*
 * Holds the requests and state of a body in the x-y plane for PhysicsWorld to simulate. Forces and
 * torques gather in separate sums for continuous and impulse modes, and move targets wait behind
 * flags. The transform is the source of position and rotation, with the body's origin serving as
 * its centre of mass.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

template <>
struct FieldCodec<RigidbodyType2D> {
    // The match is exact, so "Dynamic" is an error too; after an error the field keeps the value
    // it had.
    static void Read(RigidbodyType2D& out, const DataValue& v, DataContext& ctx) {
        if (v.IsString() && v.text == "dynamic")
            out = RigidbodyType2D::Dynamic;
        else if (v.IsString() && v.text == "kinematic")
            out = RigidbodyType2D::Kinematic;
        else if (v.IsString() && v.text == "static")
            out = RigidbodyType2D::Static;
        else
            ctx.Error(v, "expected a body type \"dynamic\", \"kinematic\" or \"static\"");
    }
    static void Copy(RigidbodyType2D& dst, const RigidbodyType2D& src, CopyContext&) { dst = src; }
};

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Force)
        force_ += force;
    else
        impulse_ += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (mode == ForceMode2D::Force)
        torque_ += torque;
    else
        angularImpulse_ += torque;
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
    AddForce(force, mode);
    // The arm starts at position(), which is also what worldCenterOfMass returns, so a force
    // through the origin adds no turn.
    AddTorque(physics::Cross(worldPosition - position(), force), mode);
}

void Rigidbody2D::MovePosition(Vector2 p) {
    movePosition_ = p;
    hasMove_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
    hasTurn_ = true;
}

Vector2 Rigidbody2D::position() const {
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return transform()->eulerAngles().z;
}

// Angular velocity is kept in degrees, so it is converted before the cross product: at 90 degrees
// per second, a point 2 units along +x gains about (0, 3.14).
Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    Vector2 r = worldPoint - position();
    float w = angularVelocity * Mathf::Deg2Rad;
    return velocity + Vector2(-w * r.y, w * r.x);
}

void Rigidbody2D::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
    registered_ = true;
    // The stored position may be stale after a disabled spell and must not count as the start of a
    // move.
    previousValid_ = false;
}

void Rigidbody2D::OnDisable() {
    registered_ = false;
    if (auto* world = physics::PhysicsWorld::Peek()) world->Remove(this);
}

void Rigidbody2D::Bind(ComponentBinder<Rigidbody2D>& b) {
    b.Field("bodyType", &Rigidbody2D::bodyType);
    b.Field("mass", &Rigidbody2D::mass);
    b.Field("drag", &Rigidbody2D::drag);
    b.Field("angularDrag", &Rigidbody2D::angularDrag);
    b.Field("gravityScale", &Rigidbody2D::gravityScale);
    b.Field("freezeRotation", &Rigidbody2D::freezeRotation);
    b.Field("velocity", &Rigidbody2D::velocity);
    b.Field("angularVelocity", &Rigidbody2D::angularVelocity);
}

}  // namespace engine
