/*
 * Applies sorting layers and alpha to scene objects and draws integers under a growing bound. The
 * component overload of SetSortingLayer forwards to the object one. SetGameObjectAlpha walks the
 * hierarchy depth first, passing down whether a canvas group was already set.
 */
#include "orbkit/utils/OrbExtension.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"

namespace OrbKit::Utils {

int OrbExtension::_flag = 0;

int OrbExtension::GetRandomInt() {
    // Wraps by hand because signed overflow is undefined. The first call raises the counter to 1,
    // so it draws from [0, 1) and gives 0.
    _flag = _flag == INT_MAX ? INT_MIN : _flag + 1;
    return ThreadSafeRandom::Local().Next(0, _flag);
}

void OrbExtension::SetSortingLayer(const engine::Ref<engine::GameObject>& obj, const std::string& layerName) {
    if (!obj) return;
    if (auto sprite = obj->GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->SetSortingLayerName(layerName);
}

void OrbExtension::SetSortingLayer(const engine::Ref<engine::Component>& c, const std::string& layerName) {
    if (c) SetSortingLayer(engine::Ref<engine::GameObject>(c->gameObject()), layerName);
}

void OrbExtension::SetGameObjectAlpha(const engine::Ref<engine::GameObject>& obj, float alpha,
                                      bool ignoreCanvasGroup) {
    if (!obj) return;
    if (auto sprite = obj->GetComponent<engine::SpriteRenderer>()) {
        sprite->color.a = alpha;
    } else if (auto text = obj->GetComponent<engine::TextMesh>()) {
        text->color.a = alpha;
    }
    // Stays false when groups are ignored, but the flag passed to the children is then already
    // true.
    bool hadGroup = false;
    if (!ignoreCanvasGroup) {
        if (auto group = obj->GetComponent<engine::CanvasGroup>()) {
            group->alpha = alpha;
            hadGroup = true;
        }
    }
    // Sprites and texts below a group still receive alpha; only further groups are skipped, down
    // the whole branch.
    for (engine::Transform* child : obj->transform()->children())
        SetGameObjectAlpha(engine::Ref<engine::GameObject>(child->gameObject()), alpha,
                           ignoreCanvasGroup || hadGroup);
}

}  // namespace OrbKit::Utils
