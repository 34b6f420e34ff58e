#pragma once
// A timed projectile effect: when made it hides its bullet and moves to _StartPos; _shootWaitTime seconds
// after it starts it shows the bullet, kicks its own 3D body forward with _speed (when it has one) and is
// destroyed 3 seconds later.
//
//   {"type": "eff_Shoot", "fields": {"_speed": 300, "_shootWaitTime": 0.2, "_Bullet": {"ref": "ball"},
//                                    "_StartPos": [0, 1, 0]}}
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class eff_Shoot : public engine::Component {
public:
    float _speed = 500;
    float _shootWaitTime = 0;
    engine::Ref<engine::GameObject> _Bullet;
    engine::Vector3 _StartPos;

    void Awake() override;
    void Start() override;
    static void Bind(engine::ComponentBinder<eff_Shoot>& b);

    static constexpr float kLifeAfterShot = 3;

private:
    engine::Routine Shoot();
};
