#pragma once
// A 2D rigid body in the x-y plane: velocity in units per second, angular velocity in degrees per second
// (as 2D game code expects), gravity scaled by gravityScale.
//
//   auto body = obj->AddComponent<Rigidbody2D>();
//   body->gravityScale = 0;
//   body->AddForce({0, 5}, ForceMode2D::Impulse);
//
// The rules of Rigidbody apply (accumulated forces, drag, kinematic bodies, disabled = not simulated).
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

template <typename T>
class ComponentBinder;
namespace physics {
class PhysicsWorld;
}

enum class ForceMode2D { Force, Impulse };
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    bool freezeRotation = false;
    Vector2 velocity;
    float angularVelocity = 0;  // degrees per second

    bool isKinematic() const { return bodyType != RigidbodyType2D::Dynamic; }
    void SetKinematic(bool kinematic) {
        bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
    }
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);
    Vector2 position() const;
    float rotation() const;  // degrees about z
    Vector2 worldCenterOfMass() const { return position(); }
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<Rigidbody2D>& b);

private:
    friend class physics::PhysicsWorld;
    Vector2 force_, impulse_;
    float torque_ = 0, angularImpulse_ = 0;
    bool hasMove_ = false, hasTurn_ = false;
    Vector2 movePosition_;
    float moveRotation_ = 0;
    bool registered_ = false;
    int solverIndex_ = -1;
    bool previousValid_ = false;
    Vector2 previousPosition_;
};

}  // namespace engine
