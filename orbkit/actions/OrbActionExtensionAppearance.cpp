// The appearance helpers of OrbActionExtension: opacity, colour and visibility of scene objects, through
// their canvas group, sprite renderer or material colour "_Color".
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "orbkit/actions/OrbActionExtension.h"

namespace OrbKit::Actions::OrbActionExtension {

namespace {
constexpr const char* kColorProperty = "_Color";

// Only the exact sprite renderer kind counts; every other renderer goes through its material.
engine::SpriteRenderer* ExactSprite(engine::Renderer* r) {
    // typeid looks at the dynamic type, so a class derived from SpriteRenderer yields null here
    // and is handled through its material. The pointer must not be null: typeid on a dereferenced
    // null pointer throws, which is why callers test the component first.
    return typeid(*r) == typeid(engine::SpriteRenderer) ? static_cast<engine::SpriteRenderer*>(r) : nullptr;
}

void SetRendererAlpha(engine::Renderer* r, float alpha) {
    if (engine::SpriteRenderer* sprite = ExactSprite(r)) {
        sprite->color.a = alpha;
        return;
    }
    auto material = r->material();
    // A renderer without a material, or whose material lacks the property, is left unchanged.
    if (material && material->HasProperty(kColorProperty)) {
        // The whole colour is read, changed and written back so that red, green and blue survive.
        engine::Color c = material->GetColor(kColorProperty);
        c.a = alpha;
        material->SetColor(kColorProperty, c);
    }
}

// Walks the object and its descendants depth first, writing the same absolute alpha at each level
// rather than scaling what is there. The flag decides whether a canvas group ends the walk on its
// branch.
void SetAlphaDown(engine::GameObject* obj, float alpha, bool stopAtCanvasGroup) {
    if (stopAtCanvasGroup) {
        if (auto group = obj->GetComponent<engine::CanvasGroup>()) {
            group->alpha = alpha;
            // Returning here skips the group's own renderer and its whole subtree, so the alphas
            // stored below the group keep their values.
            return;
        }
    }
    if (auto r = obj->GetComponent<engine::Renderer>()) SetRendererAlpha(r.get(), alpha);
    for (engine::Transform* child : obj->transform()->children())
        SetAlphaDown(child->gameObject(), alpha, stopAtCanvasGroup);
}
}  // namespace

// Looks at the target alone, never at its children, and prefers the canvas group as setOpacity
// does. A result of 0 can mean fully transparent or that nothing with an opacity was found.
float getOpacity(const GameObjectRef& target) {
    if (!target) return 0.0f;
    if (auto group = target->GetComponent<engine::CanvasGroup>()) return group->alpha;
    auto r = target->GetComponent<engine::Renderer>();
    if (!r) return 0.0f;
    if (engine::SpriteRenderer* sprite = ExactSprite(r.get())) return sprite->color.a;
    auto material = r->material();
    return material && material->HasProperty(kColorProperty) ? material->GetColor(kColorProperty).a : 0.0f;
}

float getOpacity(const engine::Ref<engine::Transform>& target) {
    return target ? getOpacity(GameObjectRef(target->gameObject())) : 0.0f;
}

float getOpacity(const engine::Ref<engine::Text>& text) {
    return text ? text->color.a : 0.0f;
}

void setOpacity(const GameObjectRef& target, float alpha) {
    if (target) SetAlphaDown(target.get(), alpha, true);
}

void setOpacity(const engine::Ref<engine::Transform>& target, float alpha) {
    if (target) setOpacity(GameObjectRef(target->gameObject()), alpha);
}

void setOpacity(const engine::Ref<engine::Graphic>& graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

void setOpacity(const engine::Ref<engine::SpriteRenderer>& sprite, float alpha) {
    if (sprite) sprite->color.a = alpha;
}

void setTextOpacity(const GameObjectRef& target, float alpha) {
    if (target) setTextOpacity(target->GetComponent<engine::Text>(), alpha);
}

void setTextOpacity(const engine::Ref<engine::Text>& text, float alpha) {
    if (text) text->color.a = alpha;
}

void setColorWithOutOpacity(const engine::Ref<engine::Graphic>& graphic, engine::Color color) {
    // The alpha of the argument is ignored: red (1, 0, 0, 1) on a graphic with alpha 0.3 gives (1,
    // 0, 0, 0.3).
    if (graphic) graphic->color = engine::Color(color.r, color.g, color.b, graphic->color.a);
}

// Takes the material's colour for sprite renderers too, whereas getOpacity reads a sprite's own
// colour.
engine::Color getColor(const GameObjectRef& target) {
    if (!target) return engine::Color(0, 0, 0, 0);
    auto r = target->GetComponent<engine::Renderer>();
    if (!r) return engine::Color(0, 0, 0, 0);
    auto material = r->material();
    return material ? material->color() : engine::Color(0, 0, 0, 0);
}

void setColor(const GameObjectRef& target, engine::Color color) {
    if (!target) return;
    auto r = target->GetComponent<engine::Renderer>();
    if (!r) return;
    if (auto material = r->material()) material->SetColor(color);
}

bool getVisible(const GameObjectRef& target) {
    if (!target) return false;
    auto r = target->GetComponent<engine::Renderer>();
    // False covers both a disabled renderer and a target without one.
    return r && r->enabled();
}

void setVisible(const GameObjectRef& target, bool visible) {
    if (!target) return;
    if (auto r = target->GetComponent<engine::Renderer>()) r->SetEnabled(visible);
}

// Passing false makes the walk ignore canvas groups and reach the renderers below them. Renderers
// stay enabled, so getVisible does not change.
void Hide(const GameObjectRef& target) {
    if (target) SetAlphaDown(target.get(), 0.0f, false);
}

}  // namespace OrbKit::Actions::OrbActionExtension
