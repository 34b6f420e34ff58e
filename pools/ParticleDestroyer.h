#pragma once
// Destroys a one-shot particle effect once every emitter in its tree has stopped, polling every
// checkInterval seconds of game time from its start.
//
//   {"type": "ParticleDestroyer", "fields": {"checkInterval": 0.5}}
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit {

class ParticleDestroyer : public engine::Component {
public:
    float checkInterval = 1;

    void Start() override;
    static void Bind(engine::ComponentBinder<ParticleDestroyer>& b);

private:
    engine::Routine RepeatCheck();
};

}  // namespace OrbKit
