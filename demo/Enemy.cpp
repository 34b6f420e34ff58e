/*
 * Runs damage as a routine and death as a notification, which the enemy hears itself through
 * OnNotify.
 */
#include "demo/Enemy.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"

namespace VIZDemo {

void Enemy::ReduceHp(int reduceHp, float delay) {
    StartRoutine(DoReduceHp(reduceHp, delay));
}

engine::Routine Enemy::DoReduceHp(int reduceHp, float delay) {
    co_await engine::WaitForSeconds(delay);
    // Subtracted after the wait, so hits with different delays can overlap and each still counts.
    hp -= reduceHp;
    if (hp < 0) NotifyAll(*gameObject(), kDie);
}

void Enemy::OnNotify(const std::string& str) {
    if (str == kDie) engine::Object::Destroy(gameObject());
}

void Enemy::Bind(engine::ComponentBinder<Enemy>& b) {
    b.Field("hp", &Enemy::hp);
}

}  // namespace VIZDemo
