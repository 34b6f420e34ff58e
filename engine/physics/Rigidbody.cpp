/*
 * Collects what game code asks of a 3D body and leaves the simulation to PhysicsWorld. Force and
 * torque calls add to one accumulator per mode, and move calls store a target with a flag, so
 * neither velocity nor transform changes here. Position and rotation are read straight from the
 * transform, while the mass centre is either a value set by hand or one worked out by
 * PhysicsWorld::MassOf.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

template <>
struct FieldCodec<Rigidbody::CenterOfMassField> {
    // Raises the flag along with the value, so that Awake can tell a centre written as (0, 0, 0)
    // from one left out.
    static void Read(Rigidbody::CenterOfMassField& out, const DataValue& v, DataContext& ctx) {
        FieldCodec<Vector3>::Read(out.value, v, ctx);
        out.set = true;
    }
    static void Copy(Rigidbody::CenterOfMassField& dst, const Rigidbody::CenterOfMassField& src,
                     CopyContext&) {
        dst = src;
    }
};

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
}

// The body's rotation at the time of the call turns the force into world space; turning the body
// afterwards does not redirect it.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    AddForce(force, mode);
    // The arm runs from the world centre of mass: (0, 0, 10) applied 2 units along x from it adds
    // a torque of (0, -20, 0). Passing the same mode keeps both halves in matching accumulators.
    AddTorque(Vector3::Cross(worldPosition - worldCenterOfMass(), force), mode);
}

void Rigidbody::MovePosition(Vector3 p) {
    movePosition_ = p;
    hasMove_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    moveRotation_ = Quaternion::Normalize(q);
    hasTurn_ = true;
}

Vector3 Rigidbody::centerOfMass() const {
    // In automatic mode each call runs MassOf again, also when reached through AddForceAtPosition
    // or GetPointVelocity.
    if (!automaticCenterOfMass_) return centerOfMass_;
    Vector3 centre, inertia;
    physics::PhysicsWorld::Get().MassOf(*this, centre, inertia);
    return centre;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    automaticCenterOfMass_ = false;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Built from position and rotation, not TransformPoint, so the object's scale does not stretch
    // the offset.
    return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    Vector3 centre, inertia;
    physics::PhysicsWorld::Get().MassOf(*this, centre, inertia);
    return inertia;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity + Vector3::Cross(angularVelocity, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::Awake() {
    if (centerOfMassField_.set) SetCenterOfMass(centerOfMassField_.value);
}

void Rigidbody::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
    registered_ = true;
    // Forgets the position from before a disabled spell, so that it is not taken for the start of
    // a move.
    previousValid_ = false;
}

void Rigidbody::OnDisable() {
    registered_ = false;
    if (auto* world = physics::PhysicsWorld::Peek()) world->Remove(this);
}

void Rigidbody::Bind(ComponentBinder<Rigidbody>& b) {
    b.Field("mass", &Rigidbody::mass);
    b.Field("drag", &Rigidbody::drag);
    b.Field("angularDrag", &Rigidbody::angularDrag);
    b.Field("useGravity", &Rigidbody::useGravity);
    b.Field("isKinematic", &Rigidbody::isKinematic);
    b.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
    b.Field("constraints", &Rigidbody::constraints);
    b.Field("velocity", &Rigidbody::velocity);
    b.Field("angularVelocity", &Rigidbody::angularVelocity);
    b.Field("centerOfMass", &Rigidbody::centerOfMassField_);
}

}  // namespace engine
