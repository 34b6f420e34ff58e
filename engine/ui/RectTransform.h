#pragma once
// The transform of a UI object: a rectangle placed relative to its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta.
//
//   auto rt = obj->AddComponent<RectTransform>();           // replaces the plain transform
//   rt->SetAnchorMin({0, 1});  rt->SetAnchorMax({1, 1});     // stretch along the parent's top edge
//   rt->SetPivot({0.5f, 1});
//   rt->SetSizeDelta({-20, 80});                             // 10 in from each side, 80 tall
//   rt->SetAnchoredPosition({0, -10});
//   Rect r = rt->rect();                                     // local, around the pivot
//   Vector3 corners[4];  rt->GetWorldCorners(corners);       // bottom-left, top-left, top-right,
//   bottom-right
//
// The anchors are fractions of the parent's rectangle (a parent without one counts as a zero-sized rectangle
// at its origin). The size is parentSize x (anchorMax - anchorMin) + sizeDelta; the pivot (0..1 of the own
// rectangle) sits at anchoredPosition from the anchor reference point (the anchors' box, interpolated by the
// pivot). Local x and y follow from these whenever they or the parent's rectangle change; writing the local
// position moves the anchored position with it. In data files "position" of a UI object only gives its z:
// its place comes from the fields "anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot".
//
// rect() is computed once per change: a rectangle keeps it until its own anchors, size delta or pivot, its
// parent, or an ancestor's rectangle change (the screen size reaches the tree through the root canvas).
// Fields written straight into the component (data files, copies) count as changed when it wakes or on
// ForceUpdateRectTransforms().
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

template <typename T>
class ComponentBinder;

class RectTransform : public Transform {
public:
    RectTransform() : Transform(RectKind{}) {}

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 pivot() const { return pivot_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Keeps the anchored position, so the rectangle moves around its new pivot.
    void SetPivot(Vector2 v);
    // All five at once (one layout pass).
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                   Vector2 pivot);

    // Corners relative to the anchors: lower-left and upper-right.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const {
        return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in local space (x, y of its lower-left corner relative to the pivot).
    Rect rect() const;
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Recomputes local x and y of this rectangle and of every rectangle below it.
    void ForceUpdateRectTransforms();

    void Awake() override;
    void OnTransformChanged() override;
    static void Bind(ComponentBinder<RectTransform>& b);

protected:
    void OnParentReplaced() override;

private:
    RectTransform* ParentRectTransform() const;
    Rect ParentRect() const;
    // Marks the cached rectangle of this one and of the rectangles below stale. A stale rectangle's
    // descendants are stale too (a rectangle is only computed after its parent's), so the walk stops there.
    void InvalidateRect();
    // The same without stopping early: after writes that bypassed the setters.
    void InvalidateRectTree();
    // Assigns the inputs of the size; invalidates only when one of them differs.
    void SetSizeInputs(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 pivot);
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Writes local x, y from the anchored layout; recurse: also the children (when this size changed, or
    // always when forced).
    void Relayout(bool forceChildren);

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};

    Vector3 lastWritten_;
    Vector2 lastSize_;
    bool writing_ = false;
    bool laidOut_ = false;

    mutable Rect rect_;
    mutable bool rectValid_ = false;
    const Transform* parentSeen_ = nullptr;  // the parent the cached rectangle was computed under
};

// The transform as a rectangle, or null for a plain one (no run-time type cast).
inline RectTransform* AsRectTransform(Transform* t) {
    return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}
inline const RectTransform* AsRectTransform(const Transform* t) {
    return t && t->isRectTransform() ? static_cast<const RectTransform*>(t) : nullptr;
}

}  // namespace engine
