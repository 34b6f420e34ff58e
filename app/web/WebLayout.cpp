#include "app/web/WebLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/render/Screen.h"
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

void Adapt() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const bool sideways = width > height;
    // The game's own reference aspect (540 x 960) tells whether any scaler can be taller than it.
    const bool tall = !sideways && height * 540 > width * 960 * 1.001f;
    if (!sideways && !tall && g_own.empty()) return;
    std::map<CanvasScaler*, float> own;
    for (auto& ref : engine::FindObjectsOfType<CanvasScaler>(true)) {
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
}

}  // namespace

namespace frontend {

void WebLayout::Install(engine::Engine& engine) {
    engine.AddFrameHook(engine::FramePhase::Input, Adapt);
}

}  // namespace frontend
