#pragma once
// A bomb: explodeStartDelay seconds after it starts it damages every enemy inside its trigger (power,
// after damageDelay), leaves a copy of explosionTemplate where it was and destroys itself. Enemies that
// died or left meanwhile are not in the set any more.
//
//   {"type": "Bomb", "fields": {"power": 20, "explodeStartDelay": 2, "explosionTemplate":
//   "prefabs/demo/Boom"}}
#include <memory>
#include <vector>

#include "demo/StoredObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsCallbacks.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class Enemy;

class Bomb : public engine::Component, public engine::PhysicsCallbacks {
public:
    int power = 1;
    float damageDelay = 0;
    float explodeStartDelay = 1;
    std::shared_ptr<StoredObject> explosionTemplate;
    std::vector<engine::Ref<Enemy>> enemySet;  // a set: each enemy once, in the order they came in

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Bind(engine::ComponentBinder<Bomb>& b);

private:
    engine::Routine Explode();
};

}  // namespace VIZDemo
