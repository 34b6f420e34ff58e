#pragma once
// Fades of given components rather than of the object the action runs on (that object only carries the
// running state): UI graphics (OrbGraphicsFadeTo), sprite renderers (OrbSpriteRendererFadeTo), or one sprite
// renderer from the alpha it had when the action was made (OrbSpriteFadeTo: every run starts there). None of
// them reverses (OrbNotImplementedError). An empty array logs "At least one text!" when the action is made;
// the action then runs for its duration and changes nothing.
//
//   OrbActionExtension::RunAction(hud, OrbGraphicsFadeTo::Create(0.5f, 0.0f, {title, subtitle}));
#include <vector>

#include "engine/core/Ref.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace engine {
class Graphic;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace OrbKit::Actions {

class OrbGraphicsFadeTo : public OrbFiniteTimeAction {
public:
    OrbGraphicsFadeTo(float duration, float opacity, std::vector<engine::Ref<engine::Graphic>> graphics);
    static std::shared_ptr<OrbGraphicsFadeTo> Create(float duration, float opacity,
                                                     std::vector<engine::Ref<engine::Graphic>> graphics) {
        return std::make_shared<OrbGraphicsFadeTo>(duration, opacity, std::move(graphics));
    }
    float ToOpacity;
    std::vector<engine::Ref<engine::Graphic>> texts;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbGraphicsFadeToState : public OrbFiniteTimeActionState {
public:
    OrbGraphicsFadeToState(std::shared_ptr<OrbGraphicsFadeTo> action,
                           const engine::Ref<engine::GameObject>& target);
    std::vector<float> FromOpacity;  // one per graphic, in array order
    float ToOpacity;
    std::vector<engine::Ref<engine::Graphic>> _graphics;
    engine::Ref<engine::TextMesh> _textMesh;  // kept for callers; not used
    void Update(float t) override;
};

class OrbSpriteRendererFadeTo : public OrbFiniteTimeAction {
public:
    OrbSpriteRendererFadeTo(float duration, float opacity,
                            std::vector<engine::Ref<engine::SpriteRenderer>> sprites);
    static std::shared_ptr<OrbSpriteRendererFadeTo> Create(
        float duration, float opacity, std::vector<engine::Ref<engine::SpriteRenderer>> sprites) {
        return std::make_shared<OrbSpriteRendererFadeTo>(duration, opacity, std::move(sprites));
    }
    float ToOpacity;
    std::vector<engine::Ref<engine::SpriteRenderer>> sp;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbSpriteRendererFadeToState : public OrbFiniteTimeActionState {
public:
    OrbSpriteRendererFadeToState(std::shared_ptr<OrbSpriteRendererFadeTo> action,
                                 const engine::Ref<engine::GameObject>& target);
    std::vector<float> FromOpacity;
    float ToOpacity;
    std::vector<engine::Ref<engine::SpriteRenderer>> _sps;
    engine::Ref<engine::TextMesh> _textMesh;  // kept for callers; not used
    void Update(float t) override;
};

class OrbSpriteFadeTo : public OrbFiniteTimeAction {
public:
    OrbSpriteFadeTo(engine::Ref<engine::SpriteRenderer> sprite, float duration, float opacity);
    float ToOpacity;
    float FromOpacity;  // the sprite's alpha when the action was made
    engine::Ref<engine::SpriteRenderer> TargetSpriteRenderer;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbSpriteFadeToState : public OrbFiniteTimeActionState {
public:
    OrbSpriteFadeToState(std::shared_ptr<OrbSpriteFadeTo> action,
                         const engine::Ref<engine::GameObject>& target);
    float FromOpacity;
    float ToOpacity;
    engine::Ref<engine::SpriteRenderer> TargetSpriteRenderer;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
