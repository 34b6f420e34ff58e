#pragma once
// Keeps its object (a camera) at the distance and direction it starts at from a target: by default the
// first VIZDemo::MoveTarget in the loaded scenes (looked for when it is made, and again when it starts, for
// a target built after it). It follows after every Update of the frame.
//
//   {"type": "CameraTrack"}                          // follows the first MoveTarget
//   {"type": "CameraTrack", "fields": {"target": {"ref": "car"}}}
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class CameraTrack : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vector3 offset;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<CameraTrack>& b);

private:
    void FindTarget();
};
