#pragma once
// Plays its acts all at once, each as its own routine on the manager, and is done once every child is
// done (tested once a frame). Its own duration is 0. Play it once: the count is set at construction.
//
//   auto both = std::make_shared<ActLib::ActJoint>(std::vector<ActLib::ActPtr>{
//       ActLib::ActRotateTo::create(1, {0, 0, 180}), ActLib::ActScaleTo::create(1, {2, 2, 2})});
#include <vector>

#include "actlib/BaseAct.h"

namespace ActLib {

class ActJoint : public BaseAct {
public:
    explicit ActJoint(std::vector<ActPtr> actions);
    std::optional<engine::Routine> IAct() override;
    void SetGameObject(const engine::Ref<engine::GameObject>& target) override;
    void StopPlay() override;

    int doneCount = 0;  // children not yet done

private:
    engine::Routine Run(std::shared_ptr<BaseAct> keep);

    std::vector<ActPtr> _actions;
    std::vector<engine::RoutineHandle> _set;
};

}  // namespace ActLib
