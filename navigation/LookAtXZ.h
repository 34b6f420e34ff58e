#pragma once
// Turns its object towards a target about the vertical axis only: it faces (target x, own y, target z).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class LookAtXZ : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;

    void Update() override;
    static void Bind(engine::ComponentBinder<LookAtXZ>& b);
};
