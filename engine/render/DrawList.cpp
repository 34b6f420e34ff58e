#include "engine/render/DrawList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Serial.h"
#include "engine/render/Texture2D.h"

namespace engine {

uint64_t Serial::Next() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBox PixelBox::FromRect(float xmin, float ymin, float xmax, float ymax) {
    return {static_cast<int>(std::ceil(xmin - 0.5f)), static_cast<int>(std::ceil(ymin - 0.5f)),
            static_cast<int>(std::ceil(xmax - 0.5f)), static_cast<int>(std::ceil(ymax - 0.5f))};
}

namespace {

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// A 64-bit multiply-xorshift mix of plain values, a word at a time (the fingerprint runs every frame).
struct Digest {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Word(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    void Add(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Word(bits);
    }
    void Add(int v) { Word(static_cast<uint32_t>(v)); }
    void Add(uint64_t v) { Word(v); }
    void Add(uint32_t v) { Word(v); }
    void Add(bool v) { Word(v ? 1u : 2u); }
    void Add(uint8_t v) { Word(v); }
    // Two floats make one word: the chain of mixes is the fingerprint's cost, so it is kept short.
    void Add(float a, float b) {
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        Word((static_cast<uint64_t>(x) << 32) | y);
    }
    void Add(int a, int b) {
        Word((static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b));
    }
    void Add(Vector2 v) { Add(v.x, v.y); }
    void Add(const PixelBox& b) {
        Word((static_cast<uint64_t>(static_cast<uint32_t>(b.x0)) << 32) | static_cast<uint32_t>(b.y0));
        Word((static_cast<uint64_t>(static_cast<uint32_t>(b.x1)) << 32) | static_cast<uint32_t>(b.y1));
    }
};

}  // namespace

bool DrawRadial::Keeps(float s, float t) const {
    const float ang = std::atan2(t - centre.y, s - centre.x) * (180.0f / 3.14159265358979f);
    return (clockwise ? Wrap360(start - ang) : Wrap360(ang - start)) <= limit;
}

void DrawList::Begin(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    commands_.clear();
}

DrawCommand& DrawList::Add(DrawKind kind, const PixelBox& clip, Color color) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = kind;
    c.clip = clip;
    c.color = color;
    return c;
}

void DrawList::Fill(const PixelBox& clip, Color color) {
    Add(DrawKind::Fill, clip, color);
}

DrawCommand& DrawList::Quad(const PixelBox& clip, Vector2 origin, Vector2 axisS, Vector2 axisT, Color tint) {
    DrawCommand& c = Add(DrawKind::Quad, clip, tint);
    c.origin = origin;
    c.axisS = axisS;
    c.axisT = axisT;
    return c;
}

void DrawList::Glyph(const PixelBox& clip, const engine::Glyph& glyph, int x, int yTop, Color tint) {
    DrawCommand& c = Add(DrawKind::Glyph, clip, tint);
    c.glyph = &glyph;
    c.x = x;
    c.yTop = yTop;
}

void DrawList::Triangle(const PixelBox& clip, Vector2 a, Vector2 b, Vector2 c, Color color) {
    DrawCommand& t = Add(DrawKind::Triangle, clip, color);
    t.origin = a;
    t.axisS = b;
    t.axisT = c;
}

namespace {

// Whether a command paints every pixel of a width x height frame with an opaque colour.
bool CoversTheFrame(const DrawCommand& c, int width, int height) {
    if (c.clip.x0 > 0 || c.clip.y0 > 0 || c.clip.x1 < width || c.clip.y1 < height) return false;
    if (c.kind == DrawKind::Fill) return true;
    // Only a plain, axis-aligned rectangle in an opaque tint: a texture may hold transparent texels.
    if (c.kind != DrawKind::Quad || c.texture.texture || c.radial.on || c.color.a < 1) return false;
    const bool aligned = (c.axisS.y == 0 && c.axisT.x == 0) || (c.axisS.x == 0 && c.axisT.y == 0);
    if (!aligned) return false;
    const Vector2 far = c.origin + c.axisS + c.axisT;
    return std::min(c.origin.x, far.x) <= 0 && std::min(c.origin.y, far.y) <= 0 &&
           std::max(c.origin.x, far.x) >= static_cast<float>(width) &&
           std::max(c.origin.y, far.y) >= static_cast<float>(height);
}

}  // namespace

bool DrawList::Covers(const DrawCommand& c) const {
    return CoversTheFrame(c, width_, height_);
}

std::span<const DrawCommand> DrawList::shown() const {
    size_t first = commands_.size();
    while (first > 0 && !CoversTheFrame(commands_[first - 1], width_, height_)) --first;
    if (first > 0) --first;  // the covering command itself is shown
    return std::span<const DrawCommand>(commands_).subspan(first);
}

uint64_t DrawList::Fingerprint() const {
    Digest d;
    d.Add(width_), d.Add(height_);
    for (const DrawCommand& c : shown()) {
        d.Add(static_cast<uint8_t>(c.kind));
        d.Add(c.clip);
        d.Add(c.color.r, c.color.g), d.Add(c.color.b, c.color.a);
        switch (c.kind) {
            case DrawKind::Fill:
                break;
            case DrawKind::Glyph:
                d.Add(c.glyph ? c.glyph->serial.value() : 0), d.Add(c.x, c.yTop);
                break;
            case DrawKind::Triangle:
                d.Add(c.origin), d.Add(c.axisS), d.Add(c.axisT);
                break;
            case DrawKind::Quad:
                d.Add(c.origin), d.Add(c.axisS), d.Add(c.axisT);
                d.Add(c.u0, c.uSpan), d.Add(c.v0, c.vSpan);
                if (const Texture2D* t = c.texture.texture) {
                    d.Add(t->serial()), d.Add(t->version());
                    d.Add(c.texture.x), d.Add(c.texture.y), d.Add(c.texture.width), d.Add(c.texture.height);
                    d.Add(c.texture.wrap);
                }
                if (c.radial.on) {
                    d.Add(c.radial.origin), d.Add(c.radial.axisS), d.Add(c.radial.axisT);
                    d.Add(c.radial.centre), d.Add(c.radial.start), d.Add(c.radial.limit);
                    d.Add(c.radial.clockwise);
                }
                break;
        }
    }
    return d.h;
}

}  // namespace engine
