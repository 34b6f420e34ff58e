#include "engine/ui/UIRenderList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Disjoint boxes give an empty rectangle, never a negative size: x ranges 0..10 and 20..30 give x0
// = 20 and x1 = 10, and the final max makes that 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Collects sibling indices from the object up to its root, appends the scene's position, then
// reverses, so comparison starts at the scene. An object at index 2 under a root at index 1 in the
// first scene gets {0, 1, 2}. A parent's key is a prefix of its child's and sorts before it. A
// scene that isn't in the loaded list gets the list's size and sorts last.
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
        // Set before the hook is added, so the hook is installed once however often Current is
        // called, including from inside the hook itself.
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

Vector2 UIRenderList::ToScreen(Vector3 world) const {
    if (!screenCamera_) return {world.x, world.y};
    Vector3 s = screenCamera_->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Rect UIRenderList::ScreenBox(const RectTransform& rt) const {
    Vector3 w[4];
    rt.GetWorldCorners(w);
    Vector2 lo = ToScreen(w[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = ToScreen(w[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

size_t UIRenderList::NewBatch(Canvas* canvas, const Canvas* root, int sortingLayer) {
    if (used_ == batches_.size()) batches_.emplace_back();
    if (used_ == keys_.size()) keys_.emplace_back();
    UICanvasBatch& b = batches_[used_];
    b.canvas = canvas;
    b.root = root;
    b.sortingLayer = sortingLayer;
    b.sortingOrder = canvas->sortingOrder;
    b.items.clear();
    keys_[used_] = {b.sortingLayer, b.sortingOrder, rootRank_, localBatch_++};
    return used_++;
}

void UIRenderList::MarkRootsWithNestedSorting() {
    // As the walk sees them: one being torn down at the end of this frame still draws in it.
    for (Canvas* c : Canvas::All()) {
        if (!c->overrideSorting || !c->isActiveAndEnabled() || c->isRootCanvas()) continue;
        const Canvas* root = c->rootCanvas();
        for (RootCanvas& r : roots_)
            if (r.canvas == root) r.nestedSorting = true;
    }
}

bool UIRenderList::CertainlyCovers(const UIDrawItem& it) const {
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    if (width <= 0 || height <= 0) return false;
    const Graphic& g = *it.graphic;
    if (!it.raycastable || it.clipped || !g.paintsPlainRectangle()) return false;
    // The same product the drawing makes of colour, tint and group alpha.
    if ((g.color * g.tint()).a * it.alpha < 1) return false;
    const Rect r = g.rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Vector2 o = it.corners[0], s = it.corners[3] - o, t = it.corners[1] - o;
    if (!((s.y == 0 && t.x == 0) || (s.x == 0 && t.y == 0))) return false;
    const Vector2 far = o + s + t;
    return std::min(o.x, far.x) <= 0 && std::min(o.y, far.y) <= 0 && std::max(o.x, far.x) >= width &&
           std::max(o.y, far.y) >= height;
}

bool UIRenderList::FindCover(size_t first, size_t& batch, size_t& item) const {
    bool found = false;
    for (size_t b = first; b < used_; ++b) {
        if (found && keys_[b] < keys_[batch]) continue;
        const auto& items = batches_[b].items;
        for (size_t i = items.size(); i-- > 0;) {
            if (!CertainlyCovers(items[i])) continue;
            found = true;
            batch = b;
            item = i;
            break;
        }
    }
    return found;
}

void UIRenderList::Build(Extent extent) {
    Canvas::UpdateCanvases();
    used_ = 0;
    leftOut_ = false;
    // Root canvases of equal sorting draw in hierarchy order (scene, then sibling positions), so moving a
    // canvas object first or last among its siblings puts it below or above the others.
    roots_.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || c->IsDestroyRequested() || !c->isRootCanvas()) continue;
        roots_.push_back({c, HierarchyKey(*c->transform()), c->sortingLayerValue(), c->sortingOrder});
    }
    std::stable_sort(roots_.begin(), roots_.end(),
                     [](const RootCanvas& a, const RootCanvas& b) { return a.hierarchy < b.hierarchy; });
    if (extent == Extent::Seen) MarkRootsWithNestedSorting();
    // From the top of the drawing order down, so a cover is met before what it hides.
    rootsTopDown_.resize(roots_.size());
    for (size_t i = 0; i < roots_.size(); ++i) rootsTopDown_[i] = i;
    auto rootKey = [this](size_t rank) {
        return SortKey{roots_[rank].layer, roots_[rank].order, static_cast<int>(rank), 0};
    };
    std::sort(rootsTopDown_.begin(), rootsTopDown_.end(),
              [&](size_t a, size_t b) { return rootKey(b) < rootKey(a); });
    bool covered = false;
    for (size_t rank : rootsTopDown_) {
        const RootCanvas& r = roots_[rank];
        // A root wholly under the cover is neither seen nor hit; one holding a canvas that sorts on its own
        // may show that canvas above the cover.
        if (covered && rootKey(rank) < keys_[coverBatch_] && !r.nestedSorting) {
            leftOut_ = true;
            continue;
        }
        const size_t first = used_;
        rootRank_ = static_cast<int>(rank);
        localBatch_ = 0;
        State st;
        st.root = r.canvas;
        // What Canvas::WorldToScreen does for every corner: a root in world space maps through its camera.
        screenCamera_ = nullptr;
        if (r.canvas->renderMode == RenderMode::WorldSpace)
            if (Ref<Camera> cam = r.canvas->eventCamera()) screenCamera_ = cam.get();
        size_t batch = 0, item = 0;
        bool found = false;
        if (extent == Extent::Seen && !r.nestedSorting) {
            // One batch: walked backwards, it stops at its top-most cover and leaves what lies under it out.
            walkingBack_ = true;
            stopped_ = nestedMet_ = skipped_ = false;
            batch = NewBatch(r.canvas, r.canvas, r.layer);
            WalkBack(r.canvas->transform(), st, batch, true);
            walkingBack_ = false;
            auto& items = batches_[batch].items;
            std::reverse(items.begin(), items.end());
            if (nestedMet_) {
                // A nested canvas sorting on its own the canvas list did not show yet: walk as a whole.
                used_ = first;
                localBatch_ = 0;
            } else {
                for (size_t i = 0; i < items.size(); ++i) items[i].graphic->SetDepth(static_cast<int>(i));
                found = stopped_;
                leftOut_ = leftOut_ || skipped_;
            }
        }
        if (used_ == first) {
            Walk(r.canvas->transform(), st, NewBatch(r.canvas, r.canvas, r.layer), true);
            found = extent == Extent::Seen && FindCover(first, batch, item);
        }
        if (found && (!covered || keys_[coverBatch_] < keys_[batch])) {
            covered = true;
            coverBatch_ = batch;
            coverItem_ = item;
        }
    }
    // Batches were made top root first: their drawing order (and hierarchy sequence) come from their keys.
    order_.resize(used_);
    for (size_t i = 0; i < used_; ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        const SortKey &x = keys_[a], &y = keys_[b];
        if (x.rootRank != y.rootRank) return x.rootRank < y.rootRank;
        return x.local < y.local;
    });
    for (size_t i = 0; i < used_; ++i) batches_[order_[i]].sequence = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return keys_[a] < keys_[b]; });
}

bool UIRenderList::CompleteAt(Vector2 p) const {
    if (!leftOut_) return true;
    const UIDrawItem& it = batches_[coverBatch_].items[coverItem_];
    return PointInQuad(p, it.corners) && it.graphic->Raycast(p);
}

// The node's own part of the walk: its groups, masks and nested canvas fold into the state; its graphic,
// if any. False when the node is not walked (inactive or going away).
bool UIRenderList::Enter(Transform* t, State& st, size_t& batch, bool isRoot, Graphic*& graphic) {
    GameObject* g = t->gameObject();
    if (!g->activeSelf() || g->IsDestroyRequested()) return false;
    graphic = nullptr;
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
                if (!isRoot && static_cast<Canvas*>(c)->overrideSorting) {
                    if (walkingBack_) {
                        nestedMet_ = true;  // the backward walk keeps one batch: this root walks forward
                        break;
                    }
                    batch = NewBatch(static_cast<Canvas*>(c), st.root,
                                     static_cast<Canvas*>(c)->sortingLayerValue());
                }
                break;
            case ComponentKind::RectMask:
                if (auto* rt = AsRectTransform(t)) {
                    Rect box = ScreenBox(*rt);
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
    return true;
}

// Appends the node's widget to the batch; whether it made one.
bool UIRenderList::Emit(Transform* t, Graphic* graphic, const State& st, size_t batch) {
    if (!graphic || graphic->IsDestroyRequested()) return false;
    auto* rt = AsRectTransform(t);
    if (!rt) return false;
    UIDrawItem item;
    item.graphic = graphic;
    Vector3 w[4];
    rt->GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) item.corners[i] = ToScreen(w[i]);
    item.alpha = st.alpha;
    item.clipped = st.clipped;
    item.clip = st.clip;
    item.raycastable = graphic->raycastTarget && st.blocks;
    batches_[batch].items.push_back(item);
    return true;
}

void UIRenderList::Walk(Transform* t, State st, size_t batch, bool isRoot) {
    Graphic* graphic = nullptr;
    if (!Enter(t, st, batch, isRoot, graphic)) return;
    if (Emit(t, graphic, st, batch)) {
        auto& items = batches_[batch].items;
        graphic->SetDepth(static_cast<int>(items.size() - 1));
    }
    for (Transform* child : t->children()) Walk(child, st, batch, false);
}

// The drawing order backwards (children last to first, then the node itself), so the top-most widget that
// covers the screen is met before everything under it; the walk stops there.
void UIRenderList::WalkBack(Transform* t, State st, size_t batch, bool isRoot) {
    Graphic* graphic = nullptr;
    if (!Enter(t, st, batch, isRoot, graphic) || nestedMet_) return;
    const auto& children = t->children();
    for (size_t i = children.size(); i-- > 0;) {
        WalkBack(children[i], st, batch, false);
        if (nestedMet_) return;
        if (stopped_) {
            skipped_ = skipped_ || i > 0 || graphic;  // earlier siblings, or this node's own widget
            return;
        }
    }
    if (Emit(t, graphic, st, batch) && CertainlyCovers(batches_[batch].items.back())) stopped_ = true;
}

void UIRenderList::Raycast(Vector2 p, std::vector<RaycastResult>& results) const {
    results.clear();
    // Both loops run backwards to put the top-most widget first. The graphic's own Raycast is
    // asked last, after the flag, clip and quad tests have passed.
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
    // Pooled batches past used_ may still hold items of an earlier build, so they are left out.
    for (size_t i = 0; i < used_; ++i) n += batches_[i].items.size();
    return n;
}

}  // namespace engine
