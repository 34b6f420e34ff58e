#pragma once
// A TrueType font, rasterised with FreeType into cached glyph bitmaps (one cache per pixel size), and the
// text layout that UI texts and text meshes share: lines broken at newlines and, when wrapping, at spaces
// (a word too long for the box is broken between letters), aligned in a box.
//
//   auto font = Font::Default();                    // assets/fonts/DejaVuSans.ttf
//   TextLayoutSettings s;
//   s.pixelSize = 24;  s.boxWidth = 200;  s.boxHeight = 60;  s.alignment = TextAnchor::MiddleCenter;
//   TextLayout layout;
//   font->Layout("Hello, world", s, layout);
//   for (const PlacedGlyph& g : layout.glyphs) draw(g.glyph, g.x, g.y);   // pen on the baseline
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/render/Serial.h"
#include "engine/render/TextAnchor.h"

namespace engine {

struct Glyph {
    int width = 0, height = 0;      // bitmap pixels
    int left = 0, top = 0;          // bitmap corner relative to the pen: right of it, above the baseline
    float advance = 0;              // pixels to the next pen position
    std::vector<uint8_t> coverage;  // width x height, rows top-down, 0..255
    Serial serial;                  // what the GPU glyph atlas keys it by
};

struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    float x = 0, y = 0;  // pen position in the box: x from the left edge, y the baseline below the top edge
};

struct TextLayoutSettings {
    int pixelSize = 14;
    float boxWidth = 0, boxHeight = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines to fit boxWidth
    bool truncate = false;  // drop lines that do not fit boxHeight whole
    float lineSpacing = 1.0f;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float width = 0, height = 0;  // the text's own size: widest line, lines x line height
    int lineCount = 0;
};

class Font : public Asset {
public:
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Empty (one log line) when the file cannot be read as a font.
    static std::shared_ptr<Font> LoadFile(const std::string& path);
    // The bundled font "fonts/DejaVuSans" of the running engine's assets.
    static std::shared_ptr<Font> Default();
    // Its bold face "fonts/DejaVuSans-Bold", or the regular one when the assets have none.
    static std::shared_ptr<Font> DefaultBold();

    // Sizes are clamped to 1..512 pixels. The reference stays valid as long as the font lives.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    float LineHeight(int pixelSize);
    float Ascent(int pixelSize);

    void Layout(std::string_view utf8, const TextLayoutSettings& settings, TextLayout& out);

private:
    Font() = default;
    struct Face;
    bool SetSize(int pixelSize);

    std::unique_ptr<Face> face_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<int, std::pair<float, float>> metrics_;  // size -> (line height, ascent)
    std::vector<char32_t> decoded_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
