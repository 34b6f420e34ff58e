#pragma once
// Fades of a whole object: its canvas group when it has one (children then follow through the group),
// otherwise its sprite or material alpha and every descendant's. OrbFadeIn and OrbFadeOut reverse to each
// other; OrbFadeTo (from the opacity found when it starts) has no reverse (OrbNotImplementedError).
// OrbSpineFadeIn/Out fade sprites, text meshes and canvas groups of the whole hierarchy
// (OrbExtension::SetAlpha).
//
//   OrbActionExtension::RunAction(panel, std::make_shared<OrbFadeTo>(1.0f, 0.2f));
//   OrbActionExtension::RunActions(popup, {std::make_shared<OrbFadeOut>(0.3f),
//   std::make_shared<OrbDisabled>()});
//
// Removed early, a fade leaves the object as its last update left it.
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbFadeIn : public OrbFiniteTimeAction {
public:
    explicit OrbFadeIn(float duration) : OrbFiniteTimeAction(duration) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbFadeInState : public OrbFiniteTimeActionState {
public:
    using OrbFiniteTimeActionState::OrbFiniteTimeActionState;
    void Update(float t) override;
};

class OrbFadeOut : public OrbFiniteTimeAction {
public:
    explicit OrbFadeOut(float duration) : OrbFiniteTimeAction(duration) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbFadeOutState : public OrbFiniteTimeActionState {
public:
    using OrbFiniteTimeActionState::OrbFiniteTimeActionState;
    void Update(float t) override;
};

class OrbFadeTo : public OrbFiniteTimeAction {
public:
    OrbFadeTo(float duration, float opacity) : OrbFiniteTimeAction(duration), ToOpacity(opacity) {}
    float ToOpacity;
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbFadeToState : public OrbFiniteTimeActionState {
public:
    OrbFadeToState(std::shared_ptr<OrbFadeTo> action, const engine::Ref<engine::GameObject>& target);
    float FromOpacity = 0.0f;
    float ToOpacity;
    void Update(float t) override;
};

class OrbSpineFadeIn : public OrbFiniteTimeAction {
public:
    explicit OrbSpineFadeIn(float duration) : OrbFiniteTimeAction(duration) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbSpineFadeInState : public OrbFiniteTimeActionState {
public:
    using OrbFiniteTimeActionState::OrbFiniteTimeActionState;
    void Update(float t) override;
};

class OrbSpineFadeOut : public OrbFiniteTimeAction {
public:
    explicit OrbSpineFadeOut(float duration) : OrbFiniteTimeAction(duration) {}
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbSpineFadeOutState : public OrbFiniteTimeActionState {
public:
    using OrbFiniteTimeActionState::OrbFiniteTimeActionState;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
