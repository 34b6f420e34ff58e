/*
 * Runs an owner's enter operations and keeps state changes from overlapping them. Register fills
 * the operation table, Initialize checks that table against the owner and enters the first state,
 * and ChangeState either enters at once or parks the request in pending_ while an operation runs.
 * Enter works through parked requests in a loop; when a routine suspends instead, Watch awaits it
 * and EnterRoutineEnded takes up the parked request.
 */
#include "engine/fsm/StateMachine.h"

namespace engine::detail {

namespace {
constexpr std::string_view kEnterSuffix = "_Enter";

// Clears a flag however the enter operation leaves (it may throw).
struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};
}  // namespace

void StateMachineCore::Register(long long state, std::string_view enterName, EnterOperation op) {
    // The <= also refuses a bare "_Enter", which would leave an empty state name.
    if (enterName.size() <= kEnterSuffix.size() ||
        enterName.substr(enterName.size() - kEnterSuffix.size()) != kEnterSuffix)
        throw StateMachineError("an enter operation is named <State>_Enter, not '" + std::string(enterName) +
                                "'");
    op.stateName = std::string(enterName.substr(0, enterName.size() - kEnterSuffix.size()));
    // The message uses enterName because op has been moved from by then.
    if (!operations_.emplace(state, std::move(op)).second)
        throw StateMachineError("state registered twice: " + std::string(enterName));
}

void StateMachineCore::Initialize(Component* owner, long long state) {
    if (!owner) throw StateMachineError("a state machine needs its owner");
    // Checked before any member changes, so a mismatch throws with the machine still in its
    // previous state.
    for (const auto& [s, op] : operations_)
        if (!op.ownerFits(owner))
            throw StateMachineError(op.stateName + "_Enter belongs to " + op.ownerType +
                                    ", which the owner is not");
    if (enterRoutine_.IsRunning()) {
        // Stop the watcher first, so that the stopped enter routine hands nothing on.
        if (Component* old = owner_.get()) {
            old->StopRoutine(watcher_);
            old->StopRoutine(enterRoutine_);
        }
    }
    enterRoutine_ = {};
    watcher_ = {};
    pending_.reset();
    owner_ = owner;
    Enter(state);
}

long long StateMachineCore::current() const {
    if (!current_) throw StateMachineError("the state machine has not been initialised");
    return *current_;
}

std::string_view StateMachineCore::StateName(long long state) const {
    auto it = operations_.find(state);
    return it == operations_.end() ? std::string_view() : std::string_view(it->second.stateName);
}

void StateMachineCore::ChangeState(long long state) {
    if (!current_) throw StateMachineError("ChangeState before Initialize");
    if (state == *current_) return;
    if (isEntering()) {
        pending_ = state;
        return;
    }
    pending_.reset();  // one left behind by an enter routine that was stopped from outside
    Enter(state);
}

// A loop rather than recursion: a ChangeState made inside an operation sees entering_ set and just
// fills pending_, and the next pass enters that state without deepening the stack.
void StateMachineCore::Enter(long long state) {
    for (;;) {
        current_ = state;
        pending_.reset();
        auto it = operations_.find(state);
        Component* owner = owner_.get();
        if (it != operations_.end() && owner) {
            const EnterOperation& op = it->second;
            if (op.routine) {
                RoutineHandle handle;
                {
                    FlagScope scope(entering_);
                    handle = owner->StartRoutine(op.routine(*owner));  // runs up to its first wait
                }
                // A routine that finished without waiting is not running here and falls through to
                // the pending check, like a plain operation.
                if (handle.IsRunning()) {
                    enterRoutine_ = handle;
                    // Started after the enter routine, the watcher is resumed after it in the same pass.
                    watcher_ = owner->StartRoutine(Watch(handle, weak_from_this()));
                    return;
                }
            } else {
                FlagScope scope(entering_);
                op.plain(*owner);
            }
        }
        if (!pending_ || *pending_ == *current_) {
            pending_.reset();
            return;
        }
        state = *pending_;
    }
}

// Static, with parameters by value, so the coroutine frame owns its copies. The weak pointer lets
// the machine be destroyed while the watcher still waits.
Routine StateMachineCore::Watch(RoutineHandle enter, std::weak_ptr<StateMachineCore> machine) {
    co_await enter;
    if (auto m = machine.lock()) m->EnterRoutineEnded(enter);
}

void StateMachineCore::EnterRoutineEnded(const RoutineHandle& enter) {
    // A watcher of a routine that Initialize has since replaced must not release the new one's
    // held-back change.
    if (!(enterRoutine_ == enter)) return;
    enterRoutine_ = {};
    watcher_ = {};
    if (!pending_ || *pending_ == *current_) {
        pending_.reset();
        return;
    }
    // Passed by value, so the reset of pending_ inside Enter does not disturb it.
    Enter(*pending_);
}

}  // namespace engine::detail
