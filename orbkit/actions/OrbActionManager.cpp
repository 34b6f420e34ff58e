#include "orbkit/actions/OrbActionManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "orbkit/actions/OrbActionExtension.h"

namespace OrbKit::Actions {

namespace {
constexpr size_t kKeySnapshotCapacity = 128;
constexpr size_t kStatesBetweenPrefetchLevels = 12;
}  // namespace

std::vector<engine::Ref<engine::GameObject>>& OrbActionManager::tmpKeysArray() {
    static std::vector<engine::Ref<engine::GameObject>> keys = [] {
        std::vector<engine::Ref<engine::GameObject>> v;
        v.reserve(kKeySnapshotCapacity);
        // The references must not outlive the engine whose objects they name.
        engine::Engine::AddResetHook([] { tmpKeysArray().clear(); });
        return v;
    }();
    return keys;
}

OrbActionManager::OrbActionManager() {
    tmpKeysArray();
    tickSnapshot_.reserve(kKeySnapshotCapacity);
}

OrbActionManager::~OrbActionManager() = default;

void OrbActionManager::ElementDeleter::operator()(HashElement* e) const {
    e->~HashElement();
    detail::FreeStateMemory(e, sizeof(HashElement));
}

OrbActionManager::HashElement* OrbActionManager::Find(const engine::Ref<engine::GameObject>& target) const {
    auto it = targets.find(target.identity());
    return it == targets.end() ? nullptr : it->second;
}

std::shared_ptr<OrbActionState> OrbActionManager::AddAction(const std::shared_ptr<OrbAction>& action,
                                                            const engine::Ref<engine::GameObject>& target,
                                                            bool paused) {
    if (!action || !target) return nullptr;
    HashElement* element = Find(target);
    if (!element) {
        ElementPtr made(new (detail::AllocateStateMemory(sizeof(HashElement))) HashElement());
        made->Paused = paused;
        made->Target = target;
        made->slot = elements_.size();
        made->inTable = true;
        element = made.get();
        elements_.push_back(std::move(made));
        targets.emplace(target.identity(), element);
        targetsAvailable = true;
    }
    std::shared_ptr<OrbActionState> state = action->StartAction(target);
    // Starting may run code (an instant action acts when its state is made); the element is still ours: only
    // the tick and the removal operations delete elements, and neither deletes one that is being filled.
    if (state) {
        element->ActionStates.push_back(state);
        ++stateCount_;
    }
    return state;
}

void OrbActionManager::KeepCurrentAlive(HashElement* element, size_t index) {
    if (element->ActionStates[index].get() == element->CurrentActionState)
        salvagedState_ = element->ActionStates[index];
}

void OrbActionManager::RemoveActionAtIndex(int index, HashElement* element) {
    const auto i = static_cast<size_t>(index);
    OrbActionState* state = element->ActionStates[i].get();
    if (state == element->CurrentActionState && !element->CurrentActionSalvaged)
        element->CurrentActionSalvaged = true;
    KeepCurrentAlive(element, i);
    element->ActionStates.erase_at(i);
    --stateCount_;
    // Keeps the tick's loop from skipping or repeating a state when one at or before its position goes.
    if (element->ActionIndex >= index) element->ActionIndex--;
    if (element->ActionStates.empty()) {
        if (currentTarget == element)
            currentTargetSalvaged = true;
        else
            DeleteHashElement(element);
    }
}

void OrbActionManager::DeleteHashElement(HashElement* element) {
    if (!element || !element->inTable) return;
    stateCount_ -= element->ActionStates.size();
    element->ActionStates.clear();
    targets.erase(element->Target.identity());
    element->Target = nullptr;
    element->inTable = false;
    const size_t slot = element->slot;
    ElementPtr owned = std::move(elements_[slot]);
    if (slot + 1 != elements_.size()) {
        elements_[slot] = std::move(elements_.back());
        elements_[slot]->slot = slot;
    }
    elements_.pop_back();
    targetsAvailable = !targets.empty();
    if (ticking_) parked_.push_back(std::move(owned));
}

void OrbActionManager::RemoveAction(const std::shared_ptr<OrbActionState>& state) {
    RemoveAction(state.get());
}

void OrbActionManager::RemoveAction(const OrbActionState* state) {
    if (!state || !state->OriginalTarget) return;
    HashElement* element = Find(state->OriginalTarget);
    if (!element) return;
    auto& list = element->ActionStates;
    // A state is in one list at most once; the finished one is usually at the tick's position.
    const auto at = static_cast<size_t>(std::max(element->ActionIndex, 0));
    if (at < list.size() && list[at].get() == state) {
        RemoveActionAtIndex(static_cast<int>(at), element);
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == state) {
            RemoveActionAtIndex(static_cast<int>(i), element);
            return;
        }
    }
}

