#pragma once
// The functions through which game code runs actions: start an action on a scene object (or on the object
// of a component), stop one or all, look one up by tag; and the appearance helpers the fade, tint and blink
// actions build on (opacity, colour, visibility), and the particle size helpers of the particle scale action.
//
//   using namespace OrbKit::Actions;
//   auto state = OrbActionExtension::RunActions(coin, {std::make_shared<OrbMoveBy>(0.5f, Vector3(0, 2, 0)),
//                                                      std::make_shared<OrbFadeOut>(0.3f),
//                                                      std::make_shared<OrbRemoveSelf>()});
//   OrbActionExtension::RepeatForever(star, spin);          // stops with StopAction(star, spin->Tag)
//   OrbActionExtension::StopAllActions(coin);
//
// A target that is inactive (or under an inactive parent) and has no running actions gets a paused entry:
// RunAction then only starts the state (its start values are captured); ForceRunAction runs it anyway.
// While the application quits there is no manager: every function does nothing and returns none.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "orbkit/actions/OrbAction.h"
#include "orbkit/actions/OrbActionState.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace engine {
class Transform;
class Graphic;
class Text;
class SpriteRenderer;
}  // namespace engine

namespace OrbKit::Actions::OrbActionExtension {

using GameObjectRef = engine::Ref<engine::GameObject>;
using ComponentRef = engine::Ref<engine::Component>;

// Alive and active in the hierarchy.
bool IsRunning(const GameObjectRef& target);

OrbActionStatePtr RunAction(const GameObjectRef& target, const OrbActionPtr& action);
OrbActionStatePtr RunAction(const ComponentRef& target, const OrbActionPtr& action);
OrbActionStatePtr ForceRunAction(const GameObjectRef& target, const OrbActionPtr& action);
// One action: that action itself; more: a sequence of them. None for an empty array.
OrbActionStatePtr RunActions(const GameObjectRef& target, const OrbFiniteTimeActions& actions);
OrbActionStatePtr RunActions(const ComponentRef& target, const OrbFiniteTimeActions& actions);
OrbActionStatePtr ForceRunActions(const GameObjectRef& target, const OrbFiniteTimeActions& actions);
void AddAction(const GameObjectRef& target, const OrbActionPtr& action, bool paused);
// Always a sequence, also of a single action (which is then followed by an empty filler).
void AddActions(const GameObjectRef& target, bool paused, const OrbFiniteTimeActions& actions);

OrbActionStatePtr Repeat(const GameObjectRef& target, uint32_t times, const OrbFiniteTimeActions& actions);
OrbActionStatePtr Repeat(const GameObjectRef& target, uint32_t times, const OrbFiniteTimeActionPtr& action);
OrbActionStatePtr RepeatForever(const GameObjectRef& target, const OrbFiniteTimeActions& actions);
// The repeat-forever takes the action's Tag, so it stops by that tag.
OrbActionStatePtr RepeatForever(const GameObjectRef& target, const OrbFiniteTimeActionPtr& action);

void StopAllActions(const GameObjectRef& target);
void StopAllActions(const ComponentRef& target);
// The object argument is not used: the state knows where it runs.
void StopAction(const GameObjectRef& target, const OrbActionStatePtr& state);
void StopAction(const ComponentRef& target, const OrbActionStatePtr& state);
void StopAction(const GameObjectRef& target, int tag);
void StopAction(const ComponentRef& target, int tag);
OrbActionPtr GetAction(const GameObjectRef& target, int tag);
OrbActionStatePtr GetActionState(const GameObjectRef& target, int tag);

// ---- appearance (material colour property "_Color") ----

// 0 for a none or destroyed object. A canvas group's alpha; else the sprite renderer's colour alpha, or the
// alpha of another renderer's material "_Color"; else 0.
float getOpacity(const GameObjectRef& target);
float getOpacity(const engine::Ref<engine::Transform>& target);
float getOpacity(const engine::Ref<engine::Text>& text);
// Sets a canvas group's alpha and stops there; otherwise the object's sprite or material alpha, then every
// child in order, recursively.
void setOpacity(const GameObjectRef& target, float alpha);
void setOpacity(const engine::Ref<engine::Transform>& target, float alpha);
void setOpacity(const engine::Ref<engine::Graphic>& graphic, float alpha);
void setOpacity(const engine::Ref<engine::SpriteRenderer>& sprite, float alpha);
void setTextOpacity(const GameObjectRef& target, float alpha);
void setTextOpacity(const engine::Ref<engine::Text>& text, float alpha);
void setColorWithOutOpacity(const engine::Ref<engine::Graphic>& graphic, engine::Color color);
// The main colour of the material of the object's renderer; (0, 0, 0, 0) without one.
engine::Color getColor(const GameObjectRef& target);
void setColor(const GameObjectRef& target, engine::Color color);
// Whether the object's renderer is enabled.
bool getVisible(const GameObjectRef& target);
void setVisible(const GameObjectRef& target, bool visible);
// Alpha 0 on the object's sprite or material and on every descendant's.
void Hide(const GameObjectRef& target);

// ---- particle size ----

// The start size of the first particle system found (the object, then its children depth first, the first
// size above 0); -1 when none.
float GetParticleStartSize(const GameObjectRef& target);
// Sets the constant start size of every particle system on the object and below it.
void SetParticleSize(const GameObjectRef& target, float size);

}  // namespace OrbKit::Actions::OrbActionExtension
