#pragma once
// What physics reports: ray hits and collisions, in 3D and 2D. References test false once their object
// is gone, so a hit may be kept.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Collider2D;
class Rigidbody;
class Rigidbody2D;
class GameObject;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's attached body, if any
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Transform* transform() const;
    explicit operator bool() const { return static_cast<bool>(collider); }
};

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // distance / the ray's length (0 for an endless ray)
    Transform* transform() const;
    // Like the engines game code is written for: a hit tests true when it hit something.
    explicit operator bool() const { return static_cast<bool>(collider); }
};

// One point of a contact, seen from the collider that receives the callback: the normal points from the
// other collider towards this one; separation is negative while they overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0;
};

// A collision as the receiving collider sees it: collider, rigidbody and gameObject are the OTHER side's.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity;  // the other's velocity minus this one's, at the first contact
    Vector3 impulse;           // what the solver applied to this side in the step (zero on exit)
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

struct Collision2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    GameObject* gameObject = nullptr;
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