void OrbActionManager::RemoveAction(const std::shared_ptr<OrbAction>& action,
                                    const engine::Ref<engine::GameObject>& target) {
    if (!action || !target) return;
    HashElement* element = Find(target);
    if (!element) return;
    auto& list = element->ActionStates;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& s = list[i];
        if (s && s->Action == action && s->OriginalTarget == target) {
            RemoveActionAtIndex(static_cast<int>(i), element);
            return;
        }
    }
}

void OrbActionManager::RemoveAction(int tag, const engine::Ref<engine::GameObject>& target) {
    if (targets.empty()) return;
    HashElement* element = Find(target);
    if (!element) return;
    auto& list = element->ActionStates;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& s = list[i];
        if (s && s->Action && s->Action->Tag == tag && s->OriginalTarget == target) {
            RemoveActionAtIndex(static_cast<int>(i), element);
            return;
        }
    }
}

void OrbActionManager::RemoveAllActionsFromTarget(const engine::Ref<engine::GameObject>& target) {
    if (!target) return;
    HashElement* element = Find(target);
    if (!element) return;
    auto& list = element->ActionStates;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == element->CurrentActionState) {
            if (!element->CurrentActionSalvaged) element->CurrentActionSalvaged = true;
            KeepCurrentAlive(element, i);
        }
    }
    stateCount_ -= list.size();
    list.clear();
    if (currentTarget == element)
        currentTargetSalvaged = true;
    else
        DeleteHashElement(element);
}

void OrbActionManager::RemoveAllActions() {
    if (!targetsAvailable) return;
    auto& keys = tmpKeysArray();
    keys.clear();
    for (const auto& e : elements_) keys.push_back(e->Target);
    // Removal during the walk reorders the element list, never this snapshot.
    const size_t n = keys.size();
    for (size_t i = 0; i < n && i < keys.size(); ++i) RemoveAllActionsFromTarget(keys[i]);
    keys.clear();
}

std::shared_ptr<OrbAction> OrbActionManager::GetAction(int tag,
                                                       const engine::Ref<engine::GameObject>& target) const {
    auto state = GetActionState(tag, target);
    return state ? state->Action : nullptr;
}

std::shared_ptr<OrbActionState> OrbActionManager::GetActionState(
    int tag, const engine::Ref<engine::GameObject>& target) const {
    HashElement* element = Find(target);
    if (!element) return nullptr;
    for (const auto& s : element->ActionStates)
        if (s && s->Action && s->Action->Tag == tag) return s;
    return nullptr;
}

int OrbActionManager::NumberOfRunningActionsInTarget(const engine::Ref<engine::GameObject>& target) const {
    HashElement* element = Find(target);
    return element ? static_cast<int>(element->ActionStates.size()) : 0;
}

void OrbActionManager::PauseTarget(const engine::Ref<engine::GameObject>& target) {
    if (HashElement* element = Find(target)) element->Paused = true;
}

void OrbActionManager::ResumeTarget(const engine::Ref<engine::GameObject>& target) {
    if (HashElement* element = Find(target)) element->Paused = false;
}

std::vector<engine::Ref<engine::GameObject>> OrbActionManager::PauseAllRunningActions() {
    std::vector<engine::Ref<engine::GameObject>> paused;
    for (const auto& e : elements_) {
        if (!e->Paused) {
            e->Paused = true;
            paused.push_back(e->Target);
        }
    }
    return paused;
}

void OrbActionManager::ResumeTargets(const std::vector<engine::Ref<engine::GameObject>>& list) {
    for (const auto& target : list) ResumeTarget(target);
}

std::shared_ptr<OrbActionState> OrbActionManager::RunActions(const OrbFiniteTimeActions& actions) {
    auto manager = Instance();
    if (!manager) return nullptr;
    return OrbActionExtension::RunActions(engine::Ref<engine::GameObject>(manager->gameObject()), actions);
}

