/*
 * Computes a mesh renderer's world box from the vertices of the MeshFilter on the same object, and
 * binds the data fields of both components.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
    auto filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return Renderer::bounds();
    const Transform* t = transform();
    const auto& verts = filter->mesh->vertices;
    Bounds world(t->TransformPoint(verts[0]), Vector3::zero());
    // Transforming each vertex, not the corners of the local box, keeps the result tight when the
    // object is rotated. The cost grows with the vertex count.
    for (const Vector3& v : verts) world.Encapsulate(t->TransformPoint(v));
    return world;
}

void MeshRenderer::Bind(ComponentBinder<MeshRenderer>& b) {
    b.Base<Renderer>();
}

void MeshFilter::Bind(ComponentBinder<MeshFilter>& b) {
    b.Field("mesh", &MeshFilter::mesh);
}

}  // namespace engine
