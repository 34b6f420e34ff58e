#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging (and the scroll wheel),
// horizontally and/or vertically, either unrestricted, clamped to the viewport, or elastic (it can be
// pulled past its edges with growing resistance and springs back in `elasticity` seconds), with inertia
// after release. onValueChanged reports the normalised position (0..1 per axis: 0 = content's left/bottom
// edge at the viewport's left/bottom) whenever the content or the rectangles move.
//
//   scroll->content = contentRect;  scroll->viewport = viewportRect;
//   scroll->horizontal = false;
//   scroll->movementType = ScrollRect::MovementType::Clamped;
//   scroll->SetVerticalNormalizedPosition(1);          // top
//
// Runs in real (unscaled) time, like the rest of the UI.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Bounds.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <typename T>
class ComponentBinder;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's own rectangle
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Vector2 velocity;
    Event<void(Vector2)> onValueChanged;

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }
    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(ComponentBinder<ScrollRect>& b);

    // Content and view boxes in the viewport's space (after the last UpdateBounds).
    Bounds contentBounds() const { return contentBounds_; }
    Bounds viewBounds() const { return viewBounds_; }
    void UpdateBounds();

private:
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalized(float value, int axis);
    float GetNormalized(int axis);
    bool LocalCursor(const PointerEventData& e, Vector2& local) const;
    void UpdatePrevData();

    // What the last UpdateBounds computed from: the two rectangles and every transform's local values
    // up both parent chains. A still list finds them all as they were and keeps its bounds.
    struct Link {
        const Transform* transform = nullptr;
        float values[10] = {};  // local position, rotation, scale
        explicit Link(const Transform& t);
        bool SameAs(const Link& o) const;  // the same transform with bit-identical values
    };
    struct BoundsInputs {
        const RectTransform *content = nullptr, *view = nullptr;
        Rect contentRect, viewRect;
        Vector2 contentPivot;
        std::vector<Link> chains;  // content up to the root, then the view up to the root
    };
    bool BoundsInputsUnchanged(const RectTransform& view) const;
    void RecordBoundsInputs(const RectTransform& view);

    BoundsInputs boundsFrom_;
    bool boundsKnown_ = false;
    Bounds contentBounds_, viewBounds_, prevContentBounds_, prevViewBounds_;
    Vector2 prevPosition_;
    Vector2 pointerStartLocal_, contentStartPosition_;
    bool dragging_ = false;
    bool hasPrev_ = false;
};

// Rubber-band resistance: how far content pulled `overStretching` past an edge actually moves.
float ScrollRubberDelta(float overStretching, float viewSize);

}  // namespace engine
