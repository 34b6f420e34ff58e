#pragma once
// A 3D rigid body: the object (and the colliders on it and its children) moves under gravity, forces and
// contacts at the fixed step. Velocities are world-space; angular velocity in radians per second.
//
//   auto body = obj->AddComponent<Rigidbody>();
//   body->mass = 2;
//   body->AddForce({0, 0, 10}, ForceMode::Impulse);     // applied at the next fixed step
//   body->SetCenterOfMass({0, -1.5f, 0});
//   Vector3 v = body->velocity;
//
// Each fixed step: forces (Force, Acceleration) and kicks (Impulse, VelocityChange) added since the last
// step change the velocity, then gravity and drag (v /= 1 + drag x dt); contacts push back; the position
// and rotation follow. A kinematic body is moved by its transform or MovePosition/MoveRotation only and
// pushes dynamic bodies without being pushed. A disabled Rigidbody component is not simulated.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

template <typename T>
class ComponentBinder;
namespace physics {
class PhysicsWorld;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits of Rigidbody::constraints (the values game data uses).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
inline constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
inline constexpr int FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    float maxAngularVelocity = 7;
    int constraints = RigidbodyConstraints::None;
    Vector3 velocity;
    Vector3 angularVelocity;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    // Moves there at the next fixed step (a kinematic body pushes what it meets on the way).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Local to the body's transform (rotation and position, not scale); automatic from the colliders until
    // set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass() { automaticCenterOfMass_ = true; }
    Vector3 worldCenterOfMass() const;
    // Diagonal, in the body's frame; automatic from the colliders.
    Vector3 inertiaTensor() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 position() const;
    Quaternion rotation() const;
    bool IsSleeping() const { return false; }
    void WakeUp() {}
    void Sleep() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<Rigidbody>& b);

    // Data files: "centerOfMass": [x, y, z] sets the centre like SetCenterOfMass.
    struct CenterOfMassField {
        bool set = false;
        Vector3 value;
    };

private:
    friend class physics::PhysicsWorld;
    // Accumulated until the next fixed step, by force mode.
    Vector3 force_, acceleration_, impulse_, velocityChange_;
    Vector3 torque_, angularAcceleration_, angularImpulse_, angularVelocityChange_;
    bool hasMove_ = false, hasTurn_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool automaticCenterOfMass_ = true;
    Vector3 centerOfMass_;
    CenterOfMassField centerOfMassField_;
    bool registered_ = false;
    int solverIndex_ = -1;
    bool previousValid_ = false;  // a kinematic body's velocity comes from how far it moved
    Vector3 previousPosition_;
};

}  // namespace engine
