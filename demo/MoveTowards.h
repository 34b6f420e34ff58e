#pragma once
// Walks its object to the MoveTarget whose TagetIndex is targetIndex (found when it is made, or when it
// starts for a target built after it), facing it,
// until it hears "die". The step is speed x frame time x speed: the speed counts twice, so 0.1 walks at
// 0.01 units a second and 3 at 9.
#include "demo/BaseNotification.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "navigation/MoveTarget.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class MoveTowards : public engine::Component, public BaseNotification {
public:
    int targetIndex = 0;
    engine::Ref<MoveTarget> _tar;
    float speed = 0.1f;
    bool move = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnNotify(const std::string& str) override;
    static void Bind(engine::ComponentBinder<MoveTowards>& b);

private:
    void FindTarget();
};

}  // namespace VIZDemo
