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

uint64_t Bits(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
uint64_t Pair(uint64_t high, uint64_t low32) {
    return (high << 32) | (low32 & 0xFFFFFFFFull);
}
uint64_t Pair(float a, float b) {
    return Pair(Bits(a), Bits(b));
}
uint64_t Pair(int a, int b) {
    return Pair(static_cast<uint64_t>(static_cast<uint32_t>(a)),
                static_cast<uint64_t>(static_cast<uint32_t>(b)));
}
uint64_t Pair(Vector2 v) {
    return Pair(v.x, v.y);
}

// The fingerprint runs over every shown command each frame: four independent lanes, each word going to the
// next lane in turn, so the multiplies run side by side instead of each waiting for the one before. A
// lane's step (xor the word in, multiply by an odd constant, fold the high bits down) undoes nothing, so a
// change in any one word always changes the fingerprint.
struct Digest {
    uint64_t a = 0x9E3779B97F4A7C15ull, b = 0xC2B2AE3D27D4EB4Full, c = 0x165667B19E3779F9ull,
             d = 0x27D4EB2F165667C5ull;
    static uint64_t Step(uint64_t h, uint64_t v) {
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 29);
    }
    // A command's words, padded with zeros to whole rounds of four (its first word, which holds its kind,
    // fixes how many there are).
    void Round(const uint64_t* w, size_t n) {
        for (size_t i = 0; i < n; i += 4) {
            a = Step(a, w[i]);
            b = Step(b, w[i + 1]);
            c = Step(c, w[i + 2]);
            d = Step(d, w[i + 3]);
        }
    }
    static uint64_t Finish(uint64_t h) {
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    }
    uint64_t Result(uint64_t count) const {
        uint64_t h = Finish(a ^ count);
        h = Finish(h ^ b);
        h = Finish(h ^ c);
        return Finish(h ^ d);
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
    const std::span<const DrawCommand> shown = this->shown();
    const uint64_t size[4] = {Pair(width_, height_), 0, 0, 0};
    d.Round(size, 4);
    for (const DrawCommand& c : shown) {
        uint64_t w[20];  // at most 19 words, padded below (no clearing of the whole array per command)
        size_t n = 5;
        const bool textured = c.kind == DrawKind::Quad && c.texture.texture;
        const bool radial = c.kind == DrawKind::Quad && c.radial.on;
        w[0] = static_cast<uint64_t>(c.kind) | (textured ? 1u << 8 : 0u) | (radial ? 1u << 9 : 0u) |
               (textured && c.texture.wrap ? 1u << 10 : 0u) | (radial && c.radial.clockwise ? 1u << 11 : 0u);
        w[1] = Pair(c.clip.x0, c.clip.y0);
        w[2] = Pair(c.clip.x1, c.clip.y1);
        w[3] = Pair(c.color.r, c.color.g);
        w[4] = Pair(c.color.b, c.color.a);
        switch (c.kind) {
            case DrawKind::Fill:
                break;
            case DrawKind::Glyph:
                w[n++] = c.glyph ? c.glyph->serial.value() : 0;
                w[n++] = Pair(c.x, c.yTop);
                break;
            case DrawKind::Triangle:
                w[n++] = Pair(c.origin), w[n++] = Pair(c.axisS), w[n++] = Pair(c.axisT);
                break;
            case DrawKind::Quad:
                w[n++] = Pair(c.origin), w[n++] = Pair(c.axisS), w[n++] = Pair(c.axisT);
                w[n++] = Pair(c.u0, c.uSpan), w[n++] = Pair(c.v0, c.vSpan);
                if (textured) {
                    const Texture2D& t = *c.texture.texture;
                    w[n++] = t.serial(), w[n++] = t.version();
                    w[n++] = Pair(c.texture.x, c.texture.y), w[n++] = Pair(c.texture.width, c.texture.height);
                }
                if (radial) {
                    w[n++] = Pair(c.radial.origin), w[n++] = Pair(c.radial.axisS),
                    w[n++] = Pair(c.radial.axisT);
                    w[n++] = Pair(c.radial.centre), w[n++] = Pair(c.radial.start, c.radial.limit);
                }
                break;
        }
        while (n % 4 != 0) w[n++] = 0;
        d.Round(w, n);
    }
    return d.Result(shown.size());
}

}  // namespace engine
