#pragma once
// Plays its acts one after another: each child's routine runs on the manager and the sequence goes on
// when it has finished (after a child without a routine, on the next frame). The children are not filed
// with the manager. Duration: the sum of the children's durations at construction.
//
//   auto seq = std::make_shared<ActLib::ActSeqences>(std::vector<ActLib::ActPtr>{move, delay, call});
#include <vector>

#include "actlib/BaseAct.h"

namespace ActLib {

class ActSeqences : public BaseAct {
public:
    explicit ActSeqences(std::vector<ActPtr> actions);
    std::optional<engine::Routine> IAct() override;
    void SetGameObject(const engine::Ref<engine::GameObject>& target) override;
    void StopPlay() override;

private:
    engine::Routine Run(std::shared_ptr<BaseAct> keep);

    std::vector<ActPtr> _actions;
    std::vector<engine::RoutineHandle> _ieList;
};

}  // namespace ActLib
