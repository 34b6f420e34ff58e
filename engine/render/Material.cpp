/*
 * Stores a material's named colours and numbers in two sorted maps and builds materials from
 * parsed data. The constructor seeds "_Color" for some shaders, and FromData fills in the rest
 * through the same SetColor and SetFloat that code uses. A data-file field reaches FromData when
 * it holds an inline object, while a string goes to the context's asset loading. Two shared
 * default materials sit in one static record, made on first request and dropped by an engine reset
 * hook.
 */
#include "engine/render/Material.h"

#include "engine/core/ComponentType.h"
#include "engine/core/DataValue.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

// The match is exact and case-sensitive. With a shader not listed here, HasProperty("_Color")
// stays false until that colour is set.
bool ShaderHasMainColor(std::string_view shader) {
    return shader == "Sprites/Default" || shader == "Standard" || shader == "Unlit/Color" ||
           shader == "UI/Default" || shader == "GUI/Text Shader";
}

struct Defaults {
    std::shared_ptr<Material> sprites, standard;
    bool hooked = false;
};

// The reset hook empties both pointers but leaves hooked true, so the next request after a reset
// builds a fresh material without adding a second hook.
Defaults& D() {
    static Defaults d;
    if (!d.hooked) {
        d.hooked = true;
        Engine::AddResetHook([] { D().sprites.reset(), D().standard.reset(); });
    }
    return d;
}

}  // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {
    // Happens only at construction: assigning the public shader field later neither adds nor
    // removes properties.
    if (ShaderHasMainColor(shader)) colors_["_Color"] = Color::white();
}

// "_MainTex" is answered from mainTexture as well as from the maps, so it comes and goes with the
// texture.
bool Material::HasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end() || floats_.find(property) != floats_.end() ||
           (property == "_MainTex" && mainTexture != nullptr);
}

Color Material::GetColor(std::string_view property) const {
    // Uses find rather than operator[], because a read must not create the property and so turn
    // HasProperty true.
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetColor(std::string_view property, Color c) {
    auto it = colors_.find(property);
    if (it == colors_.end())
        colors_.emplace(std::string(property), c);
    else
        it->second = c;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float v) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), v);
    else
        it->second = v;
}

// Callers share one object, so a colour set through it shows for everyone who holds it.
std::shared_ptr<Material> Material::SpritesDefault() {
    auto& d = D();
    if (!d.sprites) {
        d.sprites = std::make_shared<Material>("Sprites/Default");
        d.sprites->name = "Sprites-Default";
    }
    return d.sprites;
}

std::shared_ptr<Material> Material::Default() {
    auto& d = D();
    if (!d.standard) {
        d.standard = std::make_shared<Material>("Standard");
        d.standard->name = "Default-Material";
    }
    return d.standard;
}

std::shared_ptr<Material> Material::FromData(const DataValue& v, const ErrorSink& onError) {
    auto fail = [&](const DataValue& at, const std::string& m) {
        onError(at, m);
        return std::shared_ptr<Material>();
    };
    if (!v.IsObject())
        return fail(v, "a material is an object {\"shader\", \"colors\", \"floats\", \"texture\"}");
    std::string shader = "Standard";
    if (const DataValue* s = v.Get("shader")) {
        if (!s->IsString()) return fail(*s, "expected a shader name");
        shader = s->text;
    }
    // The shader is read ahead of the loop so that the starting "_Color" is in place before
    // "colors" replaces it, wherever "shader" stands in the object: "Standard" with "_Color"
    // "#ff0000" starts white and ends red.
    auto m = std::make_shared<Material>(shader);
    for (const auto& [key, value] : v.members) {
        if (key == "shader") continue;
        if (key == "colors") {
            if (!value.IsObject()) return fail(value, "expected {\"_Color\": colour, ...}");
            for (const auto& [prop, c] : value.members) {
                Color col;
                bool ok = c.IsString() ? Color::TryParseHtml(c.text.c_str(), col) : false;
                if (c.IsArray() && (c.items.size() == 3 || c.items.size() == 4)) {
                    // Alpha defaults to 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1). The numbers are
                    // taken as given, without scaling or clamping.
                    float f[4] = {0, 0, 0, 1};
                    ok = true;
                    for (size_t i = 0; i < c.items.size(); ++i) {
                        if (!c.items[i].IsNumber())
                            ok = false;
                        else
                            f[i] = static_cast<float>(c.items[i].number);
                    }
                    col = {f[0], f[1], f[2], f[3]};
                }
                if (!ok) return fail(c, "expected a colour \"#RRGGBB(AA)\" or [r, g, b(, a)]");
                m->SetColor(prop, col);
            }
        } else if (key == "floats") {
            if (!value.IsObject()) return fail(value, "expected {\"_Name\": number, ...}");
            for (const auto& [prop, f] : value.members) {
                if (!f.IsNumber()) return fail(f, "expected a number");
                m->SetFloat(prop, static_cast<float>(f.number));
            }
        } else if (key == "texture") {
            if (!value.IsString()) return fail(value, "expected a texture path");
            // A path with a colon, such as "sprites/ui:tile", is loaded as a sprite. Only its
            // texture is kept, not the area the sprite covers.
            if (value.text.find(':') != std::string::npos) {
                auto sprite = Sprite::Load(value.text);
                if (sprite) m->mainTexture = sprite->texture();
            } else {
                m->mainTexture = Resources::Load<Texture2D>(value.text);
            }
            if (!m->mainTexture) return fail(value, "cannot load texture '" + value.text + "'");
        } else {
            return fail(value, "unknown material member '" + key + "'");
        }
    }
    return m;
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const DataValue& v,
                                                 DataContext& ctx) {
    if (v.IsNull()) {
        out.reset();
        return;
    }
    if (v.IsString()) {
        out = std::static_pointer_cast<Material>(ctx.LoadAsset(typeid(Material), v, v.text));
        return;
    }
    // A malformed object leaves the field empty, since FromData's result is assigned either way.
    out = Material::FromData(v, [&ctx](const DataValue& at, const std::string& m) { ctx.Error(at, m); });
}

}  // namespace engine
