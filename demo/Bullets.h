#pragma once
// A bullet: when its trigger collider meets an enemy it damages it (power, after delay), leaves a copy of
// impactTemplate where it was and destroys itself. It damages one enemy only, the first it meets, even when
// it meets two in one physics step. Other colliders are ignored.
//
//   {"type": "Bullets", "fields": {"power": 2, "impactTemplate": "prefabs/demo/Spark"}}
#include <memory>

#include "demo/BaseNotification.h"
#include "demo/StoredObject.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsCallbacks.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class Bullets : public engine::Component, public BaseNotification, public engine::PhysicsCallbacks {
public:
    int power = 1;
    float delay = 0;
    std::shared_ptr<StoredObject> impactTemplate;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnNotify(const std::string&) override {}
    static void Bind(engine::ComponentBinder<Bullets>& b);

private:
    bool _spent = false;
};

}  // namespace VIZDemo
