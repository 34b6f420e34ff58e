/*
 * Scrolls a content rectangle inside a view by changing the content's anchored position. Pointer
 * handlers and the normalized setters move it directly, while LateUpdate adds inertia and the
 * elastic spring, measures drag velocity and reports changes. UpdateBounds brings both rectangles
 * into the view's local space, and CalculateOffset derives from those boxes the correction that
 * closes a gap at an edge. The boxes must therefore be current before an offset or normalized
 * position is computed, which is why UpdateBounds is called so often; it returns early while its
 * recorded inputs are unchanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// The spring that pulls an over-stretched elastic view back (critically damped).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step reached or passed the target, from either side. The value then lands on
    // the target and the velocity becomes zero, so the spring does not swing across.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

}  // namespace

// The result keeps the sign of the pull and approaches viewSize without reaching it. A pull of 100
// in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / ((std::fabs(over) * 0.55f / viewSize) + 1.0f)) * viewSize *
           (over < 0 ? -1.0f : 1.0f);
}

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    // Null when this object has a plain transform, so callers have to expect that.
    return AsRectTransform(transform());
}

ScrollRect::Link::Link(const Transform& t) : transform(&t) {
    const Vector3 p = t.localPosition(), s = t.localScale();
    const Quaternion r = t.localRotation();
    const float v[10] = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
    // The ten floats are stored without gaps, which lets SameAs compare them as raw bytes.
    std::memcpy(values, v, sizeof values);
}

bool ScrollRect::Link::SameAs(const Link& o) const {
    return transform == o.transform && std::memcmp(values, o.values, sizeof values) == 0;
}

// Reads through content, so the caller must have checked that it is set.
bool ScrollRect::BoundsInputsUnchanged(const RectTransform& view) const {
    const BoundsInputs& in = boundsFrom_;
    if (!boundsKnown_ || in.content != content.get() || in.view != &view) return false;
    // The pivot is compared on its own because a zero-sized rectangle looks the same for any
    // pivot, yet UpdateBounds places small content by it.
    if (!(content->rect() == in.contentRect) || !(view.rect() == in.viewRect) ||
        !content->pivot().Exactly(in.contentPivot))
        return false;
    // One index runs through both chains in the order RecordBoundsInputs stored them. The final
    // length test catches a hierarchy that has become shorter.
    size_t i = 0;
    for (const Transform* start :
         {static_cast<const Transform*>(content.get()), static_cast<const Transform*>(&view)})
        for (const Transform* t = start; t; t = t->parent(), ++i)
            if (i == in.chains.size() || !in.chains[i].SameAs(Link(*t))) return false;
    return i == in.chains.size();
}

void ScrollRect::RecordBoundsInputs(const RectTransform& view) {
    BoundsInputs& in = boundsFrom_;
    in.content = content.get();
    in.view = &view;
    in.contentRect = content->rect();
    in.viewRect = view.rect();
    in.contentPivot = content->pivot();
    in.chains.clear();
    for (const Transform* start :
         {static_cast<const Transform*>(content.get()), static_cast<const Transform*>(&view)})
        for (const Transform* t = start; t; t = t->parent()) in.chains.emplace_back(*t);
    boundsKnown_ = true;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    // The bounds are a function of these inputs alone: the same inputs give the same bounds.
    if (content && BoundsInputsUnchanged(*view)) return;
    Rect vr = view->rect();
    viewBounds_ = Bounds(Vector3(vr.center()), Vector3(vr.size()));
    if (!content) {
        // Forgets the recorded inputs, so content assigned later is measured afresh.
        boundsKnown_ = false;
        contentBounds_ = Bounds();
        return;
    }
    RecordBoundsInputs(*view);
    Vector3 corners[4];
    // The corners go through world space because content and view may sit under different parents
    // with their own scale or rotation. The box around the four converted points also covers
    // turned content.
    content->GetWorldCorners(corners);
    Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), 0};
    Vector3 hi{-lo.x, -lo.y, 0};
    for (auto& c : corners) {
        Vector3 p = view->InverseTransformPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
    Vector3 size = hi - lo, centre = (lo + hi) * 0.5f;
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    Vector2 pivot = content->pivot();
    Vector3 excess = viewBounds_.size() - size;
    // For a view 200 wide and content from 0 to 100 with pivot 0, the excess is 100 and the centre
    // moves from 50 to 100. The box becomes 0 to 200, so the edge at the pivot stays in place.
    if (excess.x > 0) centre.x -= excess.x * (pivot.x - 0.5f), size.x = viewBounds_.size().x;
    if (excess.y > 0) centre.y -= excess.y * (pivot.y - 0.5f), size.y = viewBounds_.size().y;
    contentBounds_ = Bounds(centre, size);
}

// Returns what must be added after moving by delta so that the content covers the view again. With
// the view from -100 to 100 and content from -150 to 150, a delta of 80 puts the left edge at -70,
// and the offset is -30. UpdateBounds makes the content box at least as large as the view, so only
// one edge per axis can leave a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector3 lo = contentBounds_.min(), hi = contentBounds_.max();
    Vector3 vlo = viewBounds_.min(), vhi = viewBounds_.max();
    if (horizontal) {
        float mn = lo.x + delta.x, mx = hi.x + delta.x;
        if (mn > vlo.x)
            offset.x = vlo.x - mn;
        else if (mx < vhi.x)
            offset.x = vhi.x - mx;
    }
    if (vertical) {
        float mn = lo.y + delta.y, mx = hi.y + delta.y;
        if (mx < vhi.y)
            offset.y = vhi.y - mx;
        else if (mn > vlo.y)
            offset.y = vlo.y - mn;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    if (!content) return;
    Vector2 now = content->anchoredPosition();
    // A locked axis keeps its current value whatever the caller worked out for it.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p.x == now.x && p.y == now.y) return;
    content->SetAnchoredPosition(p);
    UpdateBounds();
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vector2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Pressing the button stops a gliding view, even if no drag follows.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // If the pointer cannot be projected, dragging_ stays false and OnDrag ignores the gesture.
    if (!LocalCursor(e, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    Vector2 local;
    if (!LocalCursor(e, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so clamping and resistance
    // do not add up and the content meets the pointer again on the way back.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content exactly at the edge, where Clamped leaves it. Elastic then gives back
    // part of the pull: the offset points against the pull, so subtracting its damped value moves
    // the content outwards again.
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= ScrollRubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= ScrollRubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // The velocity is kept, so LateUpdate can carry the movement on.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // the wheel turned down (negative) shows what lies below: the content moves up
    if (vertical && !horizontal) {
        // With one free axis the stronger wheel direction drives it, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // A wheel notch moves a readable step, not one pixel.
    constexpr float kPixelsPerNotch = 40;
    Vector2 position = content->anchoredPosition() + delta * (scrollSensitivity * kPixelsPerNotch);
    // Elastic content may pass the edge here; LateUpdate then springs it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2::zero() || velocity != Vector2::zero()) && dt > 0) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Decided per axis: one can spring back while the other still glides.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate. At 0.135 a
                // speed of 1000 falls to 135 after one second.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 o = CalculateOffset(position - content->anchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
        // Blending smooths uneven pointer steps; a 0.02 second frame takes one fifth of the new
        // speed. The result is the speed the content has on release.
        velocity = Vector2::Lerp(velocity, newVelocity, dt * 10);
    }
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        content->anchoredPosition() != prevPosition_) {
        // The previous values are stored after the call, so a move a handler makes through
        // SetNormalizedPosition during it is not reported again next frame.
        onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content ? content->anchoredPosition() : Vector2::zero();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

float ScrollRect::GetNormalized(int axis) {
    UpdateBounds();
    float contentSize = contentBounds_.size()[axis], viewSize = viewBounds_.size()[axis];
    float contentMin = contentBounds_.min()[axis], viewMin = viewBounds_.min()[axis];
    // Nothing is hidden on this axis, so the division below would be by zero or nearly so; the
    // answer is just one end or the other.
    if (contentSize <= viewSize + 0.0001f) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalized(float value, int axis) {
    if (!content) return;
    UpdateBounds();
    float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The inverse of GetNormalized. With a view from -100 to 100 and content 300 wide, 100 is
    // hidden; value 1 puts the content's minimum at -200 and its right edge at 100, level with the
    // view's. The value is not limited to 0..1.
    float contentMinTarget = viewBounds_.min()[axis] - value * hidden;
    Vector2 pos = content->anchoredPosition();
    float next = pos[axis] + contentMinTarget - contentBounds_.min()[axis];
    if (std::fabs(pos[axis] - next) > 0.01f) {
        pos[axis] = next;
        // Written straight to the content, so this works on an axis locked for dragging too.
        content->SetAnchoredPosition(pos);
        velocity[axis] = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() {
    return {GetNormalized(0), GetNormalized(1)};
}
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // Each call reads the position again, so the second keeps what the first one set.
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() {
    return GetNormalized(0);
}
float ScrollRect::verticalNormalizedPosition() {
    return GetNormalized(1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalized(v, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalized(v, 1);
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate with content report the position even if nothing moved.
    hasPrev_ = false;
}
void ScrollRect::OnDisable() {
    // Ends a drag in progress, so enabling the view again neither resumes it nor continues the
    // glide.
    dragging_ = false;
    velocity = {};
}

void ScrollRect::Bind(ComponentBinder<ScrollRect>& b) {
    b.Field("content", &ScrollRect::content);
    b.Field("viewport", &ScrollRect::viewport);
    b.Field("horizontal", &ScrollRect::horizontal);
    b.Field("vertical", &ScrollRect::vertical);
    b.Field("movementType", &ScrollRect::movementType);
    b.Field("elasticity", &ScrollRect::elasticity);
    b.Field("inertia", &ScrollRect::inertia);
    b.Field("decelerationRate", &ScrollRect::decelerationRate);
    b.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace engine
