#pragma once
// Moves movedObject to where the pointer hits this object (a ground plane with a 3D collider), keeping this
// object's height: ClickMoveTo on each press of the primary button, PressingMoveTo on every frame while it
// is held.
//
//   {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.1, 10]}},
//                                     {"type": "ClickMoveTo", "fields": {"movedObject": {"ref": "player"}}}]}
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class ClickMoveTo : public engine::Component {
public:
    engine::Ref<engine::GameObject> movedObject;
    engine::Vector3 newPosition;

    void Start() override;
    void Update() override;
    static void Bind(engine::ComponentBinder<ClickMoveTo>& b);

protected:
    // Casts the main camera's ray through the pointer; the first hit on this object moves movedObject.
    void MoveToPointer();
};

class PressingMoveTo : public ClickMoveTo {
public:
    bool isPressing = false;

    void Update() override;
    static void Bind(engine::ComponentBinder<PressingMoveTo>& b);
};

}  // namespace VIZDemo
