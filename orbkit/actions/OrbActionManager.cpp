#include "orbkit/actions/OrbActionManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionExtension.h"

namespace OrbKit::Actions {

namespace {
constexpr size_t kKeySnapshotCapacity = 128;
constexpr size_t kStatesBetweenPrefetchLevels = 16;
}  // namespace

std::vector<engine::Ref<engine::GameObject>>& OrbActionManager::tmpKeysArray() {
    // The lambda runs on the first call alone, so the buffer is reserved and the reset hook added
    // once per process, however many managers are made.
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
    // Called for its side effect: it sets up the shared buffer before the first removal needs it.
    tmpKeysArray();
    tickSnapshot_.reserve(kKeySnapshotCapacity);
}

OrbActionManager::~OrbActionManager() {
    // States may outlive the manager in their holders' hands: they keep their true timing.
    for (const auto& e : elements_) SettleFirst(e.get());
}

static_assert(sizeof(OrbActionManager::HashElement) == 128, "an element is two cache lines");

void OrbActionManager::ElementDeleter::operator()(HashElement* e) const {
    e->~HashElement();
    slab->Give(e);
}

void OrbActionManager::SettleFirst(HashElement* element) {
    SyncFirst(element);
    element->FirstKind = HashElement::Kind::Unknown;
}

void OrbActionManager::SyncFirst(const HashElement* element) {
    if (element->FirstKind != HashElement::Kind::Tween) return;
    // Only finite-time states describe tweens.
    auto* first = static_cast<OrbFiniteTimeActionState*>(element->ActionStates[0].get());
    first->firstTick = element->FirstTween.firstTick;
    first->Elapsed = element->FirstTween.elapsed;
}

void OrbActionManager::ClassifyFirst(HashElement* element) {
    const OrbActionState* first = element->ActionStates.empty() ? nullptr : element->ActionStates[0].get();
    const bool tween = first && first->Target == element->Target && first->DescribeTween(element->FirstTween);
    element->FirstKind = tween ? HashElement::Kind::Tween : HashElement::Kind::Plain;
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
        ElementPtr made(new (elementSlab_.Take()) HashElement(), ElementDeleter{&elementSlab_});
        made->Paused = paused;
        made->Target = target;
        made->slot = static_cast<uint32_t>(elements_.size());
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
        if (element->ActionStates.empty()) element->FirstKind = HashElement::Kind::Unknown;
        element->ActionStates.push_back(state);
        ++stateCount_;
    }
    return state;
}

// Must run before the list drops its reference. Otherwise a state that removes itself could be
// destroyed while its Step is still on the call stack.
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
    if (i == 0) SettleFirst(element);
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
    SettleFirst(element);
    stateCount_ -= element->ActionStates.size();
    element->ActionStates.clear();
    targets.erase(element->Target.identity());
    element->Target = nullptr;
    element->inTable = false;
    const size_t slot = element->slot;
    ElementPtr owned = std::move(elements_[slot]);
    if (slot + 1 != elements_.size()) {
        elements_[slot] = std::move(elements_.back());
        elements_[slot]->slot = static_cast<uint32_t>(slot);
    }
    elements_.pop_back();
    targetsAvailable = !targets.empty();
    if (ticking_) parked_.push_back(std::move(owned));
}

void OrbActionManager::RemoveAction(const std::shared_ptr<OrbActionState>& state) {
    RemoveAction(state.get());
}

void OrbActionManager::RemoveAction(const OrbActionState* state) {
    // A state whose original target is gone is not searched for; the next tick that visits the
    // element drops it whole.
    if (!state || !state->OriginalTarget) return;
    HashElement* element = Find(state->OriginalTarget);
    if (!element) return;
    auto& list = element->ActionStates;
    // A state is in one list at most once; the finished one is usually at the tick's position.
    const auto at = static_cast<size_t>(std::max(element->ActionIndex, 0));
    // The index can be -1 after the state at position 0 was removed during its step, hence the
    // clamp to 0 above.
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
            // Leaving at once matters: the removal may have deleted the element, and the list
            // reference with it.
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
    SettleFirst(element);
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
    // The second bound is needed because the array is shared: a nested call or the reset hook can
    // clear it during the walk.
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
    // The caller may read the state's timing.
    SyncFirst(element);
    for (const auto& s : element->ActionStates)
        if (s && s->Action && s->Action->Tag == tag) return s;
    return nullptr;
}

int OrbActionManager::NumberOfRunningActionsInTarget(const engine::Ref<engine::GameObject>& target) const {
    HashElement* element = Find(target);
    // A composite counts as one, since its children are not in this list.
    return element ? static_cast<int>(element->ActionStates.size()) : 0;
}

