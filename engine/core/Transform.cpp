/*
 * Keeps the tree of transforms and converts between local and world space. Only the local
 * position, rotation and scale are stored; world values are worked out on request by walking up
 * the parents, so moving a parent needs no update of its descendants' stored values. Links run
 * both ways, parent_ upward and the child list downward, while a parentless object in a scene is
 * held in that scene's root list. SetParent and Adopt must change both sides together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform::Transform() = default;

// Allocates the list on first use, so a transform that never gets a child carries none.
std::vector<Transform*>& Transform::ChildList() {
    if (!children_) children_ = std::make_unique<std::vector<Transform*>>();
    return *children_;
}

const std::vector<Transform*>& Transform::NoChildren() {
    static const std::vector<Transform*> none;
    return none;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so it is inexact below a rotated parent with
    // unequal scales.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

namespace {
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: unrotated, with scale 2 and position (5,0,0), the point
    // (1,0,0) becomes (7,0,0).
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint from the outermost ancestor inward, each level in reverse order. An
    // axis with scale 0 cannot be inverted and yields 0.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 r = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    return {SafeDivide(r.x, localScale_.x), SafeDivide(r.y, localScale_.y), SafeDivide(r.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 euler, bool worldSpace) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (dir.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
    GameObject* go = gameObject();
    GameObject::StructureChanged();  // under a parent that is searched, its components can be found now
    // The world pose must be taken before parent_ changes, since it is computed through the old
    // parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_) {
        auto& siblings = parent_->ChildList();
        // Relies on a parent's list always holding this child; erasing at end() would be
        // undefined.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (Scene* s = go->scene()) {
        auto& roots = s->roots_;
        if (auto it = std::find(roots.begin(), roots.end(), go); it != roots.end()) roots.erase(it);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->ChildList().push_back(this);
        if (newParent->gameObject()->scene() != go->scene())
            go->SetSceneRecursive(newParent->gameObject()->scene());
    } else if (Scene* s = go->scene()) {
        s->roots_.push_back(go);
    }

    if (worldPositionStays) {
        // parent_ is already the new one here, so these setters convert the old world pose into
        // its space.
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 2 under a parent of scale 4 gives local 0.5.
        localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                       SafeDivide(worldScale.z, ps.z)};
    }
    Changed();
    // Without a parent, belonging to a scene stands in for an active parent.
    bool parentActive = newParent ? newParent->gameObject()->activeInHierarchy() : go->scene() != nullptr;
    go->UpdateActiveInHierarchy(parentActive);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto& s = parent_->children();
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (Scene* scene = gameObject()->scene()) {
        auto& r = scene->roots_;
        return static_cast<int>(std::find(r.begin(), r.end(), gameObject()) - r.begin());
    }
    return 0;
}

namespace {
template <typename T>
void MoveTo(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index counts the remaining items: in a list of three,
    // index 5 becomes 2, the end. SetAsLastSibling depends on this.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (parent_)
        MoveTo(parent_->ChildList(), this, index);
    else if (Scene* s = gameObject()->scene())
        MoveTo(s->roots_, gameObject(), index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* child : children()) {
        if (child->gameObject()->name() != head) continue;
        if (rest.empty()) return child;
        // Siblings may share a name: when one lacks the rest of the path, the search goes on with
        // the next.
        if (Transform* found = child->Find(rest)) return found;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // Iterates over a copy, because SetParent erases each child from the original list.
    auto children = this->children();
    for (Transform* c : children) c->SetParent(nullptr, true);
}

void Transform::Adopt(Transform& from) {
    localPosition_ = from.localPosition_;
    localRotation_ = from.localRotation_;
    localScale_ = from.localScale_;
    parent_ = from.parent_;
    children_ = std::move(from.children_);
    for (Transform* c : children()) c->parent_ = this;
    // Takes over the same slot in the parent's list, which keeps the sibling order.
    if (parent_) std::replace(parent_->ChildList().begin(), parent_->ChildList().end(), &from, this);
    from.parent_ = nullptr;
    // Runs last, when the links already point to this transform.
    for (Transform* c : children()) c->OnParentReplaced();
}

}  // namespace engine
