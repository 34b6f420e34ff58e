/*
 * Builds the two built-in meshes, measures a mesh's box in its own space, and turns a data-file
 * name into a mesh. The field reader goes through Builtin, which makes a new mesh on each call, so
 * editing one result leaves the others unchanged.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/DataValue.h"

namespace engine {

Bounds Mesh::bounds() const {
    if (vertices.empty()) return Bounds();
    // Starting from a real vertex keeps the origin out of the box: vertices at x = 2 and x = 5
    // give 2..5, not 0..5.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
    return Bounds::MinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    m->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Both triangles wind the same way, with the cross product of their edges pointing to -z, like
    // the cube's -z face.
    m->triangles = {0, 3, 1, 3, 0, 2};
    return m;
}

std::shared_ptr<Mesh> Mesh::Cube() {
    auto m = std::make_shared<Mesh>();
    m->name = "Cube";
    // Six faces of four corners each, so that every face can be shaded on its own.
    const Vector3 n[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (const Vector3& normal : n) {
        // u must not be parallel to the normal, or the cross product below would be zero and the
        // face would collapse to a line. The top and bottom faces therefore use x instead of y.
        Vector3 u = std::fabs(normal.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = Vector3::Cross(normal, u);
        Vector3 c = normal * 0.5f;
        int base = static_cast<int>(m->vertices.size());
        m->vertices.push_back(c - u * 0.5f - v * 0.5f);
        m->vertices.push_back(c + u * 0.5f - v * 0.5f);
        m->vertices.push_back(c - u * 0.5f + v * 0.5f);
        m->vertices.push_back(c + u * 0.5f + v * 0.5f);
        m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        // Indices are offset by the vertices already present: the third face has base 8 and adds
        // 8, 9, 11, 8, 11, 10. Since v is normal x u, this order winds each face outwards.
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 3, base, base + 3, base + 2});
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Builtin(const std::string& name) {
    if (name == "Quad") return Quad();
    if (name == "Cube") return Cube();
    return nullptr;
}

void FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& out, const DataValue& v,
                                             DataContext& ctx) {
    if (v.IsNull()) {
        out.reset();
        return;
    }
    // A value that is not a string and an unknown name both end as an empty mesh with one error;
    // null above clears the field silently.
    out = v.IsString() ? Mesh::Builtin(v.text) : nullptr;
    if (!out) ctx.Error(v, "expected a built-in mesh name (\"Quad\", \"Cube\")");
}

}  // namespace engine
