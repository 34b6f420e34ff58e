#pragma once
// Callback actions, the usual way to run code at a point in a sequence. Each running state calls back at
// most once, in its first update (one step after RunAction, or when a sequence reaches it); running the same
// action again calls back again. A callback made from a component and its member function does nothing once
// that component is gone.
//
//   OrbActionExtension::RunActions(coin, {std::make_shared<OrbMoveBy>(0.5f, Vector3(0, 2, 0)),
//                                         std::make_shared<OrbCallFunc>(engine::Delegate<void()>(this,
//                                         &Shop::Paid)), std::make_shared<OrbCallFuncN>([](Ref<GameObject> c)
//                                         { ... })});
//
// A callback that throws is not caught: the error leaves the manager's tick.
#include <any>
#include <string>

#include "engine/core/Delegate.h"
#include "orbkit/actions/OrbActionInstant.h"

namespace OrbKit::Actions {

class OrbCallFunc : public OrbActionInstant {
public:
    OrbCallFunc() = default;
    explicit OrbCallFunc(engine::Delegate<void()> callback) : CallFunction(std::move(callback)) {}

    engine::Delegate<void()> CallFunction;
    std::string ScriptFuncName;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbCallFuncState : public OrbActionInstantState {
public:
    OrbCallFuncState(std::shared_ptr<OrbCallFunc> action, const engine::Ref<engine::GameObject>& target)
        : OrbActionInstantState(action, target),
          CallFunction(action->CallFunction),
          ScriptFuncName(action->ScriptFuncName) {}

    engine::Delegate<void()> CallFunction;
    std::string ScriptFuncName;

    void Update(float /*time*/) override { Execute(); }
    // Calls back once: the state's copy is cleared before the call, so neither a second update nor a
    // callback that re-enters the state calls again.
    virtual void Execute();
};

class OrbCallFuncN : public OrbCallFunc {
public:
    using Callback = engine::Delegate<void(engine::Ref<engine::GameObject>)>;
    OrbCallFuncN() = default;
    explicit OrbCallFuncN(Callback callback) : CallFunctionN(std::move(callback)) {}

    Callback CallFunctionN;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbCallFuncNState : public OrbCallFuncState {
public:
    OrbCallFuncNState(std::shared_ptr<OrbCallFuncN> action, const engine::Ref<engine::GameObject>& target)
        : OrbCallFuncState(action, target), CallFunctionN(action->CallFunctionN) {}

    OrbCallFuncN::Callback CallFunctionN;

    void Execute() override;
};

class OrbCallFuncND : public OrbCallFuncN {
public:
    using CallbackND = engine::Delegate<void(engine::Ref<engine::GameObject>, std::any)>;
    OrbCallFuncND(CallbackND callback, std::any data)
        : CallFunctionND(std::move(callback)), Data(std::move(data)) {}

    CallbackND CallFunctionND;
    std::any Data;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbCallFuncNDState : public OrbCallFuncState {
public:
    OrbCallFuncNDState(std::shared_ptr<OrbCallFuncND> action, const engine::Ref<engine::GameObject>& target)
        : OrbCallFuncState(action, target), CallFunctionND(action->CallFunctionND), Data(action->Data) {}

    OrbCallFuncND::CallbackND CallFunctionND;
    std::any Data;

    void Execute() override;
};

class OrbCallFuncO : public OrbCallFunc {
public:
    using CallbackO = engine::Delegate<void(std::any)>;
    OrbCallFuncO() = default;
    OrbCallFuncO(CallbackO callback, std::any object)
        : CallFunctionO(std::move(callback)), Object(std::move(object)) {}

    CallbackO CallFunctionO;
    std::any Object;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
};

class OrbCallFuncOState : public OrbCallFuncState {
public:
    OrbCallFuncOState(std::shared_ptr<OrbCallFuncO> action, const engine::Ref<engine::GameObject>& target)
        : OrbCallFuncState(action, target), CallFunctionO(action->CallFunctionO), Object(action->Object) {}

    OrbCallFuncO::CallbackO CallFunctionO;
    std::any Object;

    void Execute() override;
};

}  // namespace OrbKit::Actions
