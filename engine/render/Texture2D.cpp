/*
 * Keeps an image as rows of 8-bit RGBA pixels and derives from them the premultiplied copy that
 * the renderer samples. Edits change only the plain pixels; the derived copy follows once Apply()
 * has raised the version. PNG files and data-file fields lead to the same class.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 127.5, then 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32::From(fill)) {}

Texture2D::Texture2D(int width, int height, std::vector<Color32> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(pixels)) {
    // A list of the wrong length is cut, or padded with clear pixels, so the index arithmetic in
    // GetPixel and SetPixel stays in range.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)].ToColor();
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = Color32::From(c);
}

void Texture2D::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), Color32::From(c));
}

const std::vector<uint32_t>& Texture2D::premultiplied() const {
    // The versions start at 1 and 0, so the first call builds the copy. The size test also catches
    // a pixel list resized through mutablePixels() without an Apply.
    if (premultipliedVersion_ == version_ && premultiplied_.size() == pixels_.size()) return premultiplied_;
    premultiplied_.resize(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Color32 p = pixels_[i];
        uint32_t a = p.a;
        // Adding 127 rounds the division: 200 at alpha 128 gives 25727 / 255 = 100, while alpha
        // 255 leaves a channel unchanged.
        uint32_t r = (p.r * a + 127) / 255, g = (p.g * a + 127) / 255, b = (p.b * a + 127) / 255;
        premultiplied_[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    premultipliedVersion_ = version_;
    return premultiplied_;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!ReadPng(path, rgba, w, h, error)) {
        Log::Error("Texture2D: " + error);
        return nullptr;
    }
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
    return std::make_shared<Texture2D>(w, h, std::move(pixels));
}

bool Texture2D::SavePng(const std::string& path) const {
    std::string error;
    // The cast relies on Color32 being exactly four bytes in r, g, b, a order.
    if (!WritePng(path, reinterpret_cast<const uint8_t*>(pixels_.data()), width_, height_, error)) {
        Log::Error("Texture2D: " + error);
        return false;
    }
    return true;
}

void FieldCodec<std::shared_ptr<Texture2D>>::Read(std::shared_ptr<Texture2D>& out, const DataValue& v,
                                                  DataContext& ctx) {
    if (v.IsNull()) {
        out.reset();
        return;
    }
    if (!v.IsString()) {
        ctx.Error(v, "expected a texture path (\"sprites/cursor\" or \"sprites/ui:arrow\")");
        return;
    }
    // A colon selects a sprite inside an atlas. If that sprite fails to load the field becomes
    // null, whereas a value that is not a string leaves it untouched.
    if (v.text.find(':') != std::string::npos) {
        auto sprite = Sprite::Load(v.text);
        if (!sprite) ctx.Error(v, "cannot load sprite '" + v.text + "'");
        out = sprite ? sprite->texture() : nullptr;
        return;
    }
    // The cast is unchecked and depends on the type id passed here matching it.
    out = std::static_pointer_cast<Texture2D>(ctx.LoadAsset(typeid(Texture2D), v, v.text));
}

}  // namespace engine
