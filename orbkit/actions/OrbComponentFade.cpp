/*
 * Fades alpha linearly on components held in the action, writing to them directly and leaving the
 * run's target untouched. The list forms read their starting alphas when a state is built, so each
 * run starts from the current look, while the single-sprite form reads its alpha once in the
 * action's constructor. In the list forms, start alphas and components are matched by index, so
 * both lists must keep the same order.
 */
#include "orbkit/actions/OrbComponentFade.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

namespace {
constexpr const char* kEmptyArray = "At least one text!";
}

OrbGraphicsFadeTo::OrbGraphicsFadeTo(float duration, float opacity,
                                     std::vector<engine::Ref<engine::Graphic>> graphics)
    : OrbFiniteTimeAction(duration), ToOpacity(opacity), texts(std::move(graphics)) {
    // Tests the member, because the parameter has already been moved from. An empty list is only
    // logged; construction goes on.
    if (texts.empty()) engine::Log::Error(kEmptyArray);
}

std::shared_ptr<OrbActionState> OrbGraphicsFadeTo::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbGraphicsFadeToState>(SharedAs<OrbGraphicsFadeTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbGraphicsFadeTo::Reverse() {
    throw OrbNotImplementedError("OrbGraphicsFadeTo has no reverse");
}

OrbGraphicsFadeToState::OrbGraphicsFadeToState(std::shared_ptr<OrbGraphicsFadeTo> action,
                                               const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), ToOpacity(action->ToOpacity), _graphics(action->texts) {
    // Without a target FromOpacity stays empty, and the second bound in Update's loop then keeps
    // every graphic unchanged.
    if (!target) return;
    // A graphic missing at the start fades from 0 (its entry keeps the others in place).
    for (const auto& g : _graphics) FromOpacity.push_back(g ? g->color.a : 0.0f);
}

void OrbGraphicsFadeToState::Update(float t) {
    // From 0.8 to 0.2, t = 0.5 gives 0.8 - 0.6 * 0.5 = 0.5. Here t is not clamped, so an ease that
    // overshoots 1 carries alpha past ToOpacity. A graphic that is null by now is skipped without
    // shifting the others.
    for (size_t i = 0; i < _graphics.size() && i < FromOpacity.size(); ++i)
        if (const auto& g = _graphics[i]) g->color.a = FromOpacity[i] + (ToOpacity - FromOpacity[i]) * t;
}

OrbSpriteRendererFadeTo::OrbSpriteRendererFadeTo(float duration, float opacity,
                                                 std::vector<engine::Ref<engine::SpriteRenderer>> sprites)
    : OrbFiniteTimeAction(duration), ToOpacity(opacity), sp(std::move(sprites)) {
    if (sp.empty()) engine::Log::Error(kEmptyArray);
}

std::shared_ptr<OrbActionState> OrbSpriteRendererFadeTo::StartAction(
    const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbSpriteRendererFadeToState>(SharedAs<OrbSpriteRendererFadeTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbSpriteRendererFadeTo::Reverse() {
    throw OrbNotImplementedError("OrbSpriteRendererFadeTo has no reverse");
}

OrbSpriteRendererFadeToState::OrbSpriteRendererFadeToState(std::shared_ptr<OrbSpriteRendererFadeTo> action,
                                                           const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target), ToOpacity(action->ToOpacity), _sps(action->sp) {
    if (!target) return;
    // Adds an entry even for a null sprite, since Update pairs the two lists by index.
    for (const auto& s : _sps) FromOpacity.push_back(s ? s->color.a : 0.0f);
}

void OrbSpriteRendererFadeToState::Update(float t) {
    for (size_t i = 0; i < _sps.size() && i < FromOpacity.size(); ++i)
        if (const auto& s = _sps[i]) s->color.a = FromOpacity[i] + (ToOpacity - FromOpacity[i]) * t;
}

// Members are initialised in the order the class declares them, so FromOpacity is read before the
// sprite is moved into TargetSpriteRenderer. Declaring the renderer ahead of FromOpacity would
// make that read see a moved-from reference.
OrbSpriteFadeTo::OrbSpriteFadeTo(engine::Ref<engine::SpriteRenderer> sprite, float duration, float opacity)
    : OrbFiniteTimeAction(duration),
      ToOpacity(opacity),
      FromOpacity(sprite ? sprite->color.a : 0.0f),
      TargetSpriteRenderer(std::move(sprite)) {}

std::shared_ptr<OrbActionState> OrbSpriteFadeTo::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbSpriteFadeToState>(SharedAs<OrbSpriteFadeTo>(), target);
}

std::shared_ptr<OrbFiniteTimeAction> OrbSpriteFadeTo::Reverse() {
    throw OrbNotImplementedError("OrbSpriteFadeTo has no reverse");
}

OrbSpriteFadeToState::OrbSpriteFadeToState(std::shared_ptr<OrbSpriteFadeTo> action,
                                           const engine::Ref<engine::GameObject>& target)
    : OrbFiniteTimeActionState(action, target),
      FromOpacity(action->FromOpacity),
      ToOpacity(action->ToOpacity),
      TargetSpriteRenderer(action->TargetSpriteRenderer) {}

void OrbSpriteFadeToState::Update(float t) {
    // Checks the renderer and not the run's target, as only the renderer is written.
    if (TargetSpriteRenderer) TargetSpriteRenderer->color.a = FromOpacity + (ToOpacity - FromOpacity) * t;
}

}  // namespace OrbKit::Actions
