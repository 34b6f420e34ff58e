#include "game/PanelFit.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentBinder.h"
#include "engine/ui/RectTransform.h"

void PanelFit::OnEnable() {
    // A screen shown in the middle of a frame is drawn in that frame, before this component has started.
    Fit();
}

void PanelFit::LateUpdate() {
    Fit();
}

void PanelFit::Fit() {
    auto box = panel ? panel->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
    if (!box) return;
    float lowest = std::numeric_limits<float>::max();
    for (const auto& item : items) {
        if (!item || !item->activeSelf()) continue;
        if (auto rt = item->GetComponent<engine::RectTransform>())
            lowest = std::min(lowest, rt->anchoredPosition().y - rt->sizeDelta().y * rt->pivot().y);
    }
    if (lowest == std::numeric_limits<float>::max()) return;  // nothing shown: the panel as the data has it

    const engine::Vector2 at = box->anchoredPosition(), size = box->sizeDelta();
    const float top = at.y + size.y * (1 - box->pivot().y);
    const float bottom = lowest - margin;
    const engine::Vector2 newSize{size.x, std::max(0.0f, top - bottom)};
    const engine::Vector2 newAt{at.x, top - newSize.y * (1 - box->pivot().y)};
    if (newSize == size && newAt == at) return;
    box->SetSizeDelta(newSize);
    box->SetAnchoredPosition(newAt);
}

void PanelFit::Bind(engine::ComponentBinder<PanelFit>& b) {
    b.Field("panel", &PanelFit::panel);
    b.Field("items", &PanelFit::items);
    b.Field("margin", &PanelFit::margin);
}
