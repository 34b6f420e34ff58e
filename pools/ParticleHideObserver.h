#pragma once
// Shows a reusable particle effect and hides it again once every emitter in its tree has stopped, then
// reports the end. The emitters are polled every checkInterval seconds of game time.
//
//   auto observer = effect->GetComponent<ParticleHideObserver>();
//   observer->endDelegate.Add([](Ref<GameObject> fx) { ObjectPool::PoolObject(fx, 0); });
//   observer->ShowEffect();
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class ParticleHideObserver : public engine::Component {
public:
    float checkInterval = 1;
    engine::Event<void(engine::Ref<engine::GameObject>)> endDelegate;

    // Restarts every emitter of the object and its active descendants, shows the object and starts the
    // checks (the first after checkInterval). Showing again while shown starts the checks over.
    void ShowEffect();
    // Hides the object and reports the end once no emitter in the tree is running.
    void Check();

    static void Bind(engine::ComponentBinder<ParticleHideObserver>& b);

private:
    engine::Routine RepeatCheck();
    engine::RoutineHandle _checks;
};
