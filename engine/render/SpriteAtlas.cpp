/*
 * Builds sprite atlases from their text description and looks sprites up by name. LoadFile reads
 * the text and passes it to Parse, which turns it into a document and gives that to a one-use
 * AtlasReader. For each sprite the reader checks the members, makes a texture by drawing a shape
 * or cutting out part of a PNG, and adds the sprite to the atlas. The first error stops the whole
 * read and travels up as a message with its position, which LoadFile logs.
 */
#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/data/DataParser.h"
#include "engine/data/Resources.h"
#include "engine/files/SafeFile.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ShapeRasterizer.h"

namespace engine {

namespace {

// A decoded PNG, four bytes per pixel, row after row from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Reads one document. The helpers report a problem through Note and return an empty or false
// result, which each caller passes straight up until Read copies message_ into the caller's error.
class AtlasReader {
public:
    AtlasReader(std::string origin, std::string baseDir, std::string assetsDir)
        : origin_(std::move(origin)), baseDir_(std::move(baseDir)), assetsDir_(std::move(assetsDir)) {}

    std::shared_ptr<SpriteAtlas> Read(const DataValue& doc, std::string& error) {
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->name = origin_;
        if (!doc.IsObject()) return Fail(doc, "an atlas file is an object with \"sprites\"", error);
        float ppu = 100;
        // This pass over the top-level members comes before any sprite is built, so
        // "pixelsPerUnit" applies to all sprites even when it is written after "sprites".
        for (const auto& [key, value] : doc.members) {
            if (key == "pixelsPerUnit") {
                if (!Number(value, ppu) || ppu <= 0) return Fail(value, "expected a positive number", error);
            } else if (key != "sprites") {
                return Fail(value, "unknown atlas member '" + key + "'", error);
            }
        }
        const DataValue* sprites = doc.Get("sprites");
        if (!sprites || !sprites->IsObject())
            return Fail(doc, "an atlas file needs \"sprites\": {...}", error);
        for (const auto& [name, def] : sprites->members) {
            auto sprite = SpriteFrom(name, def, ppu);
            if (!sprite) {
                error = message_;
                return nullptr;
            }
            // The name must be set before Add, which uses it as the lookup key.
            sprite->name = name;
            sprite->atlasName = origin_;
            atlas->Add(std::move(sprite));
        }
        return atlas;
    }

private:
    // Ends Read itself: records the message, copies it out and gives the empty atlas to return.
    std::shared_ptr<SpriteAtlas> Fail(const DataValue& at, const std::string& m, std::string& error) {
        Note(at, m);
        error = message_;
        return nullptr;
    }
    // Keeps the first message only, in the form "sprites/ui.atlas:12:5: text". The result is
    // always empty, so a function that makes a sprite can return it directly, while the others
    // drop it with a comma and return their own failure value.
    std::shared_ptr<Sprite> Note(const DataValue& at, const std::string& m) {
        if (message_.empty())
            message_ = origin_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + m;
        return nullptr;
    }

