#pragma once
// Triangles to draw with a mesh renderer: a unit quad and a unit cube are built in, and code can fill its
// own (vertices, triangle indices, optional per-vertex colours).
//
//   auto quad = Mesh::Quad();                      // 1 x 1 in the xy plane, centred
//   auto filter = obj->AddComponent<MeshFilter>();
//   filter->mesh = Mesh::Cube();
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;   // empty: white
    std::vector<int> triangles;  // three indices per triangle

    Bounds bounds() const;

    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Cube();
    // "Quad" or "Cube"; empty for another name.
    static std::shared_ptr<Mesh> Builtin(const std::string& name);
};

// Data-file fields of type std::shared_ptr<Mesh>: a built-in name ("Quad", "Cube"). Defined in Mesh.cpp.
class DataContext;
class CopyContext;
struct DataValue;
template <typename T>
struct FieldCodec;
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(std::shared_ptr<Mesh>& out, const DataValue& v, DataContext& ctx);
    static void Copy(std::shared_ptr<Mesh>& dst, const std::shared_ptr<Mesh>& src, CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
