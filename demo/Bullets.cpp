/*
 * Turns the first trigger contact with an enemy into damage, an impact copy and the bullet's own
 * destruction.
 */
#include "demo/Bullets.h"

#include "demo/Enemy.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace VIZDemo {

void Bullets::OnTriggerEnter(engine::Collider& other) {
    if (_spent) return;
    auto enemy = other.GetComponent<Enemy>();
    if (!enemy) return;
    // Set before the damage, so a further contact while the bullet still exists returns at the
    // top.
    _spent = true;
    enemy->ReduceHp(power, delay);
    SpawnCopy(impactTemplate, transform()->position());
    engine::Object::Destroy(gameObject());
}

void Bullets::Bind(engine::ComponentBinder<Bullets>& b) {
    b.Field("power", &Bullets::power);
    b.Field("delay", &Bullets::delay);
    b.Field("impactTemplate", &Bullets::impactTemplate);
}

}  // namespace VIZDemo