    // Leaves out unchanged when the value is not a number, so a default already stored there
    // survives.
    static bool Number(const DataValue& v, float& out) {
        if (!v.IsNumber()) return false;
        out = static_cast<float>(v.number);
        return true;
    }
    // Needs exactly n numbers. A wrong item in the middle leaves the earlier ones already written,
    // so callers must not use out after a false result.
    bool Floats(const DataValue& v, float* out, size_t n) {
        if (!v.IsArray() || v.items.size() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (!Number(v.items[i], out[i])) return false;
        return true;
    }
    // Accepts a colour string or three to four numbers. Alpha starts at 1, so [0.2, 0.5, 0.9] is
    // opaque.
    bool ColorOf(const DataValue& v, Color& out) {
        if (v.IsString()) return Color::TryParseHtml(v.text.c_str(), out);
        if (!v.IsArray() || v.items.size() < 3 || v.items.size() > 4) return false;
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.items.size(); ++i)
            if (!Number(v.items[i], c[i])) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    // Unknown members are refused first, so a misspelt key is an error and not silently ignored.
    // ppu comes in as the atlas default and is a copy, so a sprite's own value does not carry over
    // to the next sprite.
    std::shared_ptr<Sprite> SpriteFrom(const std::string& name, const DataValue& def, float ppu) {
        if (!def.IsObject()) return Note(def, "sprite '" + name + "' must be an object");
        static const char* known[] = {"shape",        "image",  "size",  "radius", "fill", "outline",
                                      "outlineWidth", "points", "pivot", "border", "rect", "pixelsPerUnit"};
        for (const auto& [key, value] : def.members) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) return Note(value, "unknown sprite member '" + key + "'");
        }
        Vector2 pivot{0.5f, 0.5f};
        if (const DataValue* p = def.Get("pivot")) {
            float f[2];
            if (!Floats(*p, f, 2)) return Note(*p, "expected [x, y]");
            pivot = {f[0], f[1]};
        }
        if (const DataValue* p = def.Get("pixelsPerUnit")) {
            if (!Number(*p, ppu) || ppu <= 0) return Note(*p, "expected a positive number");
        }
        Vector4 border;
        bool hasBorder = false;
        if (const DataValue* b = def.Get("border")) {
            float f[4];
            // A single number sets all four sides: 4 becomes [4, 4, 4, 4].
            if (Number(*b, f[0]))
                border = {f[0], f[0], f[0], f[0]};
            else if (Floats(*b, f, 4))
                border = {f[0], f[1], f[2], f[3]};
            else
                return Note(*b, "expected a number or [left, bottom, right, top]");
            hasBorder = true;
        }
        std::shared_ptr<Texture2D> tex;
        const DataValue* shapeName = def.Get("shape");
        const DataValue* image = def.Get("image");
        // The two tests are equal when both members are present or both are absent, so exactly one
        // of them has to be given.
        if ((shapeName != nullptr) == (image != nullptr))
            return Note(def, "sprite '" + name + "' needs either \"shape\" or \"image\"");
        if (shapeName) {
            Shape shape;
            if (!ShapeFrom(*shapeName, def, shape)) return nullptr;
            tex = RasterizeShape(shape);
            // The flag tells an explicit border of 0 from a missing one. Without a border, the
            // sides are made wide enough to hold the corners or the outline: a rounded rectangle
            // with radius 18 and outline 3 gets 21, a 160 x 40 capsule gets 20, and circles and
            // polygons get 0.
            if (!hasBorder) {
                float b = 0;
                if (shape.kind == ShapeKind::RoundedRect) b = shape.radius + shape.outlineWidth;
                if (shape.kind == ShapeKind::Capsule)
                    b = static_cast<float>(std::min(shape.width, shape.height)) * 0.5f;
                if (shape.kind == ShapeKind::Rect) b = shape.outlineWidth;
                border = {b, b, b, b};
            }
        } else {
            tex = ImageFrom(*image, def.Get("rect"));
            if (!tex) return nullptr;
        }
        // The texture already holds just this sprite's pixels, even when "rect" cut them from a
        // larger image, so the sprite covers all of it.
        return Sprite::Create(tex,
                              {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                              pivot, ppu, border);
    }

