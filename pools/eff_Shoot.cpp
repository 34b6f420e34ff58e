/*
 * Launches a projectile from one routine: wait, show the bullet, push the body, schedule the
 * object's destruction. Awake hides the bullet and sets the position before Start begins that
 * routine.
 */
#include "pools/eff_Shoot.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void eff_Shoot::Awake() {
    if (_Bullet) _Bullet->SetActive(false);
    transform()->SetPosition(_StartPos);
}

void eff_Shoot::Start() {
    StartRoutine(Shoot());
}

engine::Routine eff_Shoot::Shoot() {
    co_await engine::WaitForSeconds(_shootWaitTime);
    if (_Bullet) _Bullet->SetActive(true);
    if (auto body = GetComponent<engine::Rigidbody>())
        body->AddForce(transform()->forward() * _speed, engine::ForceMode::Impulse);
    // The delay is handed to Destroy, so the routine ends here; an object without a body goes on
    // the same schedule.
    engine::Object::Destroy(gameObject(), kLifeAfterShot);
}

void eff_Shoot::Bind(engine::ComponentBinder<eff_Shoot>& b) {
    b.Field("_speed", &eff_Shoot::_speed);
    b.Field("_shootWaitTime", &eff_Shoot::_shootWaitTime);
    b.Field("_Bullet", &eff_Shoot::_Bullet);
    b.Field("_StartPos", &eff_Shoot::_StartPos);
}
