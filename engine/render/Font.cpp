/*
 * Loads fonts through FreeType, rasterises glyphs on demand and lays out UTF-8 text in a box. A
 * Face pairs the file's bytes with the FreeType face and its current size, which SetSize switches
 * before a glyph is rendered or metrics are read. GetGlyph and LineHeight cache their results per
 * pixel size. Layout decodes the text, measures it into lines through GetGlyph, then places
 * pointers to the cached glyphs. The default fonts are kept until an engine reset drops them.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/files/SafeFile.h"
#include "engine/render/RenderTypes.h"

namespace engine {

namespace {
// Font files are a few hundred kilobytes; far more than this is no font of ours (or a device).
constexpr size_t kMaxFontFileBytes = size_t{64} << 20;
}  // namespace

namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

FT_Library Library() {
    // One FreeType instance for the process; fonts of every engine run share it.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) Log::Error("Font: FreeType did not start");
        return l;
    }();
    return lib;
}

int ClampSize(int px) {
    return std::clamp(px, kMinPixelSize, kMaxPixelSize);
}

}  // namespace

struct Font::Face {
    std::string bytes;  // FreeType reads the font from memory for as long as the face lives
    FT_Face face = nullptr;
    int currentSize = 0;
    // The body runs before the members are destroyed, so FreeType lets go of the face while bytes
    // still exists.
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

Font::~Font() = default;

void DecodeUtf8(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
        // one. For C3 A9, C3 gives 2, the mask 0xFF >> 3 keeps 3, and (3 << 6) | 0x29 makes
        // U+00E9.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? b : b & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A bad continuation byte skips only the lead byte, so C3 41 gives U+FFFD and then 'A'.
        i += ok ? static_cast<size_t>(len) : 1;
    }
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    std::string why;
    std::optional<std::string> bytes = SafeFile::ReadText(path, kMaxFontFileBytes, &why);
    if (!bytes) {
        Log::Error("Font: " + why);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->face_ = std::make_unique<Face>();
    font->face_->bytes = std::move(*bytes);
    // The pointer is taken after the move into the face, since moving a short string can change
    // where its characters lie.
    const auto* data = reinterpret_cast<const FT_Byte*>(font->face_->bytes.data());
    if (FT_New_Memory_Face(lib, data, static_cast<FT_Long>(font->face_->bytes.size()), 0,
                           &font->face_->face) != 0) {
        font->face_->face = nullptr;
        Log::Error("Font: " + path + " is not a font FreeType can read");
        return nullptr;
    }
    return font;
}

namespace {
struct Defaults {
    std::shared_ptr<Font> regular, bold;
    bool regularTried = false, boldTried = false;
    bool hooked = false;
};
Defaults& D() {
    static Defaults d;
    if (!d.hooked) {
        d.hooked = true;
        Engine::AddResetHook([] {
            Defaults& self = D();
            // Drops the fonts and the tried flags, so the next run loads its own.
            self = Defaults();
            self.hooked = true;  // still registered: the hook stays for every later engine
        });
    }
    return d;
}
}  // namespace

std::shared_ptr<Font> Font::Default() {
    Defaults& d = D();
    if (!d.regularTried) {
        // Tried once per run: a missing font is logged once, not on every frame that draws text.
        d.regularTried = true;
        RegisterRenderLoaders();
        d.regular = Resources::Load<Font>("fonts/DejaVuSans");
    }
    return d.regular;
}

std::shared_ptr<Font> Font::DefaultBold() {
    Defaults& d = D();
    if (!d.boldTried) {
        d.boldTried = true;
        RegisterRenderLoaders();
        // The bold face is optional, so its file is looked for first; when it is absent, d.bold
        // stays empty and the regular font is returned.
        if (!Resources::Locate("fonts/DejaVuSans-Bold", {".ttf"}).empty())
            d.bold = Resources::Load<Font>("fonts/DejaVuSans-Bold");
    }
    return d.bold ? d.bold : Default();
}

bool Font::SetSize(int px) {
    if (!face_ || !face_->face) return false;
    if (face_->currentSize == px) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(px)) != 0) return false;
    face_->currentSize = px;
    return true;
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    int px = ClampSize(pixelSize);
    // The size fills the high 32 bits and the code point the low 32, so no two pairs share a key.
    uint64_t key = (static_cast<uint64_t>(px) << 32) | static_cast<uint64_t>(codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (SetSize(px) && FT_Load_Char(face_->face, codepoint, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = face_->face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
            for (int y = 0; y < g.height; ++y)
                std::copy_n(bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch, g.width,
                            g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
        }
    }
    // A glyph that failed to load is cached too, with no bitmap and advance 0, so it is not tried
    // again. Rehashing an unordered_map leaves its elements in place, which keeps returned
    // references valid.
    return glyphs_.emplace(key, std::move(g)).first->second;
}

float Font::LineHeight(int pixelSize) {
    int px = ClampSize(pixelSize);
    auto it = metrics_.find(px);
    if (it == metrics_.end()) {
        // Used when the size cannot be set: 20 pixels gives a line height of 24 and an ascent of
        // 20.
        std::pair<float, float> m{static_cast<float>(px) * 1.2f, static_cast<float>(px)};
        if (SetSize(px)) {
            const FT_Size_Metrics& sm = face_->face->size->metrics;
            m = {static_cast<float>(sm.height) / 64.0f, static_cast<float>(sm.ascender) / 64.0f};
        }
        it = metrics_.emplace(px, m).first;
    }
    return it->second.first;
}

float Font::Ascent(int pixelSize) {
    // Fills the metrics_ entry; without this call, operator[] could insert zeros that LineHeight
    // would later return.
    LineHeight(pixelSize);
    return metrics_[ClampSize(pixelSize)].second;
}

void Font::Layout(std::string_view utf8, const TextLayoutSettings& s, TextLayout& out) {
    out.glyphs.clear();
    out.width = out.height = 0;
    out.lineCount = 0;
    const int px = ClampSize(s.pixelSize);
    DecodeUtf8(utf8, decoded_);
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    const float maxWidth = s.wrap && s.boxWidth > 0 ? s.boxWidth : std::numeric_limits<float>::infinity();
    const size_t n = decoded_.size();
    auto advance = [&](size_t i) { return GetGlyph(decoded_[i], px).advance; };
    size_t lineStart = 0, lastSpace = std::string::npos;
    float pen = 0, widthBeforeSpace = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = decoded_[i];
        if (c == '\n') {
            lines.push_back({lineStart, i, pen});
            lineStart = i + 1, pen = 0, lastSpace = std::string::npos;
            continue;
        }
        float adv = advance(i);
        // With 10-pixel characters and a 45-pixel box, "ab cd" overflows at d: the line "ab" ends
        // with width 20, c is measured again as 10, and d brings the second line to 20. The test i
        // > lineStart keeps at least one character on a wrapped line, and a space may overhang the
        // box.
        if (pen + adv > maxWidth && i > lineStart && c != ' ') {
            if (lastSpace != std::string::npos) {
                lines.push_back({lineStart, lastSpace, widthBeforeSpace});
                lineStart = lastSpace + 1;
                pen = 0;
                for (size_t k = lineStart; k < i; ++k) pen += advance(k);
            } else {
                lines.push_back({lineStart, i, pen});
                lineStart = i, pen = 0;
            }
            lastSpace = std::string::npos;
        }
        // The pen is saved before the space is added, so a break here leaves the space out of the
        // line's width.
        if (c == ' ') lastSpace = i, widthBeforeSpace = pen;
        pen += adv;
    }
    // The last line has no break to end it; empty text therefore counts as one line, and a final
    // newline adds an empty one.
    lines.push_back({lineStart, n, pen});

    const float lineHeight = LineHeight(px) * s.lineSpacing;
    const float ascent = Ascent(px);
    out.lineCount = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    for (const Line& l : lines) out.width = std::max(out.width, l.width);

    size_t shown = lines.size();
    if (s.truncate && lineHeight > 0) {
        // Whole lines only; the first line always shows when it fits at all.
        auto fit = static_cast<size_t>(std::max(0.0f, (s.boxHeight + 0.001f) / lineHeight));
        // The 0.001 slack absorbs rounding when the lines fill the box exactly.
        shown = std::min(shown, fit);
    }
    const float usedHeight = lineHeight * static_cast<float>(shown);
    // With a fraction of 0.5, a box of 60 and 40 used, the text starts at 10; with 80 used it
    // starts at -10 and spills over both edges.
    const float top = (s.boxHeight - usedHeight) * VerticalFraction(s.alignment);
    const float hfrac = HorizontalFraction(s.alignment);
    for (size_t k = 0; k < shown; ++k) {
        const Line& l = lines[k];
        float x = (s.boxWidth - l.width) * hfrac;
        float baseline = top + lineHeight * static_cast<float>(k) + ascent;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = GetGlyph(decoded_[i], px);
            if (g.width > 0) out.glyphs.push_back({&g, x, baseline});
            x += g.advance;
        }
    }
}

}  // namespace engine
