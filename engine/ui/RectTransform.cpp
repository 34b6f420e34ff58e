/*
 * Places UI rectangles by turning anchors, pivot, anchored position and size delta into a local
 * position and a cached rectangle. Setters store their inputs and then call Relayout, which writes
 * local x and y and goes down to child rectangles when the size changed or the caller forces it.
 * rect() fills the cache on demand and asks the parent's rectangle first, so sizes resolve from
 * the top down. OnTransformChanged covers the other direction: writing_ and lastWritten_ let it
 * tell a layout write from an outside move, which becomes a new anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentBinder.h"

namespace engine {

RectTransform* RectTransform::ParentRectTransform() const {
    return AsRectTransform(parent());
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* p = ParentRectTransform()) return p->rect();
    return {};
}

void RectTransform::InvalidateRect() {
    if (!rectValid_) return;
    rectValid_ = false;
    for (Transform* child : children())
        if (RectTransform* rt = AsRectTransform(child)) rt->InvalidateRect();
}

void RectTransform::InvalidateRectTree() {
    rectValid_ = false;
    for (Transform* child : children())
        if (RectTransform* rt = AsRectTransform(child)) rt->InvalidateRectTree();
}

void RectTransform::SetSizeInputs(Vector2 amin, Vector2 amax, Vector2 size, Vector2 pivot) {
    // The comparison must come before the assignments, which overwrite the old values. Setting the
    // same values again keeps the cached rectangles of the whole subtree.
    const bool same = anchorMin_.Exactly(amin) && anchorMax_.Exactly(amax) && sizeDelta_.Exactly(size) &&
                      pivot_.Exactly(pivot);
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = size;
    pivot_ = pivot;
    if (!same) InvalidateRect();
}

// The result is in the parent's local space. With a parent rectangle of (-100, -50, 200, 100),
// anchors (0, 1) to (1, 1) and pivot (0.5, 1), the fraction is (0.5, 1) and the point is (0, 50).
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.position() + Vector2::Scale(pr.size(), a);
}

Rect RectTransform::rect() const {
    if (!rectValid_) {
        Vector2 parentSize = ParentRect().size();
        // A 200 x 100 parent, anchors (0, 1) to (1, 1) and size delta (-20, 80) give 180 x 80;
        // pivot (0.5, 1) then puts the lower-left corner at (-90, -80).
        Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
        rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
        rectValid_ = true;
    }
    return rect_;
}

void RectTransform::GetLocalCorners(Vector3 c[4]) const {
    Rect r = rect();
    float z = 0;
    c[0] = {r.xMin(), r.yMin(), z};
    c[1] = {r.xMin(), r.yMax(), z};
    c[2] = {r.xMax(), r.yMax(), z};
    c[3] = {r.xMax(), r.yMin(), z};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
    GetLocalCorners(c);
    // TransformPoint's steps for the four corners in one walk up the hierarchy (the same arithmetic in the
    // same order, so the same corners): the UI's walk asks for them of every widget twice a frame.
    for (const Transform* t = this; t; t = t->parent()) {
        // Each pass takes the corners from t's space into its parent's, so scale, rotation and
        // offset must be applied in that order.
        const Quaternion r = t->localRotation();
        const Vector3 s = t->localScale(), p = t->localPosition();
        // Most of the UI is not turned: then the rotation leaves a corner as it is.
        if (r.x == 0 && r.y == 0 && r.z == 0) {
            for (int i = 0; i < 4; ++i) c[i] = Vector3::Scale(c[i], s) + p;
            continue;
        }
        for (int i = 0; i < 4; ++i) c[i] = r * Vector3::Scale(c[i], s) + p;
    }
}

void RectTransform::Relayout(bool forceChildren) {
    Vector2 ref = AnchorReference(ParentRect());
    Vector3 lp = localPosition();
    // Only x and y belong to the layout; z keeps whatever was set on the transform.
    lp.x = ref.x + anchoredPosition_.x;
    lp.y = ref.y + anchoredPosition_.y;
    // While the flag is set OnTransformChanged returns at once, so this write is not taken for a
    // move by hand.
    writing_ = true;
    SetLocalPosition(lp);
    writing_ = false;
    lastWritten_ = lp;
    laidOut_ = true;
    Vector2 size = rect().size();
    // Children depend on this rectangle's size and pivot, not on its place, so a mere move ends
    // here.
    bool resized = !(size.x == lastSize_.x && size.y == lastSize_.y);
    lastSize_ = size;
    if (!resized && !forceChildren) return;
    for (Transform* child : children())
        if (RectTransform* rt = AsRectTransform(child)) rt->Relayout(forceChildren);
}

void RectTransform::ForceUpdateRectTransforms() {
    InvalidateRectTree();
    Relayout(true);
}

void RectTransform::Awake() {
    parentSeen_ = parent();
    // Bound fields may have been filled without the setters, so no cached rectangle in the subtree
    // can be relied on.
    InvalidateRectTree();
    Relayout(true);
}

void RectTransform::OnParentReplaced() {
    parentSeen_ = parent();
    InvalidateRectTree();
}

void RectTransform::OnTransformChanged() {
    if (writing_) return;
    // The cached size came from the old parent's rectangle, so it is dropped before either branch
    // below reads a rectangle.
    if (parent() != parentSeen_) {
        parentSeen_ = parent();
        InvalidateRect();
    }
    Vector3 lp = localPosition();
    if (laidOut_ && lp.Exactly(lastWritten_)) {
        // Not moved by hand: a new parent, rotation or scale. The anchored layout stays the truth.
        Relayout(false);
        return;
    }
    // Moved by hand (or by an action): the new place defines the anchored position.
    anchoredPosition_ = Vector2(lp) - AnchorReference(ParentRect());
    // Remembering the place makes a later rotation or scale change take the relayout branch
    // instead of counting as another move.
    lastWritten_ = lp;
    laidOut_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetSizeInputs(v, anchorMax_, sizeDelta_, pivot_);
    Relayout(false);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetSizeInputs(anchorMin_, v, sizeDelta_, pivot_);
    Relayout(false);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetSizeInputs(min, max, sizeDelta_, pivot_);
    Relayout(false);
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Relayout(false);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    SetSizeInputs(anchorMin_, anchorMax_, v, pivot_);
    Relayout(false);
}
void RectTransform::SetPivot(Vector2 v) {
    SetSizeInputs(anchorMin_, anchorMax_, sizeDelta_, v);
    Relayout(true);  // the children's parent rectangle moved relative to our origin
}

void RectTransform::SetLayout(Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size, Vector2 pivot) {
    SetSizeInputs(amin, amax, size, pivot);
    anchoredPosition_ = pos;
    // Forced because a new pivot shifts the children's reference points even when the size stays
    // the same, which the resize test would miss.
    Relayout(true);
}

// Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size delta 100 and
// anchored position 0, moving the offset from -50 to -30 gives size delta 80 and position 10, so
// offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    SetSizeInputs(anchorMin_, anchorMax_, sizeDelta_ - offset, pivot_);
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Relayout(false);
}

// The mirror case: growth goes to the upper right, and the pivot's share of it moves the anchored
// position so that offsetMin stays put.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    SetSizeInputs(anchorMin_, anchorMax_, sizeDelta_ + offset, pivot_);
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Relayout(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize = ParentRect().size();
    Vector2 delta = sizeDelta_;
    // Solves the size formula for the delta: a size of 150 in a 200 wide parent with anchors 0 and
    // 1 needs -50.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeInputs(anchorMin_, anchorMax_, delta, pivot_);
    Relayout(false);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, delta = sizeDelta_;
    amin[i] = anchor;
    amax[i] = anchor;
    delta[i] = size;
    SetSizeInputs(amin, amax, delta, pivot_);
    // Measured from the chosen edge to the pivot. Right edge, inset 10, size 100 and pivot 0.5
    // give -60, which puts the right side 10 inside the parent.
    anchoredPosition_[i] = end ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
    Relayout(false);
}

void RectTransform::Bind(ComponentBinder<RectTransform>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin_);
    b.Field("anchorMax", &RectTransform::anchorMax_);
    b.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    b.Field("sizeDelta", &RectTransform::sizeDelta_);
    b.Field("pivot", &RectTransform::pivot_);
}

}  // namespace engine
