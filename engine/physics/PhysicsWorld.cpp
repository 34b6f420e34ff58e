/*
 * Simulates 3D and 2D bodies at the fixed step and reports their contacts and trigger overlaps. A
 * step copies components into scratch bodies and shapes, applies forces, finds contacts by a sweep
 * along one axis, solves them with impulses, moves and separates the bodies, writes the poses
 * back, and only then sends callbacks. Dim3, Dim2, Events3D and Events2D let both dimensions share
 * the templates. Pairs live on between steps in maps keyed by collider ids, and a step stamp shows
 * which have ended. The world holds raw pointers, so components must be removed before they die.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Input.h"

namespace engine::physics {

namespace {

// Created by the first Get and dropped by the engine's reset hook. The frame hooks look it up each
// time they run, so they do nothing while it is null.
std::unique_ptr<PhysicsWorld> g_world;

// Penetration left alone (keeps resting contacts touching), the share of the rest removed per step, the
// closing speed below which nothing bounces, and the solver's passes.
constexpr float kSlop = 0.005f;
constexpr float kCorrection = 0.6f;
constexpr float kBounceThreshold = 2.0f;
constexpr int kIterations = 10;

enum class Phase { Enter, Stay, Exit };

// Gathers the listeners first and calls them afterwards, because a callback may add or destroy
// components and so change the list being walked. The Refs are checked again before each call,
// since an earlier listener may have destroyed a later one.
template <typename F>
void Notify(GameObject* obj, GameObject* bodyObject, F call) {
    std::vector<Ref<Component>> targets;
    auto collect = [&](GameObject* g) {
        if (!g) return;
        for (Component* c : g->components())
            if (!c->IsDestroyRequested() && dynamic_cast<PhysicsCallbacks*>(c)) targets.emplace_back(c);
    };
    collect(obj);
    // A collider on the same object as its rigidbody would otherwise have its listeners called
    // twice.
    if (bodyObject != obj) collect(bodyObject);
    for (const Ref<Component>& r : targets)
        if (r && !r->IsDestroyRequested()) call(*dynamic_cast<PhysicsCallbacks*>(r.get()));
}

// Applies the same test as the collecting step in Notify. If the two differed, DispatchPairEvents
// could drop an event that somebody listens for.
bool Listens(const GameObject* g) {
    if (!g) return false;
    for (Component* c : g->components())
        if (!c->IsDestroyRequested() && dynamic_cast<PhysicsCallbacks*>(c)) return true;
    return false;
}

// Whether anyone hears a callback about this collider: most pairs (a crate on the floor) have no listener.
bool Heard(const GameObject* obj, const GameObject* bodyObject) {
    return Listens(obj) || (bodyObject != obj && Listens(bodyObject));
}

// What differs between the 3D and the 2D callbacks of a pair; DispatchPairEvents does the rest.
struct Events3D {
    using ColliderType = Collider;
    using BodyType = Rigidbody;
    using CollisionType = Collision;
    static void Trigger(PhysicsCallbacks& l, Phase p, Collider& other) {
        if (p == Phase::Enter)
            l.OnTriggerEnter(other);
        else if (p == Phase::Stay)
            l.OnTriggerStay(other);
        else
            l.OnTriggerExit(other);
    }
    static void Contact(PhysicsCallbacks& l, Phase p, const Collision& c) {
        if (p == Phase::Enter)
            l.OnCollisionEnter(c);
        else if (p == Phase::Stay)
            l.OnCollisionStay(c);
        else
            l.OnCollisionExit(c);
    }
    template <typename PairType>
    static void Impulses(Collision& forA, Collision& forB, const PairType& pair) {
        // The pair holds the impulse as it acted on b, so a's side gets the opposite one.
        forA.impulse = -pair.impulse;
        forB.impulse = pair.impulse;
    }
};

struct Events2D {
    using ColliderType = Collider2D;
    using BodyType = Rigidbody2D;
    using CollisionType = Collision2D;
    static void Trigger(PhysicsCallbacks& l, Phase p, Collider2D& other) {
        if (p == Phase::Enter)
            l.OnTriggerEnter2D(other);
        else if (p == Phase::Stay)
            l.OnTriggerStay2D(other);
        else
            l.OnTriggerExit2D(other);
    }
    static void Contact(PhysicsCallbacks& l, Phase p, const Collision2D& c) {
        if (p == Phase::Enter)
            l.OnCollisionEnter2D(c);
        else if (p == Phase::Stay)
            l.OnCollisionStay2D(c);
        else
            l.OnCollisionExit2D(c);
    }
    template <typename PairType>
    static void Impulses(Collision2D&, Collision2D&, const PairType&) {}  // 2D collisions carry none
};

// Visits candidate pairs (i, j), i before j in the given order, whose x ranges overlap (within margin).
template <typename F>
void Sweep(std::vector<int>& order, const std::vector<float>& minX, const std::vector<float>& maxX,
           float margin, F visit) {
    // Sorting by lower bound is what allows the break below: once one range starts past a's end,
    // so do the ones after it. Ranges 0..2, 1..3 and 5..6 with no margin give only the first two
    // as a pair. Equal bounds may come out in either order, so the visitors put each pair into id
    // order themselves.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return minX[static_cast<size_t>(a)] < minX[static_cast<size_t>(b)]; });
    for (size_t i = 0; i < order.size(); ++i) {
        int a = order[i];
        for (size_t j = i + 1; j < order.size(); ++j) {
            int b = order[j];
            if (minX[static_cast<size_t>(b)] > maxX[static_cast<size_t>(a)] + margin) break;
            visit(a, b);
        }
    }
}

// The axis along which the bounds' centres spread most: sweeping along it keeps candidate pairs few.
template <typename Cols>
int SweepAxis(const Cols& cols, int dims) {
    // Spread is the variance of the centres, the mean of the squares minus the square of the mean.
    // Centres at 0 and 10 give 50 - 25 = 25. Starting below zero means that axis 0 is chosen when
    // nothing is spread out.
    int best = 0;
    float bestSpread = -1;
    for (int k = 0; k < dims; ++k) {
        float mean = 0, square = 0;
        for (const auto& c : cols) {
            float centre = (c.shape.min[k] + c.shape.max[k]) * 0.5f;
            mean += centre, square += centre * centre;
        }
        // Avoids dividing by zero when there are no colliders.
        float n = cols.empty() ? 1.0f : static_cast<float>(cols.size());
        float spread = square / n - (mean / n) * (mean / n);
        if (spread > bestSpread) bestSpread = spread, best = k;
    }
    return best;
}

// Looks the pair up with the lower handle first, so entries in the set have to be stored in that
// order to be found.
bool Ignored(const std::set<std::pair<const void*, const void*>>& pairs, const Collider* a,
             const Collider* b) {
    const void* x = a->HandleForDelegate();
    const void* y = b->HandleForDelegate();
    return pairs.count(x < y ? std::make_pair(x, y) : std::make_pair(y, x)) > 0;
}

// Once the engine is gone or has delivered its quit, removed colliders end their pairs without
// callbacks.
bool QuittingOrGone() {
    Engine* e = Engine::currentOrNull();
    return !e || e->quitDelivered();
}

// ---- 3D solver state ----

// The world inverse inertia R diag(I^-1) R^T, made once per step: the solver applies it thousands of times.
struct Mat3 {
    float m[3][3] = {};
    Vector3 operator*(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // The body's axes in world space are the columns of R, and each adds its diagonal value along
    // its own direction. A quarter turn about z with the diagonal (1, 2, 3) gives (2, 1, 3) in
    // world axes.
    static Mat3 Rotated(Quaternion q, Vector3 diagonal) {
        const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) r.m[i][j] += axes[k][i] * diagonal[k] * axes[k][j];
        return r;
    }
};

// One rigidbody as the solver sees it, rebuilt from the component at each step. com, v and w are
// in world space, with w in radians per second; a kinematic body has zero inverse mass and
// inertia, so impulses don't move it.
struct Body3 {
    Rigidbody* rb = nullptr;
    bool dynamic = false;
    float invMass = 0;
    Vector3 invInertia;  // body frame, diagonal
    Mat3 invInertiaWorld;
    Vector3 localCom;  // relative to the transform, in its rotation's frame
    Vector3 com;
    Quaternion rotation;
    Vector3 v, w;
    int constraints = 0;
};

// Turn rate gained from an angular impulse x. Frozen world axes give none, and as EffectiveMass
// uses this too, contacts are solved for a body that can't turn about them.
Vector3 InvI(const Body3& b, Vector3 x) {
    if (!b.dynamic) return {};
    Vector3 r = b.invInertiaWorld * x;
    if (b.constraints & RigidbodyConstraints::FreezeRotationX) r.x = 0;
    if (b.constraints & RigidbodyConstraints::FreezeRotationY) r.y = 0;
    if (b.constraints & RigidbodyConstraints::FreezeRotationZ) r.z = 0;
    return r;
}

// Runs after each impulse as well as after the forces, so that the next contact point already sees
// the velocity the body is allowed to have.
void Constrain(Body3& b) {
    if (b.constraints & RigidbodyConstraints::FreezePositionX) b.v.x = 0;
    if (b.constraints & RigidbodyConstraints::FreezePositionY) b.v.y = 0;
    if (b.constraints & RigidbodyConstraints::FreezePositionZ) b.v.z = 0;
    if (b.constraints & RigidbodyConstraints::FreezeRotationX) b.w.x = 0;
    if (b.constraints & RigidbodyConstraints::FreezeRotationY) b.w.y = 0;
    if (b.constraints & RigidbodyConstraints::FreezeRotationZ) b.w.z = 0;
}

// A null body is a collider without a rigidbody, which stands still.
Vector3 PointVelocity(const Body3* b, Vector3 p) {
    return b ? b->v + Vector3::Cross(b->w, p - b->com) : Vector3();
}

void Perpendiculars(Vector3 n, Vector3& t1, Vector3& t2) {
    // Picks the formula whose result can't be near zero for a unit n: the first has a length of at
    // least 0.57, the second of at least 0.82. For n = (0, 1, 0) the directions are (0, 0, -1) and
    // (-1, 0, 0).
    t1 = std::fabs(n.x) > 0.57f ? Vector3(n.y, -n.x, 0) : Vector3(0, n.z, -n.y);
    t1 = t1.normalized();
    t2 = Vector3::Cross(n, t1);
}

// The impulse along d that changes the relative speed at the point by 1. Two bodies of mass 2 hit
// through their centres give k = 0.5 + 0.5 and so 1; off-centre hits add the turning term, which
// lowers it. If neither side can respond the result is 0, so no impulse comes of it.
float EffectiveMass(const Body3* A, const Body3* B, Vector3 rA, Vector3 rB, Vector3 d) {
    float k = 0;
    if (A && A->dynamic)
        k += A->invMass + Vector3::Dot(d, Vector3::Cross(InvI(*A, Vector3::Cross(rA, d)), rA));
    if (B && B->dynamic)
        k += B->invMass + Vector3::Dot(d, Vector3::Cross(InvI(*B, Vector3::Cross(rB, d)), rB));
    return k > 0 ? 1.0f / k : 0.0f;
}

// The impulse acts on B and its opposite on A, which matches a normal that points from A to B.
void Push(Body3* A, Body3* B, Vector3 rA, Vector3 rB, Vector3 impulse) {
    if (A && A->dynamic) {
        A->v -= impulse * A->invMass;
        A->w -= InvI(*A, Vector3::Cross(rA, impulse));
        Constrain(*A);
    }
    if (B && B->dynamic) {
        B->v += impulse * B->invMass;
        B->w += InvI(*B, Vector3::Cross(rB, impulse));
        Constrain(*B);
    }
}

// Mass properties from the colliders that belong to a body: the centre of the shapes weighted by volume,
// and the inertia of each shape about it.
void MassProperties(Body3& b, const Shape3* const* shapes, size_t count, bool automaticCenter,
                    Vector3 setCenter) {
    // Only reads the rigidbody and its transform; the results go into b. MassOf relies on that
    // when it passes a body it holds as const.
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    b.rotation = t->rotation();
    Vector3 pos = t->position();
    Quaternion inv = Quaternion::Inverse(b.rotation);
    float total = 0;
    Vector3 centre;
    for (size_t i = 0; i < count; ++i)
        total += shapes[i]->Volume(), centre += shapes[i]->center * shapes[i]->Volume();
    // The centre is stored relative to the transform's position and turned into its rotation, so
    // it stays put as the body moves. With no rotation, a transform at x = 5 and shapes centred on
    // x = 6 give a local centre of x = 1.
    if (automaticCenter)
        b.localCom = total > 0 ? inv * (centre / total - pos) : Vector3();
    else
        b.localCom = setCenter;
    b.com = pos + b.rotation * b.localCom;
    // A mass of zero or less would make the inverse infinite or negative, so a small positive one
    // replaces it.
    const float mass = rb.mass > 0 ? rb.mass : 1e-3f;
    Vector3 inertia;
    if (total <= 0) {
        inertia = Vector3(0.1f, 0.1f, 0.1f) * mass;  // a ball of radius 0.5
    } else {
        for (size_t i = 0; i < count; ++i) {
            const Shape3* s = shapes[i];
            // Each shape gets its share of the mass by volume: with mass 8, volumes of 1 and 3
            // weigh 2 and 6.
            float m = mass * s->Volume() / total;
            Vector3 d = inv * (s->center - b.com);
            Vector3 own;
            if (s->kind == Shape3::Kind::Sphere) {
                // Inertia of a solid ball, two fifths of the mass times the radius squared, the
                // same about each axis.
                own = Vector3::one() * (0.4f * m * s->radius * s->radius);
            } else {
                // The box's half sizes measured along the body's axes.
                Vector3 e;
                for (int k = 0; k < 3; ++k) {
                    Vector3 bodyAxis = b.rotation * (k == 0   ? Vector3::right()
                                                     : k == 1 ? Vector3::up()
                                                              : Vector3::forward());
                    // Exact when the collider is aligned with the body; a collider turned within
                    // the body is treated as the larger box that encloses it along the body's
                    // axes.
                    e[k] = s->extent.x * std::fabs(Vector3::Dot(s->axis[0], bodyAxis)) +
                           s->extent.y * std::fabs(Vector3::Dot(s->axis[1], bodyAxis)) +
                           s->extent.z * std::fabs(Vector3::Dot(s->axis[2], bodyAxis));
                }
                // The usual box formula for half sizes, hence a third instead of a twelfth. A cube
                // with half size 0.5 and mass 6 gets 2 * (0.25 + 0.25) = 1 on each axis.
                own =
                    Vector3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y) * (m / 3.0f);
            }
            // Parallel axis theorem: a shape away from the centre adds its mass times the squared
            // distance from each axis. Only the diagonal is kept, so inertia is handled in the
            // body's own axes.
            inertia += own + Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * m;
        }
    }
    auto invert = [](float v) { return v > 1e-9f ? 1.0f / v : 0.0f; };
    b.invInertia = {invert(inertia.x), invert(inertia.y), invert(inertia.z)};
    // Set for kinematic bodies too; Step3 clears the inverse values afterwards, but still needs
    // the centre worked out here.
    b.invMass = 1.0f / mass;
}

// Adds half the spin times the rotation, with w in world axes and radians per second. The sum is
// slightly longer than a unit quaternion, so it is normalised to stop the error from building up.
Quaternion Integrate(Quaternion q, Vector3 w, float dt) {
    Quaternion spin(w.x, w.y, w.z, 0);
    Quaternion d = spin * q;
    Quaternion r(q.x + d.x * 0.5f * dt, q.y + d.y * 0.5f * dt, q.z + d.z * 0.5f * dt, q.w + d.w * 0.5f * dt);
    return Quaternion::Normalize(r);
}

// ---- 2D solver state ----

struct Body2 {
    Rigidbody2D* rb = nullptr;
    bool dynamic = false;
    float invMass = 0, invInertia = 0;
    Vector2 com;
    Vector2 v;
    // Rigidbody2D holds its turn rate in degrees, so Step2 converts it on the way in and on the
    // way out.
    float w = 0;  // radians per second
};

// The cross product of a turn about z with an arm in the plane: w = 1 and r = (1, 0) give (0, 1).
Vector2 Perp(float w, Vector2 r) {
    return {-w * r.y, w * r.x};
}
Vector2 PointVelocity2(const Body2* b, Vector2 p) {
    return b ? b->v + Perp(b->w, p - b->com) : Vector2();
}

// The planar form of EffectiveMass: the turning term shrinks to the inverse inertia times the
// squared cross product of arm and direction.
float EffectiveMass2(const Body2* A, const Body2* B, Vector2 rA, Vector2 rB, Vector2 d) {
    float k = 0;
    if (A && A->dynamic) k += A->invMass + A->invInertia * Cross(rA, d) * Cross(rA, d);
    if (B && B->dynamic) k += B->invMass + B->invInertia * Cross(rB, d) * Cross(rB, d);
    return k > 0 ? 1.0f / k : 0.0f;
}

// Needs no constraint step, because a frozen rotation already has zero inverse inertia.
void Push2(Body2* A, Body2* B, Vector2 rA, Vector2 rB, Vector2 impulse) {
    if (A && A->dynamic) A->v -= impulse * A->invMass, A->w -= A->invInertia * Cross(rA, impulse);
    if (B && B->dynamic) B->v += impulse * B->invMass, B->w += B->invInertia * Cross(rB, impulse);
}

// ---- what 3D and 2D share: finding contacts, solving them, separating bodies, trigger pairs ----

// What differs between the 3D and the 2D solver; the steps below are written once over both.
struct Dim3 {
    using Vec = Vector3;
    using Body = Body3;
    using Contact = Contact3;
    // kMaxPoints has to cover the points array of the contact type, because FindContacts copies
    // that many points into the manifold.
    static constexpr int kTangents = 2, kMaxPoints = 8;
    // The velocity of the point at arm r from the body's centre (none for a static collider).
    static Vec Velocity(const Body* b, Vec r) { return b ? b->v + Vector3::Cross(b->w, r) : Vector3(); }
    static Vec AtPoint(const Body* b, Vec p) { return PointVelocity(b, p); }
    static float Mass(const Body* A, const Body* B, Vec rA, Vec rB, Vec d) {
        return EffectiveMass(A, B, rA, rB, d);
    }
    static void Apply(Body* A, Body* B, Vec rA, Vec rB, Vec impulse) { Push(A, B, rA, rB, impulse); }
    static void Directions(Vec n, Vec (&t)[kTangents]) { Perpendiculars(n, t[0], t[1]); }
};

struct Dim2 {
    using Vec = Vector2;
    using Body = Body2;
    using Contact = Contact2;
    static constexpr int kTangents = 1, kMaxPoints = 4;
    static Vec Velocity(const Body* b, Vec r) { return b ? b->v + Perp(b->w, r) : Vector2(); }
    static Vec AtPoint(const Body* b, Vec p) { return PointVelocity2(b, p); }
    static float Mass(const Body* A, const Body* B, Vec rA, Vec rB, Vec d) {
        return EffectiveMass2(A, B, rA, rB, d);
    }
    static void Apply(Body* A, Body* B, Vec rA, Vec rB, Vec impulse) { Push2(A, B, rA, rB, impulse); }
    static void Directions(Vec n, Vec (&t)[kTangents]) { t[0] = {-n.y, n.x}; }
};

// A collider as the step sees it: which body it belongs to (-1: none) and its shape in world space.
template <typename C, typename S>
struct StepCollider {
    // The body is an index into the step's body list. The shape is a copy taken when the step
    // begins, and FindTriggers takes it again once the bodies have moved.
    C* c;
    int body;
    S shape;
};

// One contact point: arms from the bodies' centres, effective masses along the normal and each friction
// direction, the impulses so far, and the closing speed aimed at.
template <typename Vec, int Tangents>
struct SolverPoint {
    Vec rA, rB;
    float kn = 0, kt[Tangents] = {};
    float pn = 0, pt[Tangents] = {};
    float target = 0;
};

template <typename D>
struct Manifold {
    using Vec = typename D::Vec;
    // colA and colB index the step's colliders, while A and B point into its body list. That list
    // must not grow or shrink until the step is done with its manifolds.
    int colA = 0, colB = 0;
    typename D::Body* A = nullptr;
    typename D::Body* B = nullptr;
    Vec n, t[D::kTangents];
    float depth = 0, mu = 0;
    SolverPoint<Vec, D::kTangents> pts[D::kMaxPoints];
    int count = 0;
    typename D::Contact contact;
    Vec relativeVelocity;
};

// The sweep's bounds along the axis, for the colliders in the order given.
template <typename Cols>
void Bounds(const Cols& cols, int axis, std::vector<float>& minX, std::vector<float>& maxX) {
    // The bounds keep the colliders' order, so one index serves for cols, minX and maxX, whatever
    // order Sweep visits them in.
    minX.resize(cols.size()), maxX.resize(cols.size());
    for (size_t i = 0; i < cols.size(); ++i)
        minX[i] = cols[i].shape.min[axis], maxX[i] = cols[i].shape.max[axis];
}

// Contacts between solid colliders where one side moves on its own. `id` gives a collider's number (pairs
// are ordered by it), `meet` whether two colliders may touch at all (layers, ignored pairs).
template <typename D, typename Col, typename Id, typename Meet>
void FindContacts(std::vector<Col>& cols, std::vector<typename D::Body>& bodies, int axis, float dt,
                  std::vector<Manifold<D>>& manifolds, Id id, Meet meet) {
    using Vec = typename D::Vec;
    static std::vector<float> minX, maxX;
    static std::vector<int> order;
    Bounds(cols, axis, minX, maxX);
    order.clear();
    // Triggers never push, so they are left out here and handled by FindTriggers.
    for (size_t i = 0; i < cols.size(); ++i)
        if (!cols[i].c->isTrigger) order.push_back(static_cast<int>(i));
    manifolds.clear();
    auto bodyAt = [&](int i) { return i >= 0 ? &bodies[static_cast<size_t>(i)] : nullptr; };
    Sweep(order, minX, maxX, kContactOffset, [&](int i, int j) {
        const Col* ca = &cols[static_cast<size_t>(i)];
        const Col* cb = &cols[static_cast<size_t>(j)];
        // The sweep's order changes as things move. Ordering by id gives a pair the same key and
        // the same sides in each step, so the sign of its normal and velocity keeps its meaning.
        if (id(*ca->c) > id(*cb->c)) std::swap(ca, cb);
        typename D::Body* A = bodyAt(ca->body);
        typename D::Body* B = bodyAt(cb->body);
        // With no dynamic body on either side there is nothing to solve, so two kinematic bodies
        // make no collision.
        if (!(A && A->dynamic) && !(B && B->dynamic)) return;
        if (ca->body == cb->body) return;
        if (!meet(*ca->c, *cb->c)) return;
        Manifold<D> m;
        if (!Overlap(ca->shape, cb->shape, kContactOffset, &m.contact)) return;
        // Worked out from the pointers, because i and j may no longer match ca and cb after the
        // swap.
        m.colA = static_cast<int>(ca - cols.data());
        m.colB = static_cast<int>(cb - cols.data());
        m.A = A, m.B = B;
        m.n = m.contact.normal;
        m.depth = m.contact.depth;
        m.mu = (ca->c->friction + cb->c->friction) * 0.5f;
        float restitution = (ca->c->bounciness + cb->c->bounciness) * 0.5f;
        D::Directions(m.n, m.t);
        m.count = m.contact.count;
        for (int k = 0; k < m.count; ++k) {
            auto& p = m.pts[k];
            Vec at = m.contact.points[k];
            // Arms and effective masses are computed once per step, since the solver changes
            // velocities and not positions.
            p.rA = A ? at - A->com : Vec();
            p.rB = B ? at - B->com : Vec();
            p.kn = D::Mass(A, B, p.rA, p.rB, m.n);
            for (int d = 0; d < D::kTangents; ++d) p.kt[d] = D::Mass(A, B, p.rA, p.rB, m.t[d]);
            // Negative when the two sides approach. The target below lets a depth of -0.001 at a
            // step of 0.02 close at 0.05 per second at most; overlapping sides get a target of 0.
            float vn = Vec::Dot(D::AtPoint(B, at) - D::AtPoint(A, at), m.n);
            // Touching but apart: they may close the gap this step, no more; bouncing above the threshold.
            p.target = std::min(0.0f, m.depth / dt);
            // Measured before solving, so the bounce follows the speed of impact. An approach at 5
            // with restitution 0.5 aims to part at 2.5, while an approach at 1 is below the
            // threshold and just stops.
            if (vn < -kBounceThreshold) p.target = std::max(p.target, -restitution * vn);
            if (k == 0) m.relativeVelocity = D::AtPoint(B, at) - D::AtPoint(A, at);
        }
        manifolds.push_back(m);
    });
}

// Sequential impulses: per point, the normal impulse (never pulling), then friction within mu times it.
template <typename D>
void SolveContacts(std::vector<Manifold<D>>& manifolds) {
    using Vec = typename D::Vec;
    // Solving one point disturbs the others that share a body. Repeated passes let the impulses
    // settle, for example through a stack.
    for (int it = 0; it < kIterations; ++it) {
        for (Manifold<D>& m : manifolds) {
            for (int k = 0; k < m.count; ++k) {
                auto& p = m.pts[k];
                Vec vrel = D::Velocity(m.B, p.rB) - D::Velocity(m.A, p.rA);
                float dpn = (p.target - Vec::Dot(vrel, m.n)) * p.kn;
                // The clamp is on the sum and not on the change, so a later pass may take back
                // part of an earlier push. With 3 so far and a change of -5 the sum becomes 0 and
                // -3 is applied.
                float pn = std::max(p.pn + dpn, 0.0f);
                D::Apply(m.A, m.B, p.rA, p.rB, m.n * (pn - p.pn));
                p.pn = pn;
                // The normal impulse has just changed the velocities, so friction must start from
                // fresh ones.
                vrel = D::Velocity(m.B, p.rB) - D::Velocity(m.A, p.rA);
                // Friction can be no stronger than this point's current normal impulse allows.
                // Each tangent is clamped on its own, again on its running sum.
                const float limit = m.mu * p.pn;
                float pt[D::kTangents];
                for (int d = 0; d < D::kTangents; ++d)
                    pt[d] = std::clamp(p.pt[d] - Vec::Dot(vrel, m.t[d]) * p.kt[d], -limit, limit);
                // Only the difference from the earlier sum is applied, because the rest already
                // acts on the bodies.
                Vec impulse = m.t[0] * (pt[0] - p.pt[0]);
                for (int d = 1; d < D::kTangents; ++d) impulse = impulse + m.t[d] * (pt[d] - p.pt[d]);
                D::Apply(m.A, m.B, p.rA, p.rB, impulse);
                for (int d = 0; d < D::kTangents; ++d) p.pt[d] = pt[d];
            }
        }
    }
}

// What is left of each penetration (beyond the slop) is partly pushed apart, by the bodies' inverse masses.
template <typename D>
void Separate(const std::vector<Manifold<D>>& manifolds) {
    for (const Manifold<D>& m : manifolds) {
        // Uses the depth found before the bodies moved. A depth of 0.055 leaves 0.05 beyond the
        // slop, and 0.6 of that, 0.03, is removed now; two bodies of equal mass move 0.015 each.
        float excess = m.depth - kSlop;
        if (excess <= 0) continue;
        // Kinematic bodies and colliders without a body weigh 0 here, so the other side makes the
        // whole shift.
        float wa = m.A && m.A->dynamic ? m.A->invMass : 0, wb = m.B && m.B->dynamic ? m.B->invMass : 0;
        if (wa + wb <= 0) continue;
        typename D::Vec shift = m.n * (excess * kCorrection / (wa + wb));
        // Moves the centres only. The velocities stay as solved, so pushing bodies apart doesn't
        // make them bounce.
        if (wa > 0) m.A->com -= shift * wa;
        if (wb > 0) m.B->com += shift * wb;
    }
}

// Trigger pairs at the step's final positions (a trigger and anything of another body, or of none on one
// side), marked with this step's stamp.
template <typename Col, typename Pairs, typename Id, typename Meet>
void FindTriggers(std::vector<Col>& cols, int axis, Pairs& pairs, unsigned stamp, Id id, Meet meet) {
    static std::vector<float> minX, maxX;
    static std::vector<int> order;
    // The shapes in cols date from the start of the step, so the new poses must be in the
    // transforms before this runs.
    for (Col& c : cols) c.shape = c.c->WorldShape();
    Bounds(cols, axis, minX, maxX);
    order.clear();
    for (size_t i = 0; i < cols.size(); ++i) order.push_back(static_cast<int>(i));
    Sweep(order, minX, maxX, 0, [&](int i, int j) {
        const Col* ca = &cols[static_cast<size_t>(i)];
        const Col* cb = &cols[static_cast<size_t>(j)];
        // A pair of two solid colliders belongs to FindContacts.
        if (!ca->c->isTrigger && !cb->c->isTrigger) return;
        if (ca->body < 0 && cb->body < 0) return;
        if (ca->body == cb->body) return;
        if (id(*ca->c) > id(*cb->c)) std::swap(ca, cb);
        if (!meet(*ca->c, *cb->c)) return;
        if (!Overlap(ca->shape, cb->shape, 0, nullptr)) return;
        // Finds the pair of an earlier step or makes a new one, and keeps its seen flag. The last
        // key part is true for triggers, which holds them apart from collision pairs.
        auto& p = pairs[typename Pairs::key_type{id(*ca->c), id(*cb->c), true}];
        p.a = ca->c, p.b = cb->c;
        p.stamp = stamp;
    });
}

// The step's contacts as collision pairs, with what the callbacks report.
template <typename D, typename Col, typename Pairs, typename Id, typename Extra>
void RecordContacts(const std::vector<Manifold<D>>& manifolds, const std::vector<Col>& cols, Pairs& pairs,
                    unsigned stamp, Id id, Extra extra) {
    for (const Manifold<D>& m : manifolds) {
        auto* a = cols[static_cast<size_t>(m.colA)].c;
        auto* b = cols[static_cast<size_t>(m.colB)].c;
        auto& p = pairs[typename Pairs::key_type{id(*a), id(*b), false}];
        p.a = a, p.b = b;
        // Without this step's stamp DispatchPairEvents would take the pair for one that has ended.
        p.stamp = stamp;
        p.contact = m.contact;
        p.relativeVelocity = m.relativeVelocity;
        extra(p, m);
    }
}

}  // namespace

// Turns this step's pairs into enter, stay and exit callbacks (triggers first, each in pair order) and
// forgets the pairs that ended.
template <typename Events, typename PairMap>
void PhysicsWorld::DispatchPairEvents(PairMap& pairs) {
    const unsigned stamp = stamp_;
    using PairType = typename PairMap::mapped_type;
    using KeyType = typename PairMap::key_type;
    // Events carry copies of key and pair, because a callback can disable a collider and so erase
    // entries from the map while the list is being worked through.
    struct Event {
        Phase phase;
        KeyType key;
        PairType pair;
    };
    static std::vector<Event> events;
    events.clear();
    for (auto it = pairs.begin(); it != pairs.end();) {
        // A pair refreshed in this step is new or goes on, and one with an older stamp is over.
        // Touching in steps 4 and 5 but not in 6 gives Enter, Stay and Exit.
        if (it->second.stamp == stamp) {
            events.push_back({it->second.seen ? Phase::Stay : Phase::Enter, it->first, it->second});
            it->second.seen = true;
            ++it;
        } else {
            events.push_back({Phase::Exit, it->first, it->second});
            it = pairs.erase(it);
        }
    }
    // Moves the triggers to the front; being stable, the sort leaves each group in the order of
    // the map.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return std::get<2>(x.key) > std::get<2>(y.key); });
    for (Event& e : events) {
        auto* a = e.pair.a;
        auto* b = e.pair.b;
        // A callback earlier in this list may have removed either collider (its exit went out then).
        if ((!a->physicsId_ || !b->physicsId_) && e.phase != Phase::Exit) continue;
        // Refs show whether a callback has destroyed either collider, which the raw pointers
        // can't.
        Ref<typename Events::ColliderType> ra(a), rb(b);
        typename Events::BodyType* bodyA = BodyOf(*a);
        typename Events::BodyType* bodyB = BodyOf(*b);
        GameObject* bodyObjA = bodyA ? bodyA->gameObject() : nullptr;
        GameObject* bodyObjB = bodyB ? bodyB->gameObject() : nullptr;
        // Most events end here, before a collision with its contact list is built for nobody.
        if (!Heard(a->gameObject(), bodyObjA) && !Heard(b->gameObject(), bodyObjB)) continue;
        if (std::get<2>(e.key)) {
            Notify(a->gameObject(), bodyObjA, [&](PhysicsCallbacks& l) {
                if (rb) Events::Trigger(l, e.phase, *rb);
            });
            // A listener on the first side may have destroyed a collider; the second side is then
            // not told.
            if (ra && rb)
                Notify(b->gameObject(), bodyObjB, [&](PhysicsCallbacks& l) {
                    if (ra) Events::Trigger(l, e.phase, *ra);
                });
            continue;
        }
        // forA goes to the listeners on a's side and so describes b, and forB the other way round.
        typename Events::CollisionType forA, forB;
        forA.collider = rb, forA.rigidbody = Ref<typename Events::BodyType>(bodyB),
        forA.gameObject = b->gameObject();
        forB.collider = ra, forB.rigidbody = Ref<typename Events::BodyType>(bodyA),
        forB.gameObject = a->gameObject();
        if (e.phase != Phase::Exit) {
            // Stored as the velocity of b relative to a, so each side reads how the other one
            // moves as seen from itself.
            forA.relativeVelocity = e.pair.relativeVelocity;
            forB.relativeVelocity = -e.pair.relativeVelocity;
            Events::Impulses(forA, forB, e.pair);
            // Each side gets the normal that points from the other collider towards itself. The
            // depth changes sign to become a separation: an overlap of 0.01 is reported as -0.01.
            for (int k = 0; k < e.pair.contact.count; ++k) {
                forA.contacts.push_back(
                    {e.pair.contact.points[k], -e.pair.contact.normal, -e.pair.contact.depth});
                forB.contacts.push_back(
                    {e.pair.contact.points[k], e.pair.contact.normal, -e.pair.contact.depth});
            }
        }
        Notify(a->gameObject(), bodyObjA, [&](PhysicsCallbacks& l) { Events::Contact(l, e.phase, forA); });
        if (ra && rb)
            Notify(b->gameObject(), bodyObjB,
                   [&](PhysicsCallbacks& l) { Events::Contact(l, e.phase, forB); });
    }
}

// ---- world ----

PhysicsWorld& PhysicsWorld::Get() {
    if (!g_world) {
        // The reset hook is registered once for the whole process, while the frame hooks below are
        // added each time a new world is made.
        static bool resetHooked = false;
        if (!resetHooked) {
            resetHooked = true;
            Engine::AddResetHook([] { g_world.reset(); });
        }
        g_world = std::make_unique<PhysicsWorld>();
        Engine::current().AddFrameHook(FramePhase::FixedStep, [] {
            if (g_world) g_world->FixedStep(Engine::current().clock().fixedDeltaTime);
        });
        // After the input state's own hook, so that this frame's presses are seen.
        Input::EnsureInstalled();
        Engine::current().AddFrameHook(FramePhase::Input, [] {
            if (g_world) g_world->PointerStep();
        });
    }
    return *g_world;
}

// Unlike Get, this never creates the world, so the result may be null.
PhysicsWorld* PhysicsWorld::Peek() {
    return g_world.get();
}

unsigned PhysicsWorld::IdOf(const Collider2D& c) {
    return c.physicsId_;
}

// Bit b of row a means that the layers ignore each other; layers outside 0 to 31 always meet. Only
// row a is read, so a rule has to be set in both rows to hold whichever collider comes first.
bool PhysicsWorld::LayersMeet3(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !((layerIgnore3[a] >> b) & 1u);
}

bool PhysicsWorld::LayersMeet2(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !((layerIgnore2[a] >> b) & 1u);
}

// A rigidbody that isn't registered with the world counts as none, which makes the collider behave
// as static.
Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
    Ref<Rigidbody> rb = c.gameObject()->GetComponentInParent<Rigidbody>();
    return rb && rb->registered_ ? rb.get() : nullptr;
}

Rigidbody2D* PhysicsWorld::BodyOf(const Collider2D& c) const {
    Ref<Rigidbody2D> rb = c.gameObject()->GetComponentInParent<Rigidbody2D>();
    return rb && rb->registered_ ? rb.get() : nullptr;
}

// An id other than zero means that the collider is already in the world. Ids only go up and Remove
// clears them, so a collider added again gets a new id and starts with fresh pairs.
void PhysicsWorld::Add(Collider* c) {
    if (c->physicsId_) return;
    c->physicsId_ = nextId_++;
    colliders3_.push_back(c);
}

// Draws from the same id counter as the 3D colliders.
void PhysicsWorld::Add(Collider2D* c) {
    if (c->physicsId_) return;
    c->physicsId_ = nextId_++;
    colliders2_.push_back(c);
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c->physicsId_) return;
    const unsigned id = c->physicsId_;
    // Id, list entry and pairs are all gone before the first callback. A callback that removes
    // this collider again then returns at the check above, and a running DispatchPairEvents sees
    // the zero id and skips its pending Enter and Stay.
    c->physicsId_ = 0;
    std::erase(colliders3_, c);
    // Ignoring a pair lasts while both colliders stay enabled.
    const void* handle = c->HandleForDelegate();
    std::erase_if(ignoredPairs3, [handle](const auto& p) { return p.first == handle || p.second == handle; });
    // Ended pairs are copied out first, since the callbacks below may change pairs3_ themselves.
    std::vector<Pair3> ended;
    std::vector<bool> triggers;
    for (auto it = pairs3_.begin(); it != pairs3_.end();) {
        if (std::get<0>(it->first) == id || std::get<1>(it->first) == id) {
            ended.push_back(it->second);
            triggers.push_back(std::get<2>(it->first));
            it = pairs3_.erase(it);
        } else {
            ++it;
        }
    }
    if (QuittingOrGone()) return;
    // The pair ends with the collider: both sides hear the exit (the leaving side unless it is being
    // destroyed).
    for (size_t i = 0; i < ended.size(); ++i) {
        Pair3& p = ended[i];
        Ref<Collider> a(p.a), b(p.b);
        if (triggers[i]) {
            Notify(p.a->gameObject(),
                   p.a->attachedRigidbody() ? p.a->attachedRigidbody()->gameObject() : nullptr,
                   [&](PhysicsCallbacks& l) {
                       if (b) l.OnTriggerExit(*b);
                   });
            if (a && b)
                Notify(p.b->gameObject(),
                       p.b->attachedRigidbody() ? p.b->attachedRigidbody()->gameObject() : nullptr,
                       [&](PhysicsCallbacks& l) {
                           if (a) l.OnTriggerExit(*a);
                       });
        } else {
            // An exit names the other side only; contacts, impulse and relative velocity keep
            // their defaults.
            Collision forA, forB;
            forA.collider = b, forA.rigidbody = p.b->attachedRigidbody(), forA.gameObject = p.b->gameObject();
            forB.collider = a, forB.rigidbody = p.a->attachedRigidbody(), forB.gameObject = p.a->gameObject();
            Notify(p.a->gameObject(), forB.rigidbody ? forB.rigidbody->gameObject() : nullptr,
                   [&](PhysicsCallbacks& l) { l.OnCollisionExit(forA); });
            if (a && b)
                Notify(p.b->gameObject(), forA.rigidbody ? forA.rigidbody->gameObject() : nullptr,
                       [&](PhysicsCallbacks& l) { l.OnCollisionExit(forB); });
        }
    }
}

// Works in the same order as the 3D version: the collider leaves the lists and the pairs before
// anyone is called.
void PhysicsWorld::Remove(Collider2D* c) {
    if (!c->physicsId_) return;
    const unsigned id = c->physicsId_;
    c->physicsId_ = 0;
    std::erase(colliders2_, c);
    std::vector<Pair2> ended;
    std::vector<bool> triggers;
    for (auto it = pairs2_.begin(); it != pairs2_.end();) {
        if (std::get<0>(it->first) == id || std::get<1>(it->first) == id) {
            ended.push_back(it->second);
            triggers.push_back(std::get<2>(it->first));
            it = pairs2_.erase(it);
        } else {
            ++it;
        }
    }
    if (QuittingOrGone()) return;
    for (size_t i = 0; i < ended.size(); ++i) {
        Pair2& p = ended[i];
        Ref<Collider2D> a(p.a), b(p.b);
        auto bodyObject = [](Collider2D* c2) {
            auto rb = c2->attachedRigidbody();
            return rb ? rb->gameObject() : nullptr;
        };
        if (triggers[i]) {
            Notify(p.a->gameObject(), bodyObject(p.a), [&](PhysicsCallbacks& l) {
                if (b) l.OnTriggerExit2D(*b);
            });
            if (a && b)
                Notify(p.b->gameObject(), bodyObject(p.b), [&](PhysicsCallbacks& l) {
                    if (a) l.OnTriggerExit2D(*a);
                });
        } else {
            Collision2D forA, forB;
            forA.collider = b, forA.rigidbody = p.b->attachedRigidbody(), forA.gameObject = p.b->gameObject();
            forB.collider = a, forB.rigidbody = p.a->attachedRigidbody(), forB.gameObject = p.a->gameObject();
            Notify(p.a->gameObject(), bodyObject(p.a),
                   [&](PhysicsCallbacks& l) { l.OnCollisionExit2D(forA); });
            if (a && b)
                Notify(p.b->gameObject(), bodyObject(p.b),
                       [&](PhysicsCallbacks& l) { l.OnCollisionExit2D(forB); });
        }
    }
}

void PhysicsWorld::Add(Rigidbody* b) {
    // A body added twice would be simulated twice per step, hence the search.
    if (std::find(bodies3_.begin(), bodies3_.end(), b) == bodies3_.end()) bodies3_.push_back(b);
}
void PhysicsWorld::Remove(Rigidbody* b) {
    std::erase(bodies3_, b);
}
void PhysicsWorld::Add(Rigidbody2D* b) {
    if (std::find(bodies2_.begin(), bodies2_.end(), b) == bodies2_.end()) bodies2_.push_back(b);
}
void PhysicsWorld::Remove(Rigidbody2D* b) {
    std::erase(bodies2_, b);
}
void PhysicsWorld::Add(WheelCollider* w) {
    if (std::find(wheels_.begin(), wheels_.end(), w) == wheels_.end()) wheels_.push_back(w);
}
void PhysicsWorld::Remove(WheelCollider* w) {
    std::erase(wheels_, w);
}

// Works the mass properties out on demand from the current shapes, by the same code as a step, so
// the answer doesn't depend on a step having run.
void PhysicsWorld::MassOf(const Rigidbody& rb, Vector3& localCenter, Vector3& inertia) const {
    std::vector<Shape3> shapes;
    for (Collider* c : colliders3_)
        if (!c->isTrigger && BodyOf(*c) == &rb) shapes.push_back(c->WorldShape());
    std::vector<const Shape3*> pointers;
    // The pointers are taken only after the list is complete, because growing it would move the
    // shapes.
    for (const Shape3& s : shapes) pointers.push_back(&s);
    Body3 b;
    b.rb = const_cast<Rigidbody*>(&rb);
    MassProperties(b, pointers.data(), pointers.size(), rb.automaticCenterOfMass_, rb.centerOfMass_);
    localCenter = b.localCom;
    // Turns the inverse back into the inertia; an axis with a zero inverse is reported as 0.
    auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
    inertia = {invert(b.invInertia.x), invert(b.invInertia.y), invert(b.invInertia.z)};
}

// ---- queries ----

void PhysicsWorld::RaycastAll3(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                               bool hitTriggers, std::vector<Hit3>& out, const Rigidbody* ignoreBody) const {
    // A unit direction makes t a distance in world units, whatever length the caller passed.
    Vector3 d = direction.normalized();
    // Written as a negation so that a distance that isn't a number is turned away too.
    if (d.sqrMagnitude() == 0 || !(maxDistance >= 0)) return;
    for (Collider* c : colliders3_) {
        if (!LayerMask::Contains(mask, c->gameObject()->layer())) continue;
        if (c->isTrigger && !hitTriggers) continue;
        if (ignoreBody && BodyOf(*c) == ignoreBody) continue;
        // Hits are appended in the order of the collider list and not by distance, and out isn't
        // cleared, so sorting is left to the caller.
        float t;
        Vector3 n;
        if (Raycast(c->WorldShape(), origin, d, maxDistance, t, n)) out.push_back({c, t, n});
    }
}

void PhysicsWorld::RaycastAll2(Vector2 origin, Vector2 direction, float maxDistance, int mask,
                               bool hitTriggers, std::vector<Hit2>& out) const {
    // A zero direction isn't turned away as in 3D, because the 2D ray still hits shapes that hold
    // the origin.
    Vector2 d = direction.normalized();
    if (!(maxDistance >= 0)) return;
    for (Collider2D* c : colliders2_) {
        if (!LayerMask::Contains(mask, c->gameObject()->layer())) continue;
        if (c->isTrigger && !hitTriggers) continue;
        Shape2 s = c->WorldShape();
        float t;
        Vector2 n;
        // The z and the id go along with the hit, so that hits at equal distance can be put in a
        // fixed order.
        if (Raycast(s, origin, d, maxDistance, t, n)) out.push_back({c, t, n, s.z, c->physicsId_});
    }
}

// ---- the fixed step ----

void PhysicsWorld::FixedStep(float dt) {
    // Later code divides by dt, so zero, negative and invalid steps stop here.
    if (!(dt > 0)) return;
    // Skipping an empty side loses no exits, because Remove has already ended the pairs of the
    // colliders it took out.
    if (!colliders3_.empty() || !bodies3_.empty()) Step3(dt);
    if (!colliders2_.empty() || !bodies2_.empty()) Step2(dt);
}

void PhysicsWorld::Step3(float dt) {
    constexpr int kDims = 3;
    // Bodies and their mass properties.
    // Scratch kept between steps: a steady step allocates nothing.
    static std::vector<Body3> bodies;
    bodies.assign(bodies3_.size(), Body3{});
    for (size_t i = 0; i < bodies3_.size(); ++i) {
        bodies[i].rb = bodies3_[i];
        // Lets a collider's rigidbody lead to its place in bodies. The index is valid only during
        // the step and is set back to -1 after the write-back.
        bodies3_[i]->solverIndex_ = static_cast<int>(i);
    }
    using Col = StepCollider<Collider, Shape3>;
    static std::vector<Col> cols;
    cols.clear();
    for (Collider* c : colliders3_) {
        Rigidbody* rb = BodyOf(*c);
        cols.push_back({c, rb ? rb->solverIndex_ : -1, c->WorldShape()});
    }
    {
        // Each body's solid shapes, grouped: start[i] .. start[i + 1] in list.
        static std::vector<size_t> start, fill;
        // Points at the shapes inside cols, so cols must not grow while the list is in use.
        static std::vector<const Shape3*> list;
        // Counts are stored one place ahead and then summed. Bodies with 2, 0 and 1 shapes give 0,
        // 2, 0, 1 and then 0, 2, 2, 3, so the second body has the empty range 2..2.
        start.assign(bodies.size() + 1, 0);
        for (const Col& c : cols)
            if (c.body >= 0 && !c.c->isTrigger) ++start[static_cast<size_t>(c.body) + 1];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        list.resize(start.back());
        // A second copy serves as the write positions, because start is needed unchanged below.
        fill.assign(start.begin(), start.end());
        for (const Col& c : cols)
            if (c.body >= 0 && !c.c->isTrigger) list[fill[static_cast<size_t>(c.body)]++] = &c.shape;
        for (size_t i = 0; i < bodies.size(); ++i) {
            Body3& b = bodies[i];
            b.dynamic = !b.rb->isKinematic;
            b.constraints = b.rb->constraints;
            MassProperties(b, list.data() + start[i], start[i + 1] - start[i], b.rb->automaticCenterOfMass_,
                           b.rb->centerOfMass_);
            // Has to follow MassProperties, which fills in real values, and precede the world
            // inertia, which is built from them.
            if (!b.dynamic) b.invMass = 0, b.invInertia = {};
            b.invInertiaWorld = Mat3::Rotated(b.rotation, b.invInertia);
        }
    }

    // Runs before the gathered forces are read and cleared, so whatever it adds to them counts in
    // this step.
    Wheels(dt);

    // Velocities: forces since the last step, gravity, drag; kinematic bodies move where they were sent.
    for (Body3& b : bodies) {
        Rigidbody& rb = *b.rb;
        Transform* t = rb.transform();
        if (rb.hasMove_ || rb.hasTurn_) {
            Vector3 oldCom = b.com;
            Quaternion oldRot = b.rotation;
            // A new rotation also turns the inertia, so the world matrix has to be made again
            // before contacts are solved with it.
            if (rb.hasTurn_)
                b.rotation = rb.moveRotation_, b.invInertiaWorld = Mat3::Rotated(b.rotation, b.invInertia);
            Vector3 pos = rb.hasMove_ ? rb.movePosition_ : t->position();
            b.com = pos + b.rotation * b.localCom;
            if (!b.dynamic) {
                // A kinematic body gets the velocity that its move implies, so that it carries and
                // pushes others: 0.1 units in a step of 0.02 is 5 per second. A dynamic body just
                // changes place and keeps its own velocity.
                b.v = (b.com - oldCom) / dt;
                Quaternion delta = b.rotation * Quaternion::Inverse(oldRot);
                Vector3 e = delta.eulerAngles();
                // Angles above 180 become the short way round, so 350 degrees counts as -10; then
                // degrees per step become radians per second.
                for (int k = 0; k < 3; ++k) e[k] = (e[k] > 180 ? e[k] - 360 : e[k]) * 0.0174532925f / dt;
                b.w = e;
            }
            t->SetRotation(b.rotation);
            t->SetPosition(pos);
            rb.hasMove_ = rb.hasTurn_ = false;
        } else if (!b.dynamic) {
            // A kinematic body moved through its transform gets its velocity from the change since
            // the last step, or none if there is no earlier position.
            b.v = rb.previousValid_ ? (t->position() - rb.previousPosition_) / dt : Vector3();
        }
        if (!b.dynamic) {
            rb.previousValid_ = true;
            rb.previousPosition_ = t->position();
            // Forces have no effect on a kinematic body. Clearing them keeps them from piling up
            // and acting at once when it becomes dynamic.
            rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = {};
            rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ = {};
            continue;
        }
        // Should the body become kinematic later, its first velocity must not come from an old
        // position.
        rb.previousValid_ = false;
        b.v = rb.velocity;
        b.w = rb.angularVelocity;
        // Forces and accelerations act over the step, impulses and velocity changes at once. A
        // force of 10 on mass 2 adds 10 * 0.5 * 0.02 = 0.1 in a step of 0.02, while an impulse of
        // 10 adds 5.
        b.v += (rb.force_ * b.invMass + rb.acceleration_ + (rb.useGravity ? gravity3 : Vector3())) * dt +
               rb.impulse_ * b.invMass + rb.velocityChange_;
        b.w += InvI(b, rb.torque_ * dt + rb.angularImpulse_) + rb.angularAcceleration_ * dt +
               rb.angularVelocityChange_;
        // Dividing slows the body but can't reverse it, however large the drag. A speed of 10 with
        // drag 1 and a step of 0.02 becomes 9.80; negative drag counts as none.
        b.v = b.v / (1 + std::max(0.0f, rb.drag) * dt);
        b.w = b.w / (1 + std::max(0.0f, rb.angularDrag) * dt);
        if (b.w.magnitude() > rb.maxAngularVelocity) b.w = b.w.normalized() * rb.maxAngularVelocity;
        // Comes last, so that gravity and forces along frozen axes are gone before the contacts
        // are solved.
        Constrain(b);
        rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = {};
        rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ = {};
    }
    auto id = [](const Collider& c) { return c.physicsId_; };
    // Used for contacts and for triggers alike, so a layer rule or an ignored pair silences both.
    auto meet = [this](const Collider& a, const Collider& b) {
        return LayersMeet3(a.gameObject()->layer(), b.gameObject()->layer()) &&
               (ignoredPairs3.empty() || !Ignored(ignoredPairs3, &a, &b));
    };
    const int axis = SweepAxis(cols, kDims);
    static std::vector<Manifold<Dim3>> manifolds;
    FindContacts<Dim3>(cols, bodies, axis, dt, manifolds, id, meet);
    SolveContacts(manifolds);

    // Positions, then what is left of each penetration is pushed apart.
    for (Body3& b : bodies) {
        if (!b.dynamic) continue;
        // Positions move with the velocities after solving, so a resting body doesn't first sink
        // by the speed gravity gave it.
        b.com += b.v * dt;
        b.rotation = Integrate(b.rotation, b.w, dt);
    }
    Separate(manifolds);
    for (Body3& b : bodies) {
        if (!b.dynamic) continue;
        Rigidbody& rb = *b.rb;
        rb.velocity = b.v;
        rb.angularVelocity = b.w;
        Transform* t = rb.transform();
        t->SetRotation(b.rotation);
        // Undoes what MassProperties did: the solver moves the centre of mass, and the transform's
        // position is found from it with the new rotation.
        t->SetPosition(b.com - b.rotation * b.localCom);
    }
    for (Rigidbody* rb : bodies3_) rb->solverIndex_ = -1;

    // Triggers at the step's final positions, then this step's contacts with their impulses.
    ++stamp_;
    FindTriggers(cols, axis, pairs3_, stamp_, id, meet);
    RecordContacts(manifolds, cols, pairs3_, stamp_, id, [](Pair3& p, const Manifold<Dim3>& m) {
        Vector3 impulse;
        // Adds up the normal and friction impulses of the points, in the direction in which they
        // acted on body B.
        for (int k = 0; k < m.count; ++k)
            impulse += m.n * m.pts[k].pn + m.t[0] * m.pts[k].pt[0] + m.t[1] * m.pts[k].pt[1];
        p.impulse = impulse;
    });

    // Enter, stay and exit, triggers first, each in pair order.
    DispatchPairEvents<Events3D>(pairs3_);
}

void PhysicsWorld::Step2(float dt) {
    constexpr int kDims = 2;
    static std::vector<Body2> bodies;
    bodies.assign(bodies2_.size(), Body2{});
    for (size_t i = 0; i < bodies2_.size(); ++i) {
        bodies[i].rb = bodies2_[i];
        bodies2_[i]->solverIndex_ = static_cast<int>(i);
    }
    using Col = StepCollider<Collider2D, Shape2>;
    static std::vector<Col> cols;
    cols.clear();
    for (Collider2D* c : colliders2_) {
        Rigidbody2D* rb = BodyOf(*c);
        cols.push_back({c, rb ? rb->solverIndex_ : -1, c->WorldShape()});
    }
    // Mass: the body's position is its centre; inertia from its solid shapes about it.
    {
        static std::vector<float> inertia, area;
        inertia.assign(bodies.size(), 0.0f);
        area.assign(bodies.size(), 0.0f);
        for (const Col& c : cols)
            if (c.body >= 0 && !c.c->isTrigger) area[static_cast<size_t>(c.body)] += c.shape.Area();
        for (Body2& b : bodies) b.com = b.rb->position();
        for (const Col& c : cols) {
            if (c.body < 0 || c.c->isTrigger) continue;
            size_t i = static_cast<size_t>(c.body);
            Body2& b = bodies[i];
            float mass = b.rb->mass > 0 ? b.rb->mass : 1e-3f;
            // The mass is shared out by area, and a body whose shapes have no area gets nothing
            // here and falls back to the default inertia below.
            float m = area[i] > 0 ? mass * c.shape.Area() / area[i] : 0;
            float own =
                c.shape.kind == Shape2::Kind::Circle
                    ? 0.5f * m * c.shape.radius * c.shape.radius
                    : m / 3.0f * (c.shape.extent.x * c.shape.extent.x + c.shape.extent.y * c.shape.extent.y);
            // The shape's own inertia plus its mass times the squared distance to the body's
            // position. A square with half size 0.5 and mass 6 on that position gets 6 / 3 * 0.5 =
            // 1.
            inertia[i] += own + m * (c.shape.center - b.com).sqrMagnitude();
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            Body2& b = bodies[i];
            b.dynamic = !b.rb->isKinematic();
            float mass = b.rb->mass > 0 ? b.rb->mass : 1e-3f;
            b.invMass = b.dynamic ? 1.0f / mass : 0.0f;
            // Without solid shapes the body still needs some inertia, or a torque would divide by
            // zero.
            float I = inertia[i] > 0 ? inertia[i] : 0.1f * mass;
            // A zero inverse makes contacts unable to turn a body whose rotation is frozen.
            b.invInertia = b.dynamic && !b.rb->freezeRotation ? 1.0f / I : 0.0f;
        }
    }
    constexpr float kDegToRad = 0.0174532925f;
    for (Body2& b : bodies) {
        Rigidbody2D& rb = *b.rb;
        Transform* t = rb.transform();
        if (rb.hasMove_ || rb.hasTurn_) {
            Vector2 old = b.com;
            float oldAngle = rb.rotation();
            Vector3 p = t->position();
            // Keeps the z of the transform, which the 2D step never changes.
            if (rb.hasMove_) t->SetPosition({rb.movePosition_.x, rb.movePosition_.y, p.z});
            if (rb.hasTurn_)
                t->SetRotation(Quaternion::AngleAxis(rb.moveRotation_ - oldAngle, Vector3::forward()) *
                               t->rotation());
            // Read back from the component, so that the velocity below comes from where the body
            // now is.
            b.com = rb.position();
            if (!b.dynamic) {
                b.v = (b.com - old) / dt;
                // Takes the short way round: a turn from 350 to 10 degrees counts as 20 and not as
                // -340.
                b.w = (rb.hasTurn_ ? Mathf::DeltaAngle(oldAngle, rb.moveRotation_) : 0.0f) * kDegToRad / dt;
            }
            rb.hasMove_ = rb.hasTurn_ = false;
        } else if (!b.dynamic) {
            b.v = rb.previousValid_ ? (b.com - rb.previousPosition_) / dt : Vector2();
        }
        if (!b.dynamic) {
            rb.previousValid_ = true;
            rb.previousPosition_ = b.com;
            rb.force_ = rb.impulse_ = {};
            rb.torque_ = rb.angularImpulse_ = 0;
            continue;
        }
        rb.previousValid_ = false;
        b.v =
            rb.velocity + (rb.force_ * b.invMass + gravity2 * rb.gravityScale) * dt + rb.impulse_ * b.invMass;
        // The stored rate is in degrees and changes to radians here; torque and angular impulse
        // divided by inertia are in radians already.
        b.w = rb.angularVelocity * kDegToRad + b.invInertia * (rb.torque_ * dt + rb.angularImpulse_);
        b.v = b.v / (1 + std::max(0.0f, rb.drag) * dt);
        b.w = b.w / (1 + std::max(0.0f, rb.angularDrag) * dt);
        // Also drops a spin that the component had before its rotation was frozen.
        if (rb.freezeRotation) b.w = 0;
        rb.force_ = rb.impulse_ = {};
        rb.torque_ = rb.angularImpulse_ = 0;
    }
    auto id = [](const Collider2D& c) { return c.physicsId_; };
    auto meet = [this](const Collider2D& a, const Collider2D& b) {
        return LayersMeet2(a.gameObject()->layer(), b.gameObject()->layer());
    };
    const int axis = SweepAxis(cols, kDims);
    static std::vector<Manifold<Dim2>> manifolds;
    FindContacts<Dim2>(cols, bodies, axis, dt, manifolds, id, meet);
    SolveContacts(manifolds);
    static std::vector<float> turn;
    // Body2 has no rotation of its own, so the turn of this step is kept here until the
    // write-back.
    turn.assign(bodies.size(), 0.0f);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Body2& b = bodies[i];
        if (!b.dynamic) continue;
        b.com += b.v * dt;
        turn[i] = b.w * dt;
    }
    // Comes between moving the centres and writing them back, so the correction reaches the
    // transforms in the same step.
    Separate(manifolds);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Body2& b = bodies[i];
        if (!b.dynamic) continue;
        Rigidbody2D& rb = *b.rb;
        rb.velocity = b.v;
        rb.angularVelocity = b.w / kDegToRad;
        Transform* t = rb.transform();
        Vector3 p = t->position();
        t->SetPosition({b.com.x, b.com.y, p.z});
        // The turn is added to the transform's rotation about world z, so a tilt about other axes
        // survives; without a turn the rotation isn't touched.
        if (turn[i] != 0)
            t->SetRotation(Quaternion::AngleAxis(turn[i] / kDegToRad, Vector3::forward()) * t->rotation());
    }
    for (Rigidbody2D* rb : bodies2_) rb->solverIndex_ = -1;

    // Step3 raises the same counter, which does no harm: the pairs are compared only with the
    // value current at their own dispatch.
    ++stamp_;
    FindTriggers(cols, axis, pairs2_, stamp_, id, meet);
    RecordContacts(manifolds, cols, pairs2_, stamp_, id, [](Pair2&, const Manifold<Dim2>&) {});
    DispatchPairEvents<Events2D>(pairs2_);
}

}  // namespace engine::physics
