#pragma once
// A small RGBA image held in memory: made in code (a 4 x 4 texture of one colour), loaded from a PNG, or
// rasterised from a shape of a sprite atlas. Rows run from the top of the image to the bottom.
//
//   auto tex = std::make_shared<Texture2D>(4, 4, Color(1, 0, 0, 1));
//   tex->SetPixel(0, 0, Color::white());
//   tex->Apply();                                  // the renderer sees changes from here on
//   auto hero = Resources::Load<Texture2D>("sprites/hero");   // sprites/hero.png
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/LoadedAssets.h"
#include "engine/render/Serial.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    static Color32 From(Color c);
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    bool operator==(const Color32& o) const = default;
};

enum class FilterMode { Point, Bilinear };

class Texture2D : public Asset, public detail::LiveAsset<Texture2D, detail::LiveAssetKind::Texture> {
public:
    Texture2D(int width, int height, Color fill = Color::clear());
    Texture2D(int width, int height, std::vector<Color32> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels outside the image read as clear and are not written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);
    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& mutablePixels() { return pixels_; }
    // Publishes the pixel changes made since the last Apply to the renderer.
    void Apply() { ++version_; }
    uint32_t version() const { return version_; }
    // Unique to this texture (a copy has its own): with version(), what a GPU copy is keyed by.
    uint64_t serial() const { return serial_.value(); }

    FilterMode filterMode = FilterMode::Point;

    // The pixels as the renderer samples them: 0xAARRGGBB with colour premultiplied by alpha; rebuilt after
    // an Apply.
    const std::vector<uint32_t>& premultiplied() const;

    // Whole-image PNG I/O; empty (and one log line) on failure.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);
    bool SavePng(const std::string& path) const;

private:
    int width_, height_;
    std::vector<Color32> pixels_;
    uint32_t version_ = 1;
    Serial serial_;
    mutable std::vector<uint32_t> premultiplied_;
    mutable uint32_t premultipliedVersion_ = 0;
};

// Data-file fields of type std::shared_ptr<Texture2D>: "sprites/cursor" (a PNG) or "sprites/ui:arrow" (the
// image of a sprite of an atlas). Defined in Texture2D.cpp.
class DataContext;
class CopyContext;
struct DataValue;
template <typename T>
struct FieldCodec;
template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
    static void Read(std::shared_ptr<Texture2D>& out, const DataValue& v, DataContext& ctx);
    static void Copy(std::shared_ptr<Texture2D>& dst, const std::shared_ptr<Texture2D>& src, CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
