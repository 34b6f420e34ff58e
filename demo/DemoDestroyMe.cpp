/*
 * Adds up frame time and requests destruction; the IsDestroyRequested check keeps a later update
 * from asking twice. A bound timer of 4 with deathtimer 10 leaves 6 seconds.
 */
#include "demo/DemoDestroyMe.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace VIZDemo {

void DemoDestroyMe::Update() {
    timer += engine::Time::deltaTime();
    if (timer >= deathtimer && !gameObject()->IsDestroyRequested()) engine::Object::Destroy(gameObject());
}

void DemoDestroyMe::Bind(engine::ComponentBinder<DemoDestroyMe>& b) {
    b.Field("timer", &DemoDestroyMe::timer);
    b.Field("deathtimer", &DemoDestroyMe::deathtimer);
}

}  // namespace VIZDemo
