#pragma once
// A state machine over an enumeration. Entering a state calls the owner component's `<State>_Enter`
// operation, registered by name beside the owner's other code; an enter operation that is a routine runs as
// a routine of the owner, and the machine holds changes back until it has finished.
//
//   enum class DoorState { Closed, Opening, Open };
//   class Door : public Component {
//   public:
//       void Awake() override {
//           _fsm.On(DoorState::Closed, "Closed_Enter", &Door::Closed_Enter)
//               .On(DoorState::Opening, "Opening_Enter", &Door::Opening_Enter);
//           _fsm.Initialize(this, DoorState::Closed);        // enters Closed at once
//       }
//       void Knock() { _fsm.ChangeState(DoorState::Opening); }
//   private:
//       void Closed_Enter() { ... }
//       Routine Opening_Enter() {
//           co_await WaitForSeconds(1);
//           _fsm.ChangeState(DoorState::Open);             // takes effect as soon as this routine ends
//       }
//       StateMachine<DoorState> _fsm;
//   };
//
// Rules:
// - Initialize enters the given state at once (also when it is the current one; a running enter routine is
//   stopped and a held-back change dropped).
// - A change to the state that is already current is ignored (and leaves a held-back change alone).
// - A change requested while an enter operation runs (a plain one, or a routine until it has ended) takes
//   effect right after it has ended, in the same frame; a newer request replaces the held-back one.
// - A state with no registered operation is simply entered. state() reads the state being entered while
//   its operation runs.
// - If the owner's routines are stopped (deactivation, destruction, StopAllRoutines) the enter routine ends
//   without its held-back change; the next ChangeState applies normally. An enter routine that ends at the
//   end of a frame (its last wait was WaitForEndOfFrame) releases its held-back change in the next frame.
// Errors (StateMachineError): a name that is not "<State>_Enter", a state registered twice, an owner of
// another class than the registered operations', ChangeState before Initialize.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class StateMachineError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

// The machine without its enumeration type: states are the enumeration's integer values.
class StateMachineCore : public std::enable_shared_from_this<StateMachineCore> {
public:
    struct EnterOperation {
        std::string stateName;  // "Ready" for "Ready_Enter"
        std::function<void(Component&)> plain;
        std::function<Routine(Component&)> routine;
        bool (*ownerFits)(Component*) = nullptr;
        const char* ownerType = "";
    };

    void Register(long long state, std::string_view enterName, EnterOperation op);
    void Initialize(Component* owner, long long state);
    void ChangeState(long long state);

    bool initialized() const { return current_.has_value(); }
    long long current() const;
    bool isEntering() const { return entering_ || enterRoutine_.IsRunning(); }
    const std::optional<long long>& pending() const { return pending_; }
    std::string_view StateName(long long state) const;
    const RoutineHandle& enterRoutine() const { return enterRoutine_; }

private:
    static Routine Watch(RoutineHandle enter, std::weak_ptr<StateMachineCore> machine);
    void Enter(long long state);
    void EnterRoutineEnded(const RoutineHandle& enter);

    std::unordered_map<long long, EnterOperation> operations_;
    Ref<Component> owner_;
    std::optional<long long> current_;
    std::optional<long long> pending_;
    bool entering_ = false;
    RoutineHandle enterRoutine_;
    RoutineHandle watcher_;
};

}  // namespace detail

template <typename S>
requires std::is_enum_v<S>
class StateMachine {
public:
    StateMachine() : core_(std::make_shared<detail::StateMachineCore>()) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    template <typename Owner>
    StateMachine& On(S state, std::string_view enterName, void (Owner::*enter)()) {
        auto op = Operation<Owner>();
        op.plain = [enter](Component& c) { (static_cast<Owner&>(c).*enter)(); };
        core_->Register(Key(state), enterName, std::move(op));
        return *this;
    }
    template <typename Owner>
    StateMachine& On(S state, std::string_view enterName, Routine (Owner::*enter)()) {
        auto op = Operation<Owner>();
        op.routine = [enter](Component& c) { return (static_cast<Owner&>(c).*enter)(); };
        core_->Register(Key(state), enterName, std::move(op));
        return *this;
    }

    template <typename Owner>
    void Initialize(Owner* owner, S initial) {
        static_assert(std::is_base_of_v<Component, Owner>, "the owner of a state machine is a component");
        core_->Initialize(owner, Key(initial));
    }
    void ChangeState(S next) { core_->ChangeState(Key(next)); }

    bool isInitialized() const { return core_->initialized(); }
    // The current state (throws StateMachineError before Initialize).
    S state() const { return static_cast<S>(core_->current()); }
    // Whether an enter operation is running (changes are held back meanwhile).
    bool isEntering() const { return core_->isEntering(); }
    std::optional<S> pendingState() const {
        const auto& p = core_->pending();
        return p ? std::optional<S>(static_cast<S>(*p)) : std::nullopt;
    }
    // "Ready" for a state registered as "Ready_Enter"; "" for a state with no operation.
    std::string_view stateName(S state) const { return core_->StateName(Key(state)); }
    const RoutineHandle& enterRoutine() const { return core_->enterRoutine(); }

private:
    static long long Key(S s) { return static_cast<long long>(static_cast<std::underlying_type_t<S>>(s)); }
    template <typename Owner>
    static detail::StateMachineCore::EnterOperation Operation() {
        static_assert(std::is_base_of_v<Component, Owner>, "enter operations belong to a component");
        detail::StateMachineCore::EnterOperation op;
        op.ownerFits = [](Component* c) { return dynamic_cast<Owner*>(c) != nullptr; };
        op.ownerType = typeid(Owner).name();
        return op;
    }

    std::shared_ptr<detail::StateMachineCore> core_;
};

}  // namespace engine
