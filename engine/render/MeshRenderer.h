#pragma once
// Draws the mesh of its object's MeshFilter with its material's main colour ("_Color") and main texture.
// The software front-end draws it flat-shaded (faces facing away from the light a little darker).
//
//   obj->AddComponent<MeshFilter>()->mesh = Mesh::Cube();
//   auto mr = obj->AddComponent<MeshRenderer>();
//   mr->material()->SetColor(Color::green());
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    static void Bind(ComponentBinder<MeshRenderer>& b);
};

}  // namespace engine
