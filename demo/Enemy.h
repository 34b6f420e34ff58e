#pragma once
// An enemy with hit points. Damage lands after a delay; once hp drops below 0 every listener on the object
// hears "die" (so 10 hit points die at the eleventh point of damage), and the enemy destroys its object.
//
//   enemy->ReduceHp(1, 0.0f);    // from a bullet, a bomb, ...
#include "demo/BaseNotification.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class Enemy : public engine::Component, public BaseNotification {
public:
    int hp = 10;

    void ReduceHp(int reduceHp, float delay);
    void OnNotify(const std::string& str) override;
    static void Bind(engine::ComponentBinder<Enemy>& b);

private:
    engine::Routine DoReduceHp(int reduceHp, float delay);
};

}  // namespace VIZDemo
