#pragma once
// Holds the mesh that the object's MeshRenderer draws. Data field "mesh": "Quad" or "Cube".
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

template <typename T>
class ComponentBinder;

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    static void Bind(ComponentBinder<MeshFilter>& b);
};

}  // namespace engine