// The flag lives in the element, so pausing a target without one has no effect. Tick tests it
// before stepping a target's list, so a pause set by one of those states takes hold in the next
// tick.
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
            // Recording just the targets changed here lets ResumeTargets undo this call without
            // waking those that were already paused.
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
    // The tick is bound by memory, not by work: ask for the coming targets' entries, objects, transforms
    // and (for targets stepped through their states) state lists, states and child states some turns before
    // they are stepped. Each level needs the level above to have arrived, so the levels are spaced apart:
    // one target when targets hold many states, up to sixteen when they hold one tween each.
    const size_t kTransform = prefetchSpacing_, kObject = 2 * kTransform, kCell = 3 * kTransform,
                 kEntry = 4 * kTransform;
    const size_t n = tickSnapshot_.size();
    if (i + kEntry < n) {
        const char* e = reinterpret_cast<const char*>(tickSnapshot_[i + kEntry]);
        __builtin_prefetch(e);
        __builtin_prefetch(e + 64);
    }
    if (i + kCell < n) {
        const HashElement* e = tickSnapshot_[i + kCell];
        __builtin_prefetch(e->Target.identity());
        // A list that spilled out of the entry.
        if (e->ActionStates.size() > 2) __builtin_prefetch(e->ActionStates.data());
    }
    if (i + kObject < n) {
        const HashElement* e = tickSnapshot_[i + kObject];
        __builtin_prefetch(e->Target.get());
        // A tween first state is stepped from the entry alone.
        const size_t from = e->FirstKind == HashElement::Kind::Tween ? 1 : 0;
        for (size_t k = from; k < e->ActionStates.size(); ++k) {
            const char* s = reinterpret_cast<const char*>(e->ActionStates[k].get());
            __builtin_prefetch(s);
            __builtin_prefetch(s + 64);
        }
    }
    if (i + kTransform < n) {
        const HashElement* e = tickSnapshot_[i + kTransform];
        if (engine::GameObject* g = e->Target.get()) {
            // The transform's first line (its type) and the local values after its component part.
            const char* t = reinterpret_cast<const char*>(g->transform());
            __builtin_prefetch(t);
            __builtin_prefetch(t + sizeof(engine::Component) + sizeof(engine::Vector3) / 2, 1);
        }
        const size_t from = e->FirstKind == HashElement::Kind::Tween ? 1 : 0;
        for (size_t k = from; k < e->ActionStates.size(); ++k) {
            const OrbActionState* s = e->ActionStates[k].get();
            if (const OrbActionState* child = s ? s->hotChild() : nullptr) {
                __builtin_prefetch(child);
                __builtin_prefetch(reinterpret_cast<const char*>(child) + 64);
            }
        }
    }
}

namespace {

// One step of a tween record: exactly the finite-time clock, the ease's curve and the move's or scale's
// update that the states would run.
void StepTween(OrbTween& tween, engine::GameObject* target, float dt) {
    float t = OrbFiniteTimeActionState::AdvanceClock(tween.firstTick, tween.elapsed, tween.duration, dt);
    if (tween.curve) t = tween.curve(t);
    if (!target) return;
    const engine::Vector3 v = tween.start + tween.delta * t;
    switch (tween.channel) {
        case OrbTween::Channel::LocalPosition:
            target->transform()->SetLocalPosition(v);
            break;
        case OrbTween::Channel::Position:
            target->transform()->SetPosition(v);
            break;
        case OrbTween::Channel::LocalScale:
            target->transform()->SetLocalScale(v);
            break;
    }
}

}  // namespace

void OrbActionManager::Tick(float dt) {
    if (!targetsAvailable) return;
    ticking_ = true;
    // Prefetch spacing in targets: about sixteen states' worth of work between the levels (a memory round
    // trip); targets of one tween each are so quick that the levels sit sixteen targets apart.
    const size_t perTarget = elements_.empty() ? 1 : std::max<size_t>(1, stateCount_ / elements_.size());
    prefetchSpacing_ = std::clamp<size_t>(kStatesBetweenPrefetchLevels / perTarget, 1, 16);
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
                    bool done;
                    if (element->ActionIndex == 0 && element->FirstKind == HashElement::Kind::Unknown)
                        ClassifyFirst(element);
                    if (element->ActionIndex == 0 && element->FirstKind == HashElement::Kind::Tween) {
                        // The target is the state's own (checked when classified): a destroyed one is
                        // skipped as the move's update skips it.
                        StepTween(element->FirstTween, element->Target.get(), dt);
                        done = !element->CurrentActionSalvaged &&
                               element->FirstKind == HashElement::Kind::Tween &&
                               element->FirstTween.elapsed >= element->FirstTween.duration;
                    } else {
                        state->Step(dt);
                        done = !element->CurrentActionSalvaged && state->IsDone();
                    }
                    if (done) {
                        // Held across Stop and the removal, which drop the list's reference.
                        std::shared_ptr<OrbActionState> finished =
                            element->ActionStates[static_cast<size_t>(element->ActionIndex)];
                        if (element->ActionIndex == 0) SettleFirst(element);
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
