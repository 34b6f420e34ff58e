#pragma once
// The running engine's physics: every enabled collider, body and wheel, the fixed-step simulation (a
// FramePhase::FixedStep hook installed when the first of them is enabled) and the trigger and collision
// pairs between steps. Internal to engine/physics; game code uses Physics, Physics2D and the components.
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsGeometry.h"

namespace engine {
class Collider;
class Collider2D;
class Rigidbody;
class Rigidbody2D;
class WheelCollider;
class GameObject;
}  // namespace engine

namespace engine::physics {

// How far apart two shapes may be and still touch (contacts stay steady on resting bodies).
inline constexpr float kContactOffset = 0.01f;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    static PhysicsWorld* Peek();
    static unsigned IdOf(const Collider2D& c);

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    void Add(Rigidbody2D* b);
    void Remove(Rigidbody2D* b);
    void Add(WheelCollider* w);
    void Remove(WheelCollider* w);

    void FixedStep(float dt);
    // Pointer presses on colliders through the main camera (an Input hook after the input state's).
    void PointerStep();

    // A registered, simulated body the collider belongs to (none: static).
    Rigidbody* BodyOf(const Collider& c) const;
    Rigidbody2D* BodyOf(const Collider2D& c) const;

    // Queries over the current transforms.
    struct Hit3 {
        Collider* collider;
        float distance;
        Vector3 normal;
    };
    void RaycastAll3(Vector3 origin, Vector3 direction, float maxDistance, int mask, bool hitTriggers,
                     std::vector<Hit3>& out, const Rigidbody* ignoreBody = nullptr) const;
    struct Hit2 {
        Collider2D* collider;
        float distance;
        Vector2 normal;
        float z;
        unsigned id;
    };
    void RaycastAll2(Vector2 origin, Vector2 direction, float maxDistance, int mask, bool hitTriggers,
                     std::vector<Hit2>& out) const;
    const std::vector<Collider*>& colliders3() const { return colliders3_; }
    const std::vector<Collider2D*>& colliders2() const { return colliders2_; }

    Vector3 gravity3{0, -9.81f, 0};
    Vector2 gravity2{0, -9.81f};
    bool hitTriggers3 = true, hitTriggers2 = true;
    unsigned layerIgnore3[32] = {};  // bit j of entry i: layers i and j do not meet
    unsigned layerIgnore2[32] = {};
    std::set<std::pair<const void*, const void*>> ignoredPairs3;  // collider handles, smaller first

    // A body's automatic centre of mass (local) and diagonal inertia from its solid colliders now.
    void MassOf(const Rigidbody& rb, Vector3& localCenter, Vector3& inertia) const;

    bool LayersMeet3(int a, int b) const;
    bool LayersMeet2(int a, int b) const;

private:
    struct Pair3 {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool seen = false;
        unsigned stamp = 0;  // the step that last found it
        Contact3 contact;
        Vector3 impulse;           // on b, along the normal and friction
        Vector3 relativeVelocity;  // b's minus a's at the first point
    };
    struct Pair2 {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool seen = false;
        unsigned stamp = 0;
        Contact2 contact;
        Vector2 relativeVelocity;
    };
    using Key = std::tuple<unsigned, unsigned, bool>;  // ids (smaller first), trigger
    // Enter, stay and exit callbacks of this step's pairs (Events: what differs between 3D and 2D).
    template <typename Events, typename PairMap>
    void DispatchPairEvents(PairMap& pairs);

    void Step3(float dt);
    void Step2(float dt);
    void Wheels(float dt);

    std::vector<Collider*> colliders3_;
    std::vector<Collider2D*> colliders2_;
    std::vector<Rigidbody*> bodies3_;
    std::vector<Rigidbody2D*> bodies2_;
    std::vector<WheelCollider*> wheels_;
    std::map<Key, Pair3> pairs3_;
    std::map<Key, Pair2> pairs2_;
    unsigned nextId_ = 1;
    unsigned stamp_ = 0;
    Ref<GameObject> mouseOver_, mouseDown_;
};

}  // namespace engine::physics
