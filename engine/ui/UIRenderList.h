#pragma once
// The UI as it is drawn and hit this frame: every canvas that sorts on its own (back to front: sorting
// layer, sorting order, then hierarchy order), and in
// each the visible widgets in drawing order with their screen corners, the alpha of the canvas groups
// above them, the clip rectangle of the masks above them and whether the pointer can reach them.
// The event system builds it before finding what is under the pointer; the front-ends before drawing.
//
// What lies under a cover is not walked: root canvases are walked from the top of the drawing order down,
// each backwards (last child first), and once a walked widget certainly covers the screen (a plain-colour
// image, opaque after its colour, tint and group alpha, unclipped, its axis-aligned corners containing the
// whole screen, and reachable by the pointer) the rest of its canvas and the root canvases wholly below it
// are left out. A root canvas that holds a nested canvas sorting on its own is walked whole, in order
// (that canvas may sort above the cover). Nothing that is drawn or hit on top changes;
// Build(Extent::Everything) walks every canvas for callers that want every widget.
//
//   UIRenderList& list = UIRenderList::Current();
//   list.Build();
//   for (size_t i : list.order()) for (const UIDrawItem& item : list.batches()[i].items) draw(item);
#include <span>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class RectTransform;
class Transform;

struct UIDrawItem {
    Graphic* graphic = nullptr;
    Vector2 corners[4];  // screen pixels: bottom-left, top-left, top-right, bottom-right
    float alpha = 1;     // canvas groups above
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
    bool raycastable = false;
};

struct UICanvasBatch {
    Canvas* canvas = nullptr;      // the canvas that sorts these widgets
    const Canvas* root = nullptr;  // its root canvas (what maps its world to the screen)
    // Batches of equal sorting draw in hierarchy order: sequence is the batch's place in it.
    int sortingLayer = 0, sortingOrder = 0, sequence = 0;
    std::vector<UIDrawItem> items;
};

class UIRenderList {
public:
    enum class Extent {
        Seen,        // what can be seen or hit: root canvases under a full-screen cover are left out
        Everything,  // every canvas
    };

    static UIRenderList& Current();

    // Lays out the canvases (Canvas::UpdateCanvases) and collects what they show.
    void Build(Extent extent = Extent::Seen);
    std::span<const UICanvasBatch> batches() const { return {batches_.data(), used_}; }
    // Back to front (indices into batches()).
    const std::vector<size_t>& order() const { return order_; }
    // Whether root canvases were left out under a cover in the last Build.
    bool leftOutUnderCover() const { return leftOut_; }
    // Whether Raycast at the point finds everything a walk of every canvas would find down to the
    // top-most hit: nothing was left out, or the cover itself catches the point.
    bool CompleteAt(Vector2 screenPoint) const;

    // Every widget under the point that the pointer can reach, top-most first (under a cover: down to it).
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    size_t widgetCount() const;

private:
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
        const Canvas* root = nullptr;
    };
    // Where a batch sorts: drawing order is ascending in this key.
    struct SortKey {
        int layer = 0, order = 0, rootRank = 0, local = 0;
        auto operator<=>(const SortKey&) const = default;
    };
    bool Enter(Transform* t, State& state, size_t& batch, bool isRoot, Graphic*& graphic);
    bool Emit(Transform* t, Graphic* graphic, const State& state, size_t batch);
    void Walk(Transform* t, State state, size_t batch, bool isRoot);
    void WalkBack(Transform* t, State state, size_t batch, bool isRoot);
    bool CertainlyCovers(const UIDrawItem& item) const;
    size_t NewBatch(Canvas* canvas, const Canvas* root, int sortingLayer);
    // A world point of the root being walked on the screen (Canvas::WorldToScreen, with the root's camera
    // looked up once per root instead of once per corner).
    Vector2 ToScreen(Vector3 world) const;
    Rect ScreenBox(const RectTransform& rt) const;
    void MarkRootsWithNestedSorting();
    // The highest widget among batches [first, used_) that certainly covers the screen; false if none.
    bool FindCover(size_t first, size_t& batch, size_t& item) const;

    struct RootCanvas {
        Canvas* canvas;
        std::vector<int> hierarchy;  // scene, then sibling positions from the top
        int layer = 0, order = 0;    // its sorting
        bool nestedSorting = false;  // holds a nested canvas that sorts on its own
    };
    std::vector<RootCanvas> roots_;
    std::vector<size_t> rootsTopDown_;  // indices into roots_
    std::vector<UICanvasBatch> batches_;
    std::vector<SortKey> keys_;             // per batch
    int rootRank_ = 0, localBatch_ = 0;     // of the root being walked
    const Camera* screenCamera_ = nullptr;  // of the root being walked: none maps a world point as it is
    std::vector<size_t> order_;
    size_t used_ = 0;
    // The backward walk of a root: going, stopped at a cover, met a nested sorting canvas, left nodes out.
    bool walkingBack_ = false, stopped_ = false, nestedMet_ = false, skipped_ = false;
    bool leftOut_ = false;
    size_t coverBatch_ = 0, coverItem_ = 0;  // the cover, when leftOut_
};

}  // namespace engine
