#pragma once
// A show/hide controller that switches a list of objects on (after showDelay seconds) or off (after
// hideDelay seconds of game time). Still abstract: a subclass supplies Init.
//
//   class PauseMenuSwitch : public NotifyManagerNS::NotifyEnableController {
//       void Init() override { activeEventName = "pause"; inactiveEventName = "resume"; }
//   };
//   // scene data: "activeObjects": [{"ref": "menu"}], "showDelay": 0.2, "hideDelay": 0
//
// A later notification does not cancel a switch already waiting: a show and a hide posted close together
// both happen, in the order their delays run out.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "notify/NotifyActiveController.h"

namespace NotifyManagerNS {

class NotifyEnableController : public NotifyActiveController {
public:
    std::vector<engine::Ref<engine::GameObject>> activeObjects;
    float hideDelay = 0;
    float showDelay = 0;

    void Show() override;
    void Hide() override;
    // Sets IsOn and the active flag of every object in activeObjects (objects already gone are skipped).
    void SetObjectsActive(bool isOn);

    static void Bind(engine::ComponentBinder<NotifyEnableController>& b);

private:
    engine::Routine SetObjectsActiveAfter(float delay, bool isOn);
};

}  // namespace NotifyManagerNS