    // Fills s from the sprite's members. Defaults are stored before the optional members are read,
    // so the order of these steps matters.
    bool ShapeFrom(const DataValue& kind, const DataValue& def, Shape& s) {
        static const std::pair<const char*, ShapeKind> kinds[] = {{"rect", ShapeKind::Rect},
                                                                  {"roundedRect", ShapeKind::RoundedRect},
                                                                  {"circle", ShapeKind::Circle},
                                                                  {"capsule", ShapeKind::Capsule},
                                                                  {"polygon", ShapeKind::Polygon}};
        bool found = false;
        for (const auto& [n, k] : kinds)
            if (kind.IsString() && kind.text == n) s.kind = k, found = true;
        if (!found) return Note(kind, "unknown shape (rect, roundedRect, circle, capsule, polygon)"), false;
        const DataValue* size = def.Get("size");
        float wh[2];
        if (!size || !Floats(*size, wh, 2) || wh[0] < 1 || wh[1] < 1 || wh[0] > 4096 || wh[1] > 4096)
            return Note(size ? *size : def, "a shape needs \"size\": [width, height] (1..4096 pixels)"),
                   false;
        // Fractions are cut off, so a width of 64.7 gives 64 pixels.
        s.width = static_cast<int>(wh[0]);
        s.height = static_cast<int>(wh[1]);
        // The default radius is a quarter of the shorter side: 240 x 72 gives 18. It has to be set
        // before "radius" is read, which replaces it.
        s.radius = static_cast<float>(std::min(s.width, s.height)) * 0.25f;
        if (const DataValue* r = def.Get("radius"))
            if (!Number(*r, s.radius) || s.radius < 0) return Note(*r, "expected a radius in pixels"), false;
        if (const DataValue* f = def.Get("fill"))
            if (!ColorOf(*f, s.fill))
                return Note(*f, "expected a colour \"#RRGGBB(AA)\" or [r, g, b(, a)]"), false;
        if (const DataValue* o = def.Get("outline")) {
            if (!ColorOf(*o, s.outline))
                return Note(*o, "expected a colour \"#RRGGBB(AA)\" or [r, g, b(, a)]"), false;
            // Naming an outline colour is enough to get a 2 pixel outline; "outlineWidth" is read
            // afterwards so that it can override this.
            s.outlineWidth = 2;
        }
        if (const DataValue* w = def.Get("outlineWidth"))
            if (!Number(*w, s.outlineWidth) || s.outlineWidth < 0)
                return Note(*w, "expected a width in pixels"), false;
        if (s.kind == ShapeKind::Polygon) {
            const DataValue* pts = def.Get("points");
            if (!pts || !pts->IsArray() || pts->items.size() < 3)
                return Note(pts ? *pts : def, "a polygon needs \"points\": [[x, y], ...] (3 or more)"), false;
            for (const DataValue& p : pts->items) {
                float f[2];
                if (!Floats(p, f, 2)) return Note(p, "expected [x, y]"), false;
                s.points.push_back({f[0], f[1]});
            }
        } else if (const DataValue* pts = def.Get("points")) {
            // Points on another shape are an error, since they would have no effect there.
            return Note(*pts, "only a polygon has points"), false;
        }
        return true;
    }

    // Finds the image relative to the atlas folder, then copies the wanted rectangle into a new
    // texture, or the whole image when rect is null.
    std::shared_ptr<Texture2D> ImageFrom(const DataValue& file, const DataValue* rect) {
        if (!file.IsString() || file.text.empty()) return Note(file, "expected an image file name"), nullptr;
        std::filesystem::path p = std::filesystem::path(baseDir_) / file.text;
        std::error_code ec;
        // Both paths are resolved before they are compared, so ".." parts and links count by where
        // they lead. With the atlas in assets/sprites, "../icons/a.png" becomes "icons/a.png"
        // under the root and passes, while "../../a.png" becomes "../a.png" and is refused. A
        // leading slash is refused even if the path points into the assets folder.
        auto full = std::filesystem::weakly_canonical(p, ec);
        auto root = std::filesystem::weakly_canonical(assetsDir_, ec);
        auto rel = full.lexically_relative(root);
        if (file.text.front() == '/' || rel.empty() || *rel.begin() == "..")
            return Note(file, "image '" + file.text + "' lies outside the assets folder"), nullptr;
        Image* img = LoadImage(full.string(), file);
        if (!img) return nullptr;
        // Starts as the full image and is overwritten only when a rect is given.
        float r[4] = {0, 0, static_cast<float>(img->width), static_cast<float>(img->height)};
        if (rect && !Floats(*rect, r, 4)) return Note(*rect, "expected [x, y, width, height]"), nullptr;
        int x0 = static_cast<int>(r[0]), y0 = static_cast<int>(r[1]), w = static_cast<int>(r[2]),
            h = static_cast<int>(r[3]);
        if (x0 < 0 || y0 < 0 || w < 1 || h < 1 || x0 + w > img->width || y0 + h > img->height)
            return Note(rect ? *rect : file, "the rect leaves the image"), nullptr;
        std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Steps over whole rows of the source image, not of the cut-out. For a 64 pixel
                // wide image and a rect starting at 32, 16, the first pixel is at byte (16 * 64 +
                // 32) * 4 = 4224.
                const uint8_t* s = &img->rgba[(static_cast<size_t>(y0 + y) * static_cast<size_t>(img->width) +
                                               static_cast<size_t>(x0 + x)) *
                                              4];
                px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {s[0], s[1],
                                                                                                s[2], s[3]};
            }
        return std::make_shared<Texture2D>(w, h, std::move(px));
    }

