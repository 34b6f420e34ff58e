#include "engine/ui/UIRenderList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

Rect ScreenBox(const RectTransform& rt, const Canvas& root) {
    Vector3 w[4];
    rt.GetWorldCorners(w);
    Vector2 lo = root.WorldToScreen(w[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = root.WorldToScreen(w[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

std::vector<int> HierarchyKey(const Transform& t) {
    std::vector<int> key;
    for (const Transform* x = &t; x; x = x->parent()) key.push_back(x->GetSiblingIndex());
    int scene = 0;
    if (Engine* e = Engine::currentOrNull()) {
        const auto& scenes = e->loadedScenes();
        auto it = std::find(scenes.begin(), scenes.end(), t.gameObject()->scene());
        scene = static_cast<int>(it - scenes.begin());
    }
    key.push_back(scene);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

UIRenderList& UIRenderList::Current() {
    static UIRenderList list;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // Items point at widgets of one engine run.
        Engine::AddResetHook([] {
            for (auto& b : Current().batches_) b.items.clear();
            Current().used_ = 0;
            Current().order_.clear();
        });
    }
    return list;
}

size_t UIRenderList::NewBatch(Canvas* canvas, const Canvas* root) {
    if (used_ == batches_.size()) batches_.emplace_back();
    UICanvasBatch& b = batches_[used_];
    b.canvas = canvas;
    b.root = root;
    b.sortingLayer = canvas->sortingLayerValue();
    b.sortingOrder = canvas->sortingOrder;
    b.sequence = static_cast<int>(used_);
    b.items.clear();
    return used_++;
}

void UIRenderList::Build() {
    Canvas::UpdateCanvases();
    used_ = 0;
    // Root canvases of equal sorting draw in hierarchy order (scene, then sibling positions), so moving a
    // canvas object first or last among its siblings puts it below or above the others.
    roots_.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || c->IsDestroyRequested() || !c->isRootCanvas()) continue;
        roots_.push_back({c, HierarchyKey(*c->transform())});
    }
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const RootCanvas& a, const RootCanvas& b) { return a.key < b.key; });
    for (const RootCanvas& r : roots_) {
        State st;
        st.root = r.canvas;
        Walk(r.canvas->transform(), st, NewBatch(r.canvas, r.canvas), true);
    }
    order_.resize(used_);
    for (size_t i = 0; i < used_; ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        const UICanvasBatch &x = batches_[a], &y = batches_[b];
        if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
        return x.sortingOrder < y.sortingOrder;
    });
}

void UIRenderList::Walk(Transform* t, State st, size_t batch, bool isRoot) {
    GameObject* g = t->gameObject();
    if (!g->activeSelf() || g->IsDestroyRequested()) return;
    Graphic* graphic = nullptr;
    for (Component* c : g->components()) {
        if (!c->enabled()) continue;
        switch (c->kind()) {
            case ComponentKind::CanvasGroup: {
                auto* group = static_cast<CanvasGroup*>(c);
                if (group->ignoreParentGroups) {
                    st.alpha = group->alpha;
                    st.blocks = group->blocksRaycasts;
                } else {
                    st.alpha *= group->alpha;
                    st.blocks = st.blocks && group->blocksRaycasts;
                }
                break;
            }
            case ComponentKind::Canvas:
                if (!isRoot && static_cast<Canvas*>(c)->overrideSorting)
                    batch = NewBatch(static_cast<Canvas*>(c), st.root);
                break;
            case ComponentKind::RectMask:
                if (auto* rt = AsRectTransform(t)) {
                    Rect box = ScreenBox(*rt, *st.root);
                    st.clip = st.clipped ? Intersect(st.clip, box) : box;
                    st.clipped = true;
                }
                break;
            case ComponentKind::Graphic:
                if (!graphic) graphic = static_cast<Graphic*>(c);
                break;
            case ComponentKind::Other:
            case ComponentKind::CanvasScaler:
                break;
        }
    }
    if (graphic && !graphic->IsDestroyRequested()) {
        if (auto* rt = AsRectTransform(t)) {
            UIDrawItem item;
            item.graphic = graphic;
            Vector3 w[4];
            rt->GetWorldCorners(w);
            for (int i = 0; i < 4; ++i) item.corners[i] = st.root->WorldToScreen(w[i]);
            item.alpha = st.alpha;
            item.clipped = st.clipped;
            item.clip = st.clip;
            item.raycastable = graphic->raycastTarget && st.blocks;
            auto& items = batches_[batch].items;
            graphic->SetDepth(static_cast<int>(items.size()));
            items.push_back(item);
        }
    }
    for (Transform* child : t->children()) Walk(child, st, batch, false);
}

void UIRenderList::Raycast(Vector2 p, std::vector<RaycastResult>& results) const {
    results.clear();
    for (size_t k = order_.size(); k-- > 0;) {
        const UICanvasBatch& b = batches_[order_[k]];
        for (size_t i = b.items.size(); i-- > 0;) {
            const UIDrawItem& it = b.items[i];
            if (!it.raycastable) continue;
            if (it.clipped && !it.clip.Contains(p)) continue;
            if (!PointInQuad(p, it.corners)) continue;
            if (!it.graphic->Raycast(p)) continue;
            RaycastResult r;
            r.gameObject = Ref<GameObject>(it.graphic->gameObject());
            r.graphic = Ref<Graphic>(it.graphic);
            r.depth = static_cast<int>(i);
            r.sortingLayer = b.sortingLayer;
            r.sortingOrder = b.sortingOrder;
            r.index = static_cast<int>(results.size());
            r.screenPosition = p;
            results.push_back(r);
        }
    }
}

size_t UIRenderList::widgetCount() const {
    size_t n = 0;
    for (size_t i = 0; i < used_; ++i) n += batches_[i].items.size();
    return n;
}

}  // namespace engine
