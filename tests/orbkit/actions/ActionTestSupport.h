#pragma once
// What the action tests share: an engine fixture that steps fixed frames, and recording actions that log
// every Update (with its time), Stop and state creation, and can run a hook inside an update (to test
// re-entrance).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionErrors.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbActionInstant.h"
#include "orbkit/actions/OrbActionManager.h"
#include "orbkit/actions/OrbFiniteTimeAction.h"
#include "orbkit/actions/OrbStatePool.h"
#include "tests/support/EngineFixture.h"

namespace actions_test {

using namespace OrbKit::Actions;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// One entry per call: "name:update:<t>", "name:stop", "name:start".
struct Journal {
    std::vector<std::string> lines;
    std::vector<float> updates;  // the times of every update, in order
    int starts = 0;
    int stops = 0;
    void Clear() { lines.clear(), updates.clear(), starts = 0, stops = 0; }
};

class RecordingAction : public OrbFiniteTimeAction {
public:
    RecordingAction(float duration, std::string name, std::shared_ptr<Journal> journal)
        : OrbFiniteTimeAction(duration), name(std::move(name)), journal(std::move(journal)) {}

    std::string name;
    std::shared_ptr<Journal> journal;
    // Runs inside Update, after the update was logged.
    std::function<void(float, OrbActionState&)> onUpdate;

    std::shared_ptr<OrbActionState> StartAction(const Ref<GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override {
        return std::make_shared<RecordingAction>(Duration(), name + "'", journal);
    }
};

class RecordingState : public OrbFiniteTimeActionState {
public:
    RecordingState(std::shared_ptr<RecordingAction> a, const Ref<GameObject>& target)
        : OrbFiniteTimeActionState(a, target), action(a.get()) {
        action->journal->starts++;
        action->journal->lines.push_back(action->name + ":start");
    }
    void Update(float t) override {
        action->journal->updates.push_back(t);
        action->journal->lines.push_back(action->name + ":update:" + std::to_string(t));
        if (action->onUpdate) action->onUpdate(t, *this);
    }
    void Stop() override {
        action->journal->stops++;
        action->journal->lines.push_back(action->name + ":stop");
        OrbFiniteTimeActionState::Stop();
    }
    RecordingAction* action;
};

inline std::shared_ptr<OrbActionState> RecordingAction::StartAction(const Ref<GameObject>& target) {
    return MakeState<RecordingState>(SharedAs<RecordingAction>(), target);
}

// An instant action that counts the states made from it (the moment creation-time actions act) and the
// updates they get (the moment callbacks act).
class CountingInstant : public OrbActionInstant {
public:
    int created = 0;
    int updated = 0;
    class State : public OrbActionInstantState {
    public:
        State(std::shared_ptr<CountingInstant> a, const Ref<GameObject>& target)
            : OrbActionInstantState(a, target), owner(a.get()) {
            owner->created++;
        }
        void Update(float) override { owner->updated++; }
        CountingInstant* owner;
    };
    std::shared_ptr<OrbActionState> StartAction(const Ref<GameObject>& target) override {
        return MakeState<State>(SharedAs<CountingInstant>(), target);
    }
};

class ActionFixture : public test::EngineFixture {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    std::shared_ptr<RecordingAction> Rec(float duration, const std::string& name = "a") {
        return std::make_shared<RecordingAction>(duration, name, journal);
    }
    static Ref<OrbActionManager> Manager() { return OrbActionManager::Instance(); }
    static int Running(const Ref<GameObject>& target) {
        return Manager() ? Manager()->NumberOfRunningActionsInTarget(target) : 0;
    }
};

}  // namespace actions_test