    // Decodes each path once per atlas, so many sprites can be cut from one sheet cheaply. The
    // pointer belongs to images_ and stays valid as more images are added, because map entries do
    // not move. A failed read is not stored.
    Image* LoadImage(const std::string& path, const DataValue& at) {
        auto it = images_.find(path);
        if (it != images_.end()) return &it->second;
        Image img;
        std::string error;
        if (!ReadPng(path, img.rgba, img.width, img.height, error)) return Note(at, error), nullptr;
        return &images_.emplace(path, std::move(img)).first->second;
    }

    std::string origin_, baseDir_, assetsDir_, message_;
    std::map<std::string, Image> images_;
};

}  // namespace

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Compares objects, not names: a sprite of the same name from elsewhere does not match, nor does
// one that Add has since replaced.
bool SpriteAtlas::CanBindTo(const Sprite& sprite) const {
    for (const auto& s : order_)
        if (s.get() == &sprite) return true;
    return false;
}

// Ignores null. A repeated name replaces the earlier sprite and keeps its place in the order, so
// the map and the list hold the same sprites.
void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    auto [it, added] = byName_.emplace(sprite->name, sprite);
    if (!added) {
        // Must run before the map entry changes, because that entry still holds the old pointer to
        // search for.
        std::replace(order_.begin(), order_.end(), it->second, sprite);
        it->second = sprite;
        return;
    }
    order_.push_back(std::move(sprite));
}

// Fills error on failure, whether the text does not parse or the content is wrong. The reader and
// its decoded images last only for this call; the sprites keep their own copies of the pixels.
std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(const std::string& text, const std::string& origin,
                                                const std::string& baseDir, const std::string& assetsDir,
                                                std::string& error) {
    auto doc = DataParser::Parse(text, origin, error);
    if (!doc) return nullptr;
    return AtlasReader(origin, baseDir, assetsDir).Read(*doc, error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& fullPath,
                                                   const std::string& resourcePath) {
    std::string why;
    std::optional<std::string> text = SafeFile::ReadText(fullPath, DataParser::kMaxFileBytes, &why);
    if (!text) {
        Log::Error("SpriteAtlas: " + why);
        return nullptr;
    }
    std::string error;
    std::string assets = Resources::AssetsDir();
    // Image paths start at the atlas file's own folder. When no assets folder is set, that folder
    // also becomes the limit they may not leave.
    auto atlas =
        Parse(*text, resourcePath + ".atlas", std::filesystem::path(fullPath).parent_path().string(),
              assets.empty() ? std::filesystem::path(fullPath).parent_path().string() : assets, error);
    if (!atlas) {
        Log::Error(error);
        return nullptr;
    }
    // Parse named the atlas after its origin, which includes the extension; the resource path
    // replaces that.
    atlas->name = resourcePath;
    return atlas;
}

}  // namespace engine
