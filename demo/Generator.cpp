/*
 * Counts frame time down and copies the template under root whenever the countdown drops below
 * zero.
 */
#include "demo/Generator.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"

namespace VIZDemo {

void Generator::Update() {
    if (!templateObject || !templateObject->root) return;
    curTime -= engine::Time::deltaTime();
    if (curTime >= 0) return;
    // Restarts from the full interval, so time overshot isn't carried over: reaching -0.1 with
    // interval 3 still waits 3 more seconds.
    curTime = interval;
    engine::Ref<engine::GameObject> copy = engine::Instantiate(*templateObject->root, root.get());
    copy->transform()->SetPosition(transform()->position());
    copy->transform()->SetRotation(transform()->rotation());
}

void Generator::Bind(engine::ComponentBinder<Generator>& b) {
    b.Field("template", &Generator::templateObject);
    b.Field("root", &Generator::root);
    b.Field("interval", &Generator::interval);
}

}  // namespace VIZDemo
