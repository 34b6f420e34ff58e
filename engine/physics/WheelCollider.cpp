/*
 * Simulates wheels as rays instead of solid shapes. In PhysicsWorld::Wheels each wheel casts down
 * its body's up axis, turns the hit distance into a suspension force, then derives drive, brake
 * and side forces limited by that load. The forces go into the Rigidbody's accumulators, so this
 * has to run before the step that consumes them. The results stay on the wheel, where
 * GetGroundHit, GetWorldPose and rpm read them until the next step.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318531f;
constexpr float kRadPerSecondToRpm = 60.0f / kTwoPi;
}  // namespace

void JointSpring::BindFields(FieldList<JointSpring>& f) {
    f.Field("spring", &JointSpring::spring);
    f.Field("damper", &JointSpring::damper);
    f.Field("targetPosition", &JointSpring::targetPosition);
}

void WheelFrictionCurve::BindFields(FieldList<WheelFrictionCurve>& f) {
    f.Field("stiffness", &WheelFrictionCurve::stiffness);
}

Ref<Rigidbody> WheelCollider::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody>();
}

// When the wheel is off the ground, hit is left as the caller passed it.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Ref<Rigidbody> rb = attachedRigidbody();
    Quaternion body = rb ? rb->transform()->rotation() : transform()->rotation();
    Vector3 up = body * Vector3::up();
    // Before the first measurement extension_ is -1, and the wheel is then placed at full travel.
    float extension = extension_ >= 0 ? extension_ : suspensionDistance;
    position = transform()->TransformPoint(center) - up * extension;
    // Applied right to left: spin about the axle first, then steer, then the body's rotation.
    // Another order would tilt the axle as the wheel rolls. The factor turns radians into degrees.
    rotation = body * Quaternion::Euler(0, steerAngle, 0) *
               Quaternion::AngleAxis(spin_ * 57.2957795f, Vector3::right());
}

void WheelCollider::OnEnable() {
    physics::PhysicsWorld::Get().Add(this);
    registered_ = true;
}

void WheelCollider::OnDisable() {
    registered_ = false;
    // Cleared so that a disabled wheel does not go on reporting its last contact.
    grounded_ = false;
    if (auto* world = physics::PhysicsWorld::Peek()) world->Remove(this);
}

void WheelCollider::Bind(ComponentBinder<WheelCollider>& b) {
    b.Field("mass", &WheelCollider::mass);
    b.Field("radius", &WheelCollider::radius);
    b.Field("wheelDampingRate", &WheelCollider::wheelDampingRate);
    b.Field("suspensionDistance", &WheelCollider::suspensionDistance);
    b.Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
    b.Field("center", &WheelCollider::center);
    b.Field("suspensionSpring", &WheelCollider::suspensionSpring);
    b.Field("forwardFriction", &WheelCollider::forwardFriction);
    b.Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
    b.Field("motorTorque", &WheelCollider::motorTorque);
    b.Field("brakeTorque", &WheelCollider::brakeTorque);
    b.Field("steerAngle", &WheelCollider::steerAngle);
}

namespace physics {

void PhysicsWorld::Wheels(float dt) {
    if (wheels_.empty()) return;
    // Wheels are counted before any is simulated, because each one's share of the mass needs the
    // body's total: four wheels under 1200 kg carry 300 each.
    std::map<Rigidbody*, int> perBody;
    for (WheelCollider* w : wheels_) {
        Ref<Rigidbody> rb = w->attachedRigidbody();
        if (rb && rb->registered_) ++perBody[rb.get()];
    }
    std::vector<Hit3> hits;
    for (WheelCollider* w : wheels_) {
        Ref<Rigidbody> body = w->attachedRigidbody();
        Rigidbody* rb = body && body->registered_ ? body.get() : nullptr;
        // The lower limits on radius and inertia keep the divisions below finite when data gives
        // zero.
        const float radius = std::max(w->radius, 1e-3f);
        const float wheelInertia = std::max(0.5f * w->mass * radius * radius, 1e-4f);
        if (!rb || rb->isKinematic) {
            w->grounded_ = false;
            continue;
        }
        Quaternion q = rb->transform()->rotation();
        Vector3 up = q * Vector3::up();
        Vector3 origin = w->transform()->TransformPoint(w->center);
        const float travel = std::max(0.0f, w->suspensionDistance);
        hits.clear();
        // The ray ends where the bottom of the fully extended wheel would be. Passing rb as the
        // body to ignore keeps the car's own colliders from counting as ground.
        RaycastAll3(origin, -up, travel + radius, Physics::DefaultRaycastLayers, false, hits, rb);
        const Hit3* nearest = nullptr;
        for (const Hit3& h : hits)
            if (!nearest || h.distance < nearest->distance) nearest = &h;
        w->sprungMass_ = rb->mass / static_cast<float>(std::max(1, perBody[rb]));
        if (!nearest) {
            // In the air: the engine spins the wheel up, the brake and the bearing slow it down.
            w->grounded_ = false;
            w->extension_ = travel;
            // The brake acts against the current spin and is zero at rest, so it cannot start a
            // still wheel turning.
            float torque = w->motorTorque - (w->angular_ > 0   ? 1.0f
                                             : w->angular_ < 0 ? -1.0f
                                                               : 0.0f) *
                                                w->brakeTorque;
            w->angular_ += torque / wheelInertia * dt;
            w->angular_ /= 1 + w->wheelDampingRate * dt;
            w->rpm_ = w->angular_ * kRadPerSecondToRpm;
            w->spin_ = std::fmod(w->spin_ + w->angular_ * dt, kTwoPi);
            continue;
        }
        // With travel 0.3, radius 0.5 and ground at 0.6, extension is 0.1. A target of 0.5 rests
        // at 0.15, so a spring of 35000 pushes with 1750.
        const float extension = std::clamp(nearest->distance - radius, 0.0f, travel);
        const float rest = travel * (1 - std::clamp(w->suspensionSpring.targetPosition, 0.0f, 1.0f));
        // Needs the previous extension, so it must come before the assignment below. The first
        // measurement has none and gets no damping, since -1 is not a length.
        const float compressionSpeed = w->extension_ >= 0 ? (w->extension_ - extension) / dt : 0.0f;
        w->extension_ = extension;
        const float suspension = std::max(0.0f, w->suspensionSpring.spring * (rest - extension) +
                                                    w->suspensionSpring.damper * compressionSpeed);
        Vector3 contact = origin - up * nearest->distance;
        Vector3 n = nearest->normal;
        rb->AddForceAtPosition(up * suspension, contact + up * w->forceAppPointDistance);

        // The tyre's frame on the ground.
        Vector3 heading = Quaternion::AngleAxis(w->steerAngle, up) * (q * Vector3::forward());
        // Removes the part of the heading along the ground normal, so that on a slope the drive
        // force runs along the surface.
        Vector3 forward = (heading - n * Vector3::Dot(heading, n)).normalized();
        Vector3 side = Vector3::Cross(n, forward);
        Vector3 vp = rb->GetPointVelocity(contact);
        const float vf = Vector3::Dot(vp, forward), vs = Vector3::Dot(vp, side);
        const float share = w->sprungMass_;
        const float drive = w->motorTorque / radius;
        // For a 300 kg share at 2 units per second and a 0.02 step this is 30000. Capping the
        // brake there stops the wheel without pushing it backwards, and at zero speed it leaves no
        // brake force.
        const float stopping = std::fabs(vf) * share / dt;  // what halts this wheel's share in one step
        const float brake = (vf > 0 ? -1.0f : 1.0f) * std::min(w->brakeTorque / radius, stopping);
        const float gripForward = std::max(0.0f, w->forwardFriction.stiffness) * suspension;
        const float gripSide = std::max(0.0f, w->sidewaysFriction.stiffness) * suspension;
        // Drive and brake are summed before the cap and so share one grip limit; sideways grip has
        // its own. With no suspension load both limits are zero.
        const float fx = std::clamp(drive + brake, -gripForward, gripForward);
        const float fy = std::clamp(-vs * share / dt, -gripSide, gripSide);
        rb->AddForceAtPosition(forward * fx + side * fy, contact);

        w->grounded_ = true;
        // On the ground the spin is taken from the rolling speed, replacing whatever the wheel had
        // built up in the air, hence the zero forward slip below.
        w->angular_ = vf / radius;
        w->rpm_ = w->angular_ * kRadPerSecondToRpm;
        w->spin_ = std::fmod(w->spin_ + w->angular_ * dt, kTwoPi);
        w->hit_.collider = Ref<Collider>(nearest->collider);
        w->hit_.point = contact;
        w->hit_.normal = n;
        w->hit_.forwardDir = forward;
        w->hit_.sidewaysDir = side;
        w->hit_.force = suspension;
        w->hit_.forwardSlip = 0;
        // This is the sideways speed at the contact, not a ratio.
        w->hit_.sidewaysSlip = vs;
    }
}

}  // namespace physics
}  // namespace engine
