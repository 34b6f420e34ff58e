#pragma once
// How a renderer colours what it draws: a shader name, named colour and number properties, and a main
// texture. The main colour is the property "_Color". A material has exactly the properties its shader
// starts it with plus those set on it: "Sprites/Default", "Standard", "Unlit/Color", "UI/Default" and
// "GUI/Text Shader" start with "_Color" white; other shaders (e.g. "Unlit/Texture") start with none.
//
//   auto m = std::make_shared<Material>("Standard");
//   m->SetColor(Color::red());                       // "_Color"
//   if (m->HasProperty("_Color")) ...
//   auto red = Resources::Load<Material>("materials/Red");   // materials/Red.mat
//
// .mat files and inline data-file values: {"shader": "Standard", "colors": {"_Color": "#ff0000"},
// "floats": {"_Glossiness": 0.5}, "texture": "sprites/ui:tile"}.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/LoadedAssets.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct DataValue;

class Material : public Asset, public detail::LiveAsset<Material, detail::LiveAssetKind::Material> {
public:
    explicit Material(std::string shader = "Standard");

    std::string shader;
    std::shared_ptr<Texture2D> mainTexture;

    bool HasProperty(std::string_view property) const;
    // A missing colour reads as clear (and a missing number as 0).
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    // Shared defaults of one engine run: what sprite renderers and mesh renderers use when given none.
    static std::shared_ptr<Material> SpritesDefault();
    static std::shared_ptr<Material> Default();

    // From a .mat document or an inline value; empty when malformed (after telling onError where and why).
    using ErrorSink = std::function<void(const DataValue& at, const std::string& message)>;
    static std::shared_ptr<Material> FromData(const DataValue& v, const ErrorSink& onError);

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

// Data-file fields of type std::shared_ptr<Material>: a resource path ("materials/Red") or an inline
// material object. Defined in Material.cpp.
class DataContext;
class CopyContext;
template <typename T>
struct FieldCodec;
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(std::shared_ptr<Material>& out, const DataValue& v, DataContext& ctx);
    // Inline materials are values: a copied renderer gets its own.
    static void Copy(std::shared_ptr<Material>& dst, const std::shared_ptr<Material>& src, CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
