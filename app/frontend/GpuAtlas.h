#pragma once
// The GPU copies of what the draw list samples: textures and glyphs packed into a few large RGBA texture
// pages (premultiplied alpha, shelf-packed with a gap), so that sprites of different textures and the text
// over them share a page and a draw call. Every page has a white block for plain colour. An image larger
// than the GPU allows is drawn downscaled (one warning per image). Entries are keyed by the image's serial
// and version: a changed texture is uploaded again.
//
//   GpuAtlas atlas;
//   atlas.SetLimits(2048, maxTextureSize);
//   GpuAtlas::Spot spot;
//   if (!atlas.PlaceTexture(texture, spot)) { atlas.Reset(); ... }  // full: start the frame again
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture2D;
struct Glyph;
}  // namespace engine

namespace frontend {

class GpuAtlas {
public:
    struct Spot {
        int page = -1;
        float x = 0, y = 0;            // the image's top-left texel in the page
        float scaleX = 1, scaleY = 1;  // page texels per image texel (below 1 when downscaled)
    };

    ~GpuAtlas();
    void SetLimits(int pageSize, int maxTextureSize);
    int maxTextureSize() const { return maxTexture_; }

    // Found or uploaded; false when no page has room any more (Reset, then place again).
    bool PlaceTexture(const engine::Texture2D& texture, Spot& out);
    bool PlaceGlyph(const engine::Glyph& glyph, Spot& out);
    // A page with the white block (4 x 4 texels at the page's top-left; its centre is at 2, 2): the page
    // given when it has one, else the first such page (made when there is none).
    int WhitePage(int preferred);

    unsigned pageTexture(int page) const { return pages_[static_cast<size_t>(page)].texture; }
    int pageWidth(int page) const { return pages_[static_cast<size_t>(page)].width; }
    int pageHeight(int page) const { return pages_[static_cast<size_t>(page)].height; }
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // Deletes every page (the context is alive); everything is uploaded again when next drawn.
    void Reset();
    // The context is gone with its textures: forget them without calling GL.
    void Forget();

private:
    struct Page {
        unsigned texture = 0;
        int width = 0, height = 0;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool white = false;
    };
    struct Entry {
        uint32_t version = 0;
        int width = 0, height = 0;
        Spot spot;
    };
    bool Allocate(int w, int h, Spot& out);
    int NewPage(int w, int h, bool shared);
    void Upload(const Spot& spot, int w, int h, const uint8_t* rgba);

    static constexpr int kMaxPages = 8;
    static constexpr int kGap = 2;
    int pageSize_ = 2048, maxTexture_ = 2048;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<uint8_t> scratch_;
};

}  // namespace frontend
