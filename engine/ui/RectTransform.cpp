/*
 * Keeps the anchored layout and the transform's local position in step. Each setter stores its
 * values and calls Relayout, which derives local x and y and passes the change on to child
 * rectangles where needed. Changes from outside arrive in OnTransformChanged, which uses
 * lastWritten_ to choose between reapplying the layout and adopting the new place. Sizes are not
 * cached for readers: rect() climbs through the parent rectangles on each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentBinder.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    // Between spread anchors the pivot picks the point: anchors 0.2 and 0.6 with pivot 0.5 give
    // 0.4 of the parent's size, counted from its lower-left corner.
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return pr.position() + Vector2::Scale(pr.size(), a);
}

Rect RectTransform::rect() const {
    Vector2 parentSize = ParentRect().size();
    // In a parent 800 wide, anchors 0 to 1 with a size delta of -20 give 780; with pivot 0.5 the
    // rectangle then starts at x = -390.
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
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
    for (int i = 0; i < 4; ++i) c[i] = TransformPoint(c[i]);
}

void RectTransform::Relayout(bool forceChildren) {
    Vector2 ref = AnchorReference(ParentRect());
    // Start from the current position so that z survives; the layout only decides x and y.
    Vector3 lp = localPosition();
    lp.x = ref.x + anchoredPosition_.x;
    lp.y = ref.y + anchoredPosition_.y;
    // While writing_ is set, OnTransformChanged returns at once, so this write is not taken for a
    // move by hand.
    writing_ = true;
    SetLocalPosition(lp);
    writing_ = false;
    lastWritten_ = lp;
    laidOut_ = true;
    Vector2 size = rect().size();
    bool resized = !(size.x == lastSize_.x && size.y == lastSize_.y);
    lastSize_ = size;
    // Children are placed relative to this origin, so a mere move leaves their layout valid. Only
    // a new size, or a pivot change passed in as forced, alters the rectangle they see.
    if (!resized && !forceChildren) return;
    for (Transform* child : children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Relayout(forceChildren);
}

void RectTransform::ForceUpdateRectTransforms() {
    Relayout(true);
}

void RectTransform::Awake() {
    Relayout(true);
}

void RectTransform::OnTransformChanged() {
    if (writing_) return;
    Vector3 lp = localPosition();
    if (laidOut_ && lp.Exactly(lastWritten_)) {
        // Not moved by hand: a new parent, rotation or scale. The anchored layout stays the truth.
        Relayout(false);
        return;
    }
    // Moved by hand (or by an action): the new place defines the anchored position.
    anchoredPosition_ = Vector2(lp) - AnchorReference(ParentRect());
    lastWritten_ = lp;
    laidOut_ = true;
}

// The anchor setters leave the anchored position and size delta alone, so the rectangle itself may
// move or change size.
void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Relayout(false);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Relayout(false);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout(false);
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Relayout(false);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Relayout(false);
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    Relayout(true);  // the children's parent rectangle moved relative to our origin
}

void RectTransform::SetLayout(Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size, Vector2 pivot) {
    anchorMin_ = amin;
    anchorMax_ = amax;
    anchoredPosition_ = pos;
    sizeDelta_ = size;
    pivot_ = pivot;
    Relayout(true);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    // Moving the lower-left corner must leave the upper-right one in place. With pivot 0.5 and an
    // offset of 10, the size drops by 10 and the position rises by 5, so the upper-right stays
    // put.
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Relayout(false);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Relayout(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 parentSize = ParentRect().size();
    // For 300 units in a parent 400 wide with anchors 0.25 to 0.75, the anchors already give 200,
    // so the delta is 100.
    sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    Relayout(false);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    // The position is that of the pivot, not the edge: right edge, inset 10, size 100, pivot 0.5
    // gives -60, which puts the right side at -10.
    anchoredPosition_[i] = end ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
    Relayout(false);
}

void RectTransform::Bind(ComponentBinder<RectTransform>& b) {
    // These bind the stored values rather than the setters, so no Relayout comes with them; the
    // one in Awake applies them.
    b.Field("anchorMin", &RectTransform::anchorMin_);
    b.Field("anchorMax", &RectTransform::anchorMax_);
    b.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    b.Field("sizeDelta", &RectTransform::sizeDelta_);
    b.Field("pivot", &RectTransform::pivot_);
}

}  // namespace engine
