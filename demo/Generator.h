#pragma once
// Spawns a copy of a stored object under root at its own world position and rotation: on its first frame
// and then every interval seconds of game time.
//
//   {"type": "Generator", "fields": {"template": "prefabs/demo/Enemy", "root": {"ref": "enemies"},
//   "interval": 2}}
#include <memory>

#include "demo/StoredObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class Generator : public engine::Component {
public:
    std::shared_ptr<StoredObject> templateObject;  // "template" in data files
    engine::Ref<engine::Transform> root;
    float interval = 3;
    float curTime = 0;

    void Update() override;
    static void Bind(engine::ComponentBinder<Generator>& b);
};

}  // namespace VIZDemo
