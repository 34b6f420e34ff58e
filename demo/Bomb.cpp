/*
 * Tracks the enemies inside the trigger while a routine started in Start waits for the blast.
 * Enter and exit events keep enemySet current, and Explode reads it once the delay is over.
 */
#include "demo/Bomb.h"

#include <algorithm>

#include "demo/Enemy.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace VIZDemo {

void Bomb::Start() {
    StartRoutine(Explode());
}

void Bomb::OnTriggerEnter(engine::Collider& other) {
    auto enemy = other.GetComponent<Enemy>();
    // An enemy with several colliders can enter more than once; the search keeps it from being
    // damaged twice.
    if (enemy && std::find(enemySet.begin(), enemySet.end(), enemy) == enemySet.end())
        enemySet.push_back(enemy);
}

void Bomb::OnTriggerExit(engine::Collider& other) {
    auto enemy = other.GetComponent<Enemy>();
    if (enemy) enemySet.erase(std::remove(enemySet.begin(), enemySet.end(), enemy), enemySet.end());
}

engine::Routine Bomb::Explode() {
    co_await engine::WaitForSeconds(explodeStartDelay);
    // An enemy that died before the blast is skipped; the others still take it.
    const std::vector<engine::Ref<Enemy>> inside = enemySet;
    // Iterates over the copy, so a change to enemySet during ReduceHp cannot invalidate the loop.
    for (const auto& enemy : inside)
        if (enemy && !enemy->IsDestroyRequested()) enemy->ReduceHp(power, damageDelay);
    SpawnCopy(explosionTemplate, transform()->position());
    engine::Object::Destroy(gameObject());
}

void Bomb::Bind(engine::ComponentBinder<Bomb>& b) {
    b.Field("power", &Bomb::power);
    b.Field("damageDelay", &Bomb::damageDelay);
    b.Field("explodeStartDelay", &Bomb::explodeStartDelay);
    b.Field("explosionTemplate", &Bomb::explosionTemplate);
}

}  // namespace VIZDemo
