#pragma once
// The two waiting acts: ActDelay waits its duration in game time, ActClear one frame; then they are done.
//
//   ActMgrExtension::PlayActs(box, {move, std::make_shared<ActDelay>(0.2f), scale});
#include "actlib/BaseAct.h"

namespace ActLib {

class ActDelay : public BaseAct {
public:
    explicit ActDelay(float delay) : BaseAct(delay) {}
    std::optional<engine::Routine> IAct() override;

private:
    engine::Routine Run(std::shared_ptr<BaseAct> keep);
};

class ActClear : public BaseAct {
public:
    ActClear() : BaseAct(0) {}
    std::optional<engine::Routine> IAct() override;

private:
    engine::Routine Run(std::shared_ptr<BaseAct> keep);
};

}  // namespace ActLib