void OrbActionManager::StopAction(const std::shared_ptr<OrbActionState>& state) {
    auto manager = Instance();
    if (!manager) return;
    OrbActionExtension::StopAction(engine::Ref<engine::GameObject>(manager->gameObject()), state);
}

void OrbActionManager::Update() {
    Tick(engine::Time::deltaTime());
}

void OrbActionManager::PrefetchAhead(size_t i) const {
    // The tick is bound by memory, not by work: ask for the coming targets' entries, state lists, states,
    // objects and child states some turns before they are stepped. Each level needs the level above to have
    // arrived, so the levels are spaced apart: one target when targets hold many states, up to four when they
    // hold one.
    const size_t kObject = prefetchSpacing_, kStates = 2 * kObject, kList = 3 * kObject, kEntry = 4 * kObject;
    const size_t n = tickSnapshot_.size();
    if (i + kEntry < n) __builtin_prefetch(tickSnapshot_[i + kEntry]);
    if (i + kList < n) {
        const HashElement* e = tickSnapshot_[i + kList];
        __builtin_prefetch(e->ActionStates.data());
        __builtin_prefetch(e->Target.identity());
    }
    if (i + kStates < n) {
        const HashElement* e = tickSnapshot_[i + kStates];
        for (const auto& s : e->ActionStates) {
            __builtin_prefetch(s.get());
            __builtin_prefetch(reinterpret_cast<const char*>(s.get()) + 64);
        }
        __builtin_prefetch(e->Target.get());
    }
    if (i + kObject < n) {
        const HashElement* e = tickSnapshot_[i + kObject];
        if (engine::GameObject* g = e->Target.get()) __builtin_prefetch(g->transform());
        for (const auto& s : e->ActionStates) {
            if (const OrbActionState* child = s ? s->hotChild() : nullptr) {
                __builtin_prefetch(child);
                __builtin_prefetch(reinterpret_cast<const char*>(child) + 64);
            }
        }
    }
}

void OrbActionManager::Tick(float dt) {
    if (!targetsAvailable) return;
    ticking_ = true;
    // Prefetch spacing in targets: about a dozen states' worth of work between the levels.
    const size_t perTarget = elements_.empty() ? 1 : std::max<size_t>(1, stateCount_ / elements_.size());
    prefetchSpacing_ = std::clamp<size_t>(kStatesBetweenPrefetchLevels / perTarget, 1, 4);
    tickSnapshot_.clear();
    for (const auto& e : elements_) tickSnapshot_.push_back(e.get());
    const size_t n = tickSnapshot_.size();
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(i);
        HashElement* element = tickSnapshot_[i];
        if (!element->inTable) continue;  // deleted earlier in this tick
        currentTargetSalvaged = false;
        currentTarget = element;
        if (!element->Paused) {
            for (element->ActionIndex = 0;
                 element->ActionIndex < static_cast<int>(element->ActionStates.size());
                 ++element->ActionIndex) {
                OrbActionState* state =
                    element->ActionStates[static_cast<size_t>(element->ActionIndex)].get();
                element->CurrentActionState = state;
                if (state) {
                    element->CurrentActionSalvaged = false;
                    state->Step(dt);
                    if (!element->CurrentActionSalvaged && state->IsDone()) {
                        // Held across Stop and the removal, which drop the list's reference.
                        std::shared_ptr<OrbActionState> finished =
                            element->ActionStates[static_cast<size_t>(element->ActionIndex)];
                        state->Stop();
                        element->CurrentActionState = nullptr;
                        RemoveAction(finished.get());
                    }
                    element->CurrentActionState = nullptr;
                    if (salvagedState_) salvagedState_.reset();
                }
            }
            if (currentTargetSalvaged && element->ActionStates.empty()) DeleteHashElement(element);
        }
        // Whether paused or not: a destroyed target's states go without Stop.
        if (element->inTable && !element->Target) DeleteHashElement(element);
    }
    currentTarget = nullptr;
    ticking_ = false;
    tickSnapshot_.clear();
    if (!parked_.empty()) parked_.clear();
}

void OrbActionManager::OnDestroy() {
    RemoveAllActions();
}

}  // namespace OrbKit::Actions
