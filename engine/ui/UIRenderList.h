#pragma once
// The UI as it is drawn and hit this frame: every canvas that sorts on its own (back to front: sorting
// layer, sorting order, then hierarchy order), and in
// each the visible widgets in drawing order with their screen corners, the alpha of the canvas groups
// above them, the clip rectangle of the masks above them and whether the pointer can reach them.
// The event system builds it before finding what is under the pointer; the front-ends before drawing.
//
//   UIRenderList& list = UIRenderList::Current();
//   list.Build();
//   for (const UICanvasBatch& b : list.batches()) for (const UIDrawItem& item : b.items) draw(item);
#include <span>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"

namespace engine {

class Canvas;
class Graphic;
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
    int sortingLayer = 0, sortingOrder = 0, sequence = 0;
    std::vector<UIDrawItem> items;
};

class UIRenderList {
public:
    static UIRenderList& Current();

    // Lays out the canvases (Canvas::UpdateCanvases) and collects what they show.
    void Build();
    std::span<const UICanvasBatch> batches() const { return {batches_.data(), used_}; }
    // Back to front (indices into batches()).
    const std::vector<size_t>& order() const { return order_; }

    // Every widget under the point that the pointer can reach, top-most first.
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
    void Walk(Transform* t, State state, size_t batch, bool isRoot);
    size_t NewBatch(Canvas* canvas, const Canvas* root);

    struct RootCanvas {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<RootCanvas> roots_;
    std::vector<UICanvasBatch> batches_;
    std::vector<size_t> order_;
    size_t used_ = 0;
};

}  // namespace engine
