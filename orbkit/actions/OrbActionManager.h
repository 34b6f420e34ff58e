#pragma once
// The process-wide component that runs actions: for every target object the list of running states on it,
// each stepped once per frame (in Update) with the frame's delta time; finished states are stopped and
// removed, destroyed targets dropped. Game code starts and stops actions through OrbActionExtension; the
// manager is made on first use (OrbKit::Singleton) and survives scene loads.
//
//   auto manager = OrbActionManager::Instance();          // none while the application quits
//   manager->AddAction(std::make_shared<OrbFadeOut>(0.5f), panel, /*paused=*/false);
//   manager->PauseTarget(panel);
//   int n = manager->NumberOfRunningActionsInTarget(panel);
//
// Re-entrance: a state's step (a callback) may start actions on any object, stop itself, stop other states
// of its target or stop everything; the tick then steps every remaining state exactly once and never asks a
// removed state whether it is done. States added to the target being stepped are stepped in the same tick;
// targets added during a tick are first stepped in the next one.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "orbkit/actions/OrbAction.h"
#include "orbkit/actions/OrbActionState.h"
#include "orbkit/actions/OrbEntrySlab.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"
#include "orbkit/actions/OrbStateList.h"
#include "orbkit/actions/OrbStatePool.h"
#include "orbkit/actions/OrbTween.h"
#include "orbkit/utils/Singleton.h"

namespace OrbKit::Actions {

class OrbActionManager : public OrbKit::Singleton<OrbActionManager> {
public:
    // The running states of one target. The first line holds what the tick reads for a target whose first
    // state is a tween (see OrbTween.h): the target, the record, the flags; the second the state list.
    struct alignas(64) HashElement {
        using StateList = OrbStateList;

        engine::Ref<engine::GameObject> Target;  // the table key; cleared when the element is deleted
        OrbTween FirstTween;                     // the first state's step, while FirstKind is Tween
        int ActionIndex = 0;                     // position of the state being stepped
        bool Paused = false;
        bool CurrentActionSalvaged = false;  // the state being stepped was removed during its own step

        StateList ActionStates;
        OrbActionState* CurrentActionState = nullptr;  // the state being stepped, none otherwise

    private:
        friend class OrbActionManager;
        // Whether the manager steps the first state through FirstTween: not asked yet (the first state
        // changed), no (stepped through its own code), or yes.
        enum class Kind : uint8_t { Unknown, Plain, Tween };
        Kind FirstKind = Kind::Unknown;
        bool inTable = false;
        uint32_t slot = 0;  // position in the manager's element list
    };

    OrbActionManager();
    ~OrbActionManager() override;

    // Starts action on target and files the new state under it. A target without element gets one, paused
    // when `paused`; the flag is ignored when the target already has one. None for a missing action or a
    // target that is none or destroyed.
    std::shared_ptr<OrbActionState> AddAction(const std::shared_ptr<OrbAction>& action,
                                              const engine::Ref<engine::GameObject>& target, bool paused);

    void RemoveAction(const std::shared_ptr<OrbActionState>& state);
    void RemoveAction(const OrbActionState* state);
    // The first state on target started from exactly this action object.
    void RemoveAction(const std::shared_ptr<OrbAction>& action,
                      const engine::Ref<engine::GameObject>& target);
    // The first state on target whose action has this tag.
    void RemoveAction(int tag, const engine::Ref<engine::GameObject>& target);
    void RemoveAllActionsFromTarget(const engine::Ref<engine::GameObject>& target);
    void RemoveAllActions();

    std::shared_ptr<OrbAction> GetAction(int tag, const engine::Ref<engine::GameObject>& target) const;
    std::shared_ptr<OrbActionState> GetActionState(int tag,
                                                   const engine::Ref<engine::GameObject>& target) const;
    int NumberOfRunningActionsInTarget(const engine::Ref<engine::GameObject>& target) const;

    void PauseTarget(const engine::Ref<engine::GameObject>& target);
    void ResumeTarget(const engine::Ref<engine::GameObject>& target);
    // Pauses every target not paused yet and returns those targets, in table order.
    std::vector<engine::Ref<engine::GameObject>> PauseAllRunningActions();
    void ResumeTargets(const std::vector<engine::Ref<engine::GameObject>>& targets);

    // Runs actions on the manager's own object: a place for callbacks and delays that belong to no object.
    static std::shared_ptr<OrbActionState> RunActions(const OrbFiniteTimeActions& actions);
    static void StopAction(const std::shared_ptr<OrbActionState>& state);

    // One frame: steps every running state with dt. The engine calls it from Update with the frame's game
    // delta time; tools and benchmarks may call it directly.
    void Tick(float dt);

    void Update() override;
    // Replaces the singleton's handler: a destroyed manager drops every state and is simply made anew on
    // the next request, without marking the class as shutting down.
    void OnDestroy() override;

    // Number of targets with running states.
    size_t TargetCount() const { return elements_.size(); }

private:
    HashElement* Find(const engine::Ref<engine::GameObject>& target) const;
    void RemoveActionAtIndex(int index, HashElement* element);
    void DeleteHashElement(HashElement* element);
    void KeepCurrentAlive(HashElement* element, size_t index);
    void PrefetchAhead(size_t i) const;
    // Hands the first state's timing back to it and forgets the record (before the first state changes).
    static void SettleFirst(HashElement* element);
    // Writes the record's timing to the first state, keeping the record.
    static void SyncFirst(const HashElement* element);
    // Asks the first state whether it is a tween and keeps the answer.
    static void ClassifyFirst(HashElement* element);

    // Keyed by the target's identity (its reference cell, which lives as long as the element holds it).
    std::unordered_map<const void*, HashElement*> targets;
    bool currentTargetSalvaged = false;
    HashElement* currentTarget = nullptr;
    bool targetsAvailable = false;

    // Elements sit side by side in their own slab (declared before the lists that own them).
    OrbEntrySlab<HashElement> elementSlab_;
    struct ElementDeleter {
        OrbEntrySlab<HashElement>* slab;
        void operator()(HashElement* e) const;
    };
    using ElementPtr = std::unique_ptr<HashElement, ElementDeleter>;
    // Table order: the elements, dense; a deleted element's place is taken by the last one.
    std::vector<ElementPtr> elements_;
    // The tick visits the elements that existed when it began. Elements deleted during the tick are kept
    // here until it ends, so that the snapshot never points at freed memory.
    std::vector<HashElement*> tickSnapshot_;
    std::vector<ElementPtr> parked_;
    bool ticking_ = false;
    size_t stateCount_ = 0;  // states in all lists (children of composites not counted)
    size_t prefetchSpacing_ = 1;
    // A state removed during its own step stays alive here until that step has returned.
    std::shared_ptr<OrbActionState> salvagedState_;

    // Scratch snapshot of the table's keys, shared by the process (RemoveAllActions, PauseAllRunningActions).
    static std::vector<engine::Ref<engine::GameObject>>& tmpKeysArray();
};

}  // namespace OrbKit::Actions
