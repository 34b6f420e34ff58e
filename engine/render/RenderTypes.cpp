/*
 * Teaches the resource system how to turn files into textures, sprites, atlases, materials and
 * fonts, and gives data files names for the render components and their enum values. A loader gets
 * the full file path to read and the resource path, which becomes the asset's name. When decoding
 * or parsing fails, the empty pointer is passed on to the caller. Registering the types registers
 * the loaders first, and the loaders can also be registered on their own.
 */
#include "engine/render/RenderTypes.h"

#include <fstream>
#include <sstream>

#include "engine/core/ComponentBinder.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/data/DataParser.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

void RegisterRenderLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<Texture2D>({".png"}, [](const std::string& full, const std::string& path) {
        auto t = Texture2D::LoadPng(full);
        if (t) t->name = path;
        return t;
    });
    // Takes .png like the Texture2D loader, but is registered under its own result type. The
    // return type is spelled out because the nullptr and shared_ptr returns would otherwise deduce
    // different types.
    Resources::RegisterLoader<
        Sprite>({".png"}, [](const std::string& full, const std::string& path) -> std::shared_ptr<Sprite> {
        auto t = Texture2D::LoadPng(full);
        if (!t) return nullptr;
        t->name = path;
        // Covers the whole image with the default centre pivot and 100 pixels per unit, so a 200 x
        // 50 PNG gives a sprite of 2 x 0.5 world units.
        auto s = Sprite::Create(t, {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())});
        s->name = path;
        return s;
    });
    Resources::RegisterLoader<SpriteAtlas>({".atlas"}, [](const std::string& full, const std::string& path) {
        return SpriteAtlas::LoadFile(full, path);
    });
    Resources::RegisterLoader<Material>(
        {".mat"}, [](const std::string& full, const std::string& path) -> std::shared_ptr<Material> {
            std::string error;
            // The resource path comes without its extension, so it is put back for messages.
            auto doc = DataParser::ParseFile(full, path + ".mat", error);
            if (!doc) {
                Log::Error(error);
                return nullptr;
            }
            auto m = Material::FromData(*doc, [&](const DataValue& at, const std::string& message) {
                Log::Error(path + ".mat:" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                           message);
            });
            if (m) m->name = path;
            return m;
        });
    Resources::RegisterLoader<Font>({".ttf", ".otf"}, [](const std::string& full, const std::string& path) {
        auto f = Font::LoadFile(full);
        if (f) f->name = path;
        return f;
    });
}

void RegisterRenderTypes() {
    RegisterRenderLoaders();
    // Data files refer to components by these strings, so changing one breaks the files that use
    // it.
    ComponentTypes::Register<Renderer>("Renderer");
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer");
    ComponentTypes::Register<MeshFilter>("MeshFilter");
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<TextMesh>("TextMesh");
    ComponentTypes::Register<Camera>("Camera");
    // Data files may name the values of these fields' enums ("alignment": "MiddleCenter").
    EnumNames::Register<TextAnchor>(
        "TextAnchor", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                       "LowerLeft", "LowerCenter", "LowerRight"});
    EnumNames::Register<SpriteDrawMode>("SpriteDrawMode", {"Simple", "Sliced"});
    EnumNames::Register<CameraClearFlags>("CameraClearFlags", {"Skybox", "SolidColor", "Depth", "Nothing"},
                                          1);
}

}  // namespace engine
