#pragma once
// A wheel for a Rigidbody on its object or a parent: a ray down the body's up axis finds the ground, a
// spring-damper holds the body up, the tyre drives (motorTorque / radius), brakes and grips sideways, and
// the wheel's rpm follows its rolling speed. Good enough to drive a simple car; not a tyre model.
//
//   auto wheel = wheelObject->AddComponent<WheelCollider>();   // under the car's Rigidbody
//   wheel->motorTorque = 300;       // N m; negative reverses
//   wheel->steerAngle = 20;         // degrees about the body's up axis
//   float rpm = wheel->rpm();
//
// Each fixed step, before the body moves: suspension force = spring x (rest - extension) + damper x
// compression speed (never pulling), at the contact point; forward force = motorTorque / radius, less the
// brake (brakeTorque / radius, never reversing the wheel), and a sideways force that cancels sliding,
// both capped by friction stiffness x the suspension force. The wheel does not collide otherwise.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

template <typename T>
class ComponentBinder;
template <typename T>
class FieldList;
class Collider;
class Rigidbody;
namespace physics {
class PhysicsWorld;
}

struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;  // rest point along the travel: 0 fully out, 1 fully in
    static void BindFields(FieldList<JointSpring>& f);
};

struct WheelFrictionCurve {
    float stiffness = 1;
    static void BindFields(FieldList<WheelFrictionCurve>& f);
};

struct WheelHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0;
    float forwardSlip = 0;
    float sidewaysSlip = 0;
};

class WheelCollider : public Component {
public:
    float mass = 20;
    float radius = 0.5f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0;
    Vector3 center;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel's centre is and how it is turned (steer and spin), for drawing a wheel mesh.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    Ref<Rigidbody> attachedRigidbody() const;
    float sprungMass() const { return sprungMass_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<WheelCollider>& b);

private:
    friend class physics::PhysicsWorld;
    float rpm_ = 0;
    float spin_ = 0;        // radians about the axle
    float angular_ = 0;     // radians per second
    float extension_ = -1;  // last suspension extension; negative: not yet measured
    float sprungMass_ = 0;
    bool grounded_ = false;
    WheelHit hit_;
    bool registered_ = false;
};

}  // namespace engine
