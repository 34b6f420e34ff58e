#include "app/web/WebLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using engine::CanvasScaler;

// The scene's own blend of each live scaler this hook has changed (dropped once the scaler is gone).
std::map<CanvasScaler*, float> g_own;

bool Upright(const CanvasScaler& s) {
    return s.uiScaleMode == CanvasScaler::ScaleMode::ScaleWithScreenSize &&
           s.screenMatchMode == CanvasScaler::ScreenMatchMode::MatchWidthOrHeight &&
           s.referenceResolution.x > 0 && s.referenceResolution.y > s.referenceResolution.x;
}

// The blend m of factor = 2^lerp(log2(W / refW), log2(H / refH), m) that makes the canvas `height` high.
float BlendFor(const CanvasScaler& s, float width, float height, float canvasHeight) {
    const float a = std::log2(width / s.referenceResolution.x),
                b = std::log2(height / s.referenceResolution.y);
    const float t = std::log2(height / canvasHeight);
    if (std::fabs(a - b) < 1e-6f) return s.matchWidthOrHeight;
    return std::clamp((a - t) / (a - b), 0.0f, 1.0f);
}

// Whether the screen is taller for its width than the scaler's upright reference (a tall phone).
bool Taller(const CanvasScaler& s, float width, float height) {
    return height * s.referenceResolution.x > width * s.referenceResolution.y * 1.001f;
}

// A scaler as the last pass left it: what Upright and the blend read.
struct ScalerState {
    engine::Ref<CanvasScaler> scaler;
    CanvasScaler::ScaleMode mode{};
    CanvasScaler::ScreenMatchMode match{};
    engine::Vector2 reference;
    float blend = 0;
    explicit ScalerState(const engine::Ref<CanvasScaler>& s)
        : scaler(s),
          mode(s->uiScaleMode),
          match(s->screenMatchMode),
          reference(s->referenceResolution),
          blend(s->matchWidthOrHeight) {}
    bool Same() const {
        return scaler && scaler->uiScaleMode == mode && scaler->screenMatchMode == match &&
               scaler->referenceResolution == reference && scaler->matchWidthOrHeight == blend;
    }
};

// What the blends depend on: the screen's size, which scalers there are and their settings. A scaler
// comes with a new object (the count of objects changes) or with a canvas that becomes live (awake, then
// listed); the game changes a known one (its screen adaptation on a new size). The search of every object
// for scalers runs only when one of these changed, not every frame.
struct LayoutInputs {
    int width = 0, height = 0;
    size_t objects = 0;
    std::vector<int> canvases;  // instance ids: never reused
    // Whether they are still what `seen` holds, compared in place: this runs every frame, and a fresh
    // list of the canvases each frame costs allocations.
    static bool Unchanged(const LayoutInputs& seen) {
        engine::Engine* e = engine::Engine::currentOrNull();
        if (engine::Screen::width() != seen.width || engine::Screen::height() != seen.height ||
            (e ? e->gameObjectCount() : 0) != seen.objects)
            return false;
        const auto& all = engine::Canvas::All();
        if (all.size() != seen.canvases.size()) return false;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->GetInstanceID() != seen.canvases[i]) return false;
        return true;
    }
};
LayoutInputs g_seen;
std::vector<ScalerState> g_scalers;

void Adapt() {
    if (LayoutInputs::Unchanged(g_seen) &&
        std::all_of(g_scalers.begin(), g_scalers.end(), [](auto& s) { return s.Same(); }))
        return;
    LayoutInputs inputs;
    inputs.width = engine::Screen::width();
    inputs.height = engine::Screen::height();
    if (engine::Engine* e = engine::Engine::currentOrNull()) inputs.objects = e->gameObjectCount();
    for (const engine::Canvas* c : engine::Canvas::All()) inputs.canvases.push_back(c->GetInstanceID());
    g_seen = std::move(inputs);
    g_scalers.clear();
    const auto scalers = engine::FindObjectsOfType<CanvasScaler>(true);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const bool sideways = width > height;
    // The game's own reference aspect (540 x 960) tells whether any scaler can be taller than it.
    const bool tall = !sideways && height * 540 > width * 960 * 1.001f;
    if (!sideways && !tall && g_own.empty()) {
        for (auto& ref : scalers)
            if (ref) g_scalers.emplace_back(ref);
        return;
    }
    std::map<CanvasScaler*, float> own;
    for (auto& ref : scalers) {
        CanvasScaler* s = ref.get();
        if (!s || !Upright(*s)) continue;
        auto it = g_own.find(s);
        const float scene = it != g_own.end() ? it->second : s->matchWidthOrHeight;
        if (sideways) {
            own[s] = scene;
            s->matchWidthOrHeight = BlendFor(*s, width, height, frontend::WebLayout::kSidewaysHeight);
        } else if (Taller(*s, width, height)) {
            // The whole reference width: what stands side by side (the top bar) never overlaps, and the
            // extra height goes between the top and the bottom.
            own[s] = scene;
            s->matchWidthOrHeight = 0;
        } else {
            s->matchWidthOrHeight = scene;
        }
    }
    g_own = std::move(own);
    for (auto& ref : scalers)
        if (ref) g_scalers.emplace_back(ref);
}

}  // namespace

namespace frontend {

void WebLayout::Install(engine::Engine& engine) {
    g_seen = {};
    g_scalers.clear();
    engine.AddFrameHook(engine::FramePhase::Input, Adapt);
}

}  // namespace frontend
