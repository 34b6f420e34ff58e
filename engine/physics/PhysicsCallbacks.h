#pragma once
// What a component implements to hear about triggers and collisions of its object's colliders (and of
// the colliders of the rigidbody it carries). Derive from it beside Component and override what you need:
//
//   class Bomb : public Component, public PhysicsCallbacks {
//       void OnTriggerEnter(Collider& other) override { if (auto e = other.GetComponent<Enemy>()) ... }
//       void OnTriggerExit(Collider& other) override { ... }
//   };
//
// Rules (see engine/physics/README.md): callbacks come at the fixed step (frame step 4), after the step's
// simulation, triggers before collisions, pairs in a fixed order; a pair reports only when one of the two
// has a rigidbody (a kinematic one counts; collisions need a non-kinematic one); Enter once, Stay every
// step, Exit once, also when one of the two is disabled, deactivated or destroyed. Disabled components
// hear them too (so that a collision can enable a behaviour).
namespace engine {

class Collider;
class Collider2D;
struct Collision;
struct Collision2D;

class PhysicsCallbacks {
public:
    virtual ~PhysicsCallbacks() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

// Pointer presses on colliders (3D or 2D) through the main camera, delivered at frame step 2.
class MouseCallbacks {
public:
    virtual ~MouseCallbacks() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
};

}  // namespace engine
