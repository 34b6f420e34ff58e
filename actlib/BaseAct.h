#pragma once
// One act of the routine action library: a routine on the act manager that moves, turns or scales its
// target, waits, or calls a function, and reports when it is done. Acts are shared (std::shared_ptr) and
// meant to be played once.
//
//   auto move = std::make_shared<ActLib::ActMoveToLocal>(1.0f, Vector3(0, 2, 0));
//   move->DoneEvents.Add([] { Log::Info("arrived"); });
//   ActLib::ActMgrExtension::PlayAct(box, move);
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace ActLib {

class BaseAct : public std::enable_shared_from_this<BaseAct> {
public:
    virtual ~BaseAct() = default;

    int InstanceID() const { return _InstanceID; }
    float Duration() const { return _duration; }

    // Makes the act's routine (not started yet); none for an act that does its work right here.
    virtual std::optional<engine::Routine> IAct() = 0;
    virtual void SetGameObject(const engine::Ref<engine::GameObject>& target);
    // Starts the routine on the act manager.
    virtual void StartPlay();
    // Stops the routine (and a composite's children) while the manager is available.
    virtual void StopPlay();
    // Marks the act done, takes it off the manager and raises DoneEvents.
    void Done();

    engine::Event<void()> DoneEvents;
    bool isDone = false;

protected:
    explicit BaseAct(float duration = 0) : _duration(duration) {}
    std::shared_ptr<BaseAct> self() { return shared_from_this(); }
    // An act whose target was destroyed under it ends here: it leaves the manager without being done, so
    // its DoneEvents (and whatever waits on them) are not told it arrived.
    void Drop();
    static void StopRoutineHandle(const engine::RoutineHandle& routine);

    engine::Ref<engine::GameObject> _target;
    int _InstanceID = 0;
    float _duration = 0;
    engine::RoutineHandle _currentIEnume;
};

using ActPtr = std::shared_ptr<BaseAct>;

}  // namespace ActLib
