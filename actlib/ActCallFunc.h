#pragma once
// Calls a function and is done at once, without a routine: inside a sequence the next act starts on the
// next frame.
//
//   std::make_shared<ActLib::ActCallFunc>([] { engine::Log::Info("mid"); })
#include "actlib/BaseAct.h"
#include "engine/core/Delegate.h"

namespace ActLib {

class ActCallFunc : public BaseAct {
public:
    explicit ActCallFunc(engine::Delegate<void()> selector) : BaseAct(0), _selector(std::move(selector)) {}
    std::optional<engine::Routine> IAct() override;

private:
    engine::Delegate<void()> _selector;
};

}  // namespace ActLib
