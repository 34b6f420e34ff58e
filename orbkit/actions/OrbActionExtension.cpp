/*
 * Forwards calls from game code to the action manager. Component overloads first resolve their
 * object, lists are wrapped in a sequence or a repeat, and the run functions end in the manager's
 * AddAction with a paused flag. The manager is fetched afresh on each call and tested before use,
 * since it may be absent. Nothing is stored here: running actions are found again through the
 * returned state or through target and tag.
 */
#include "orbkit/actions/OrbActionExtension.h"

#include "orbkit/actions/OrbActionManager.h"
#include "orbkit/actions/OrbRepeat.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbSequence.h"

namespace OrbKit::Actions::OrbActionExtension {

namespace {
GameObjectRef ObjectOf(const ComponentRef& c) {
    return c ? GameObjectRef(c->gameObject()) : GameObjectRef();
}

// A single action is passed on unwrapped, so it runs under its own Tag; in a sequence the tag that
// counts is the sequence's. Callers rule out an empty list first.
OrbFiniteTimeActionPtr OneOrSequence(const OrbFiniteTimeActions& actions) {
    if (actions.size() == 1) return actions[0];
    return std::make_shared<OrbSequence>(actions);
}
}  // namespace

// An empty reference also gives false, so RunAction then asks for a paused entry.
bool IsRunning(const GameObjectRef& target) {
    return target && target->activeInHierarchy();
}

OrbActionStatePtr RunAction(const GameObjectRef& target, const OrbActionPtr& action) {
    auto manager = OrbActionManager::Instance();
    if (!manager) return nullptr;
    return manager->AddAction(action, target, !IsRunning(target));
}

OrbActionStatePtr RunAction(const ComponentRef& target, const OrbActionPtr& action) {
    return RunAction(ObjectOf(target), action);
}

// Differs from RunAction only in the paused flag, which is false whatever the target's active
// state.
OrbActionStatePtr ForceRunAction(const GameObjectRef& target, const OrbActionPtr& action) {
    auto manager = OrbActionManager::Instance();
    if (!manager) return nullptr;
    return manager->AddAction(action, target, false);
}

OrbActionStatePtr RunActions(const GameObjectRef& target, const OrbFiniteTimeActions& actions) {
    if (actions.empty()) return nullptr;
    auto manager = OrbActionManager::Instance();
    if (!manager) return nullptr;
    return manager->AddAction(OneOrSequence(actions), target, !IsRunning(target));
}

// Returns early for an empty component, before any sequence is built; the component overload of
// RunAction passes the empty object on instead.
OrbActionStatePtr RunActions(const ComponentRef& target, const OrbFiniteTimeActions& actions) {
    GameObjectRef obj = ObjectOf(target);
    if (!obj) return nullptr;
    return RunActions(obj, actions);
}

OrbActionStatePtr ForceRunActions(const GameObjectRef& target, const OrbFiniteTimeActions& actions) {
    if (actions.empty()) return nullptr;
    auto manager = OrbActionManager::Instance();
    if (!manager) return nullptr;
    return manager->AddAction(OneOrSequence(actions), target, false);
}

// The caller alone decides on pausing here: the target's active state is not looked at, and no
// state is returned.
void AddAction(const GameObjectRef& target, const OrbActionPtr& action, bool paused) {
    if (auto manager = OrbActionManager::Instance()) manager->AddAction(action, target, paused);
}

void AddActions(const GameObjectRef& target, bool paused, const OrbFiniteTimeActions& actions) {
    if (actions.empty()) return;
    if (auto manager = OrbActionManager::Instance())
        manager->AddAction(std::make_shared<OrbSequence>(actions), target, paused);
}

// The list is wrapped in a sequence even when it holds one action, so that the repeat has a single
// child to run.
OrbActionStatePtr Repeat(const GameObjectRef& target, uint32_t times, const OrbFiniteTimeActions& actions) {
    if (actions.empty() || !OrbActionManager::Instance()) return nullptr;
    return RunAction(target, std::make_shared<OrbRepeat>(std::make_shared<OrbSequence>(actions), times));
}

// The action's Tag is not copied to the repeat here, unlike in RepeatForever below; keep the
// returned state to stop the run.
OrbActionStatePtr Repeat(const GameObjectRef& target, uint32_t times, const OrbFiniteTimeActionPtr& action) {
    if (!OrbActionManager::Instance()) return nullptr;
    return RunAction(target, std::make_shared<OrbRepeat>(action, times));
}

OrbActionStatePtr RepeatForever(const GameObjectRef& target, const OrbFiniteTimeActions& actions) {
    if (actions.empty() || !OrbActionManager::Instance()) return nullptr;
    return RunAction(target, std::make_shared<OrbRepeatForever>(actions));
}

// The action must not be empty, since its Tag is read from it. The tag is copied before the run
// starts: with Tag 7 on the action, StopAction(target, 7) ends the whole loop.
OrbActionStatePtr RepeatForever(const GameObjectRef& target, const OrbFiniteTimeActionPtr& action) {
    if (!OrbActionManager::Instance()) return nullptr;
    auto forever = std::make_shared<OrbRepeatForever>(action);
    forever->Tag = action->Tag;
    return RunAction(target, forever);
}

// Goes by target alone, so actions started by other code on the same object stop too.
void StopAllActions(const GameObjectRef& target) {
    if (auto manager = OrbActionManager::Instance()) manager->RemoveAllActionsFromTarget(target);
}

void StopAllActions(const ComponentRef& target) {
    StopAllActions(ObjectOf(target));
}

void StopAction(const GameObjectRef&, const OrbActionStatePtr& state) {
    if (auto manager = OrbActionManager::Instance()) manager->RemoveAction(state);
}

void StopAction(const ComponentRef&, const OrbActionStatePtr& state) {
    if (auto manager = OrbActionManager::Instance()) manager->RemoveAction(state);
}

// The tag is looked up on this target only; runs of the same action on other objects are not
// addressed.
void StopAction(const GameObjectRef& target, int tag) {
    if (auto manager = OrbActionManager::Instance()) manager->RemoveAction(tag, target);
}

void StopAction(const ComponentRef& target, int tag) {
    StopAction(ObjectOf(target), tag);
}

// Returns the action, a description that several runs may share; use GetActionState for the one
// run on this target. Both give null without a manager.
OrbActionPtr GetAction(const GameObjectRef& target, int tag) {
    auto manager = OrbActionManager::Instance();
    return manager ? manager->GetAction(tag, target) : nullptr;
}

OrbActionStatePtr GetActionState(const GameObjectRef& target, int tag) {
    auto manager = OrbActionManager::Instance();
    return manager ? manager->GetActionState(tag, target) : nullptr;
}

}  // namespace OrbKit::Actions::OrbActionExtension
