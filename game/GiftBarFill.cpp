/*
 * Turns the amount held by the Image into a size for the RectTransform beside it. LateUpdate
 * measures the parent's rect afresh each frame and keeps no state of its own, so a resized track
 * is followed too. The layout is written only when it differs from the one in place.
 */
#include "game/GiftBarFill.h"

#include <algorithm>

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void GiftBarFill::LateUpdate() {
    auto image = gameObject()->GetComponent<engine::Image>();
    auto rt = gameObject()->GetComponent<engine::RectTransform>();
    engine::Transform* parent = transform()->parent();
    auto track = parent ? parent->gameObject()->GetComponent<engine::RectTransform>()
                        : engine::Ref<engine::RectTransform>();
    if (!image || !rt || !track) return;

    const engine::Rect area = track->rect();
    const float innerWidth = std::max(0.0f, area.width - 2 * inset);
    const float innerHeight = std::max(0.0f, area.height - 2 * inset);
    // With a 208 by 48 track and an inset of 4, the inner area is 200 by 40: an amount of 0.5
    // gives 100 by 40, and 0.1 gives a 20 by 20 disc.
    const float width = std::clamp(image->fillAmount, 0.0f, 1.0f) * innerWidth;
    const float height = std::min(width, innerHeight);
    // An empty bar hides its image, and the first amount above zero shows it again.
    if (image->enabled() != (width > 0)) image->SetEnabled(width > 0);

    const engine::Vector2 size{width, height};
    const engine::Vector2 position{inset, 0};
    const engine::Vector2 leftMiddle{0, 0.5f};
    if (rt->anchorMin() == leftMiddle && rt->anchorMax() == leftMiddle && rt->pivot() == leftMiddle &&
        rt->sizeDelta() == size && rt->anchoredPosition() == position)
        return;  // unchanged: nothing to lay out again
    rt->SetLayout(leftMiddle, leftMiddle, position, size, leftMiddle);
}

void GiftBarFill::Bind(engine::ComponentBinder<GiftBarFill>& b) {
    b.Field("inset", &GiftBarFill::inset);
}
