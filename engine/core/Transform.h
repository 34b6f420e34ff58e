#pragma once
// Position, rotation and scale of a game object, local to its parent, and the ordered list of children.
// World values are derived from the parent chain when read.
//
//   t->SetParent(other, /*worldPositionStays=*/false);
//   t->SetLocalPosition({1, 2, 0});
//   Vector3 p = t->position();                     // world
//   t->SetSiblingIndex(0);
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Transform();

    // Whether this is the UI's rectangle transform. Layout walks parent chains on every frame; it tests
    // this flag instead of a run-time type cast.
    bool isRectTransform() const { return transformIsRect_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p) { localPosition_ = p, Changed(); }
    void SetLocalRotation(Quaternion q) { localRotation_ = q, Changed(); }
    void SetLocalScale(Vector3 s) { localScale_ = s, Changed(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(Vector3 worldPosition);
    void SetRotation(Quaternion worldRotation);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const { return rotation() * Vector3::Scale(local, lossyScale()); }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Moves under newParent (none: to the scene's roots). With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int index) const { return children().at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_ ? *children_ : NoChildren(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // A descendant by name or by "a/b/c" path; inactive ones included.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Raised on any change of this transform's local values (derived transforms lay out on it).
    virtual void OnTransformChanged() {}

protected:
    struct RectKind {};
    explicit Transform(RectKind) {
        transformIsRect_ = true;
        transformNotifies_ = true;
    }
    // A plain transform has no handler: the frame's many position writes skip the virtual call.
    void Changed() {
        if (transformNotifies_) OnTransformChanged();
    }
    // Raised on each child when a replacement transform takes the children over: their parent changed
    // without a change of their own local values, so nothing else tells them.
    virtual void OnParentReplaced() {}

private:
    friend class GameObject;
    friend class Engine;
    void Adopt(Transform& from);  // takes over parent, children and values when replacing a transform
    std::vector<Transform*>& ChildList();  // made on the first child
    static const std::vector<Transform*>& NoChildren();

    // The local values come first, right after the component's fields: a frame that moves objects reads
    // and writes these only.
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    // Most objects are leaves: the list of children is made when the first one comes.
    std::unique_ptr<std::vector<Transform*>> children_;
};

}  // namespace engine
