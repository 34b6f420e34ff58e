/*
 * Packs textures and glyphs into OpenGL texture pages and answers where in a page an image lies. A
 * place call looks the image up by serial; on a miss it reserves a rectangle, converts the pixels
 * to RGBA bytes in a shared scratch buffer and uploads them. Space is handed out forwards and
 * comes back when the whole atlas is reset, so a failed placement is answered by Reset and placing
 * the frame's images again. Calls that place images or make pages need a current context.
 */
#include "app/frontend/GpuAtlas.h"

#include <algorithm>
#include <string>

#include "app/frontend/Gl.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace frontend {

namespace {

// Side of the white block in texels. The renderer's plain-colour vertices have its size 4 and
// centre 2 written out, so they must change along with it.
constexpr int kWhite = 4;

// Premultiplied 0xAARRGGBB to RGBA bytes, box-filtered down to dw x dh when smaller.
void ToRgba(const std::vector<uint32_t>& src, int w, int h, int dw, int dh, std::vector<uint8_t>& out) {
    // Sized for the destination, and fully overwritten below; the same buffer serves one upload
    // after another.
    out.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
    if (dw == w && dh == h) {
        for (size_t i = 0; i < src.size(); ++i) {
            const uint32_t p = src[i];
            out[i * 4] = static_cast<uint8_t>(p >> 16);
            out[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
            out[i * 4 + 2] = static_cast<uint8_t>(p);
            out[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
        }
        return;
    }
    for (int y = 0; y < dh; ++y) {
        // Source rows y0 up to but not including y1 feed this output row: 5 rows squeezed into 2
        // give rows 0-1 and then 2-4. The max keeps at least one row, so the divisor n is not
        // zero.
        const int y0 = y * h / dh, y1 = std::max(y0 + 1, (y + 1) * h / dh);
        for (int x = 0; x < dw; ++x) {
            const int x0 = x * w / dw, x1 = std::max(x0 + 1, (x + 1) * w / dw);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p =
                        src[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
                    sum[0] += (p >> 16) & 255, sum[1] += (p >> 8) & 255, sum[2] += p & 255, sum[3] += p >> 24;
                }
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            uint8_t* o =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)) * 4];
            // Adding n / 2 rounds to nearest: a sum of 23 over 2 texels gives (23 + 1) / 2 = 12.
            // Averaging premultiplied values keeps transparent texels from tinting the edges.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

}  // namespace

GpuAtlas::~GpuAtlas() {
    // The owner deletes the pages while its context is current (Reset) or forgets them (Forget).
}

void GpuAtlas::SetLimits(int pageSize, int maxTextureSize) {
    // The lower bound of 16 comes first, because std::clamp on the next line needs its low limit
    // not to exceed its high one.
    maxTexture_ = std::max(maxTextureSize, 16);
    pageSize_ = std::clamp(pageSize, 16, maxTexture_);
}

void GpuAtlas::Reset() {
    for (Page& p : pages_)
        if (p.texture) glDeleteTextures(1, &p.texture);
    // Page indices in spots handed out earlier mean nothing after this, so whoever holds them has
    // to place the images again.
    Forget();
}

void GpuAtlas::Forget() {
    pages_.clear();
    entries_.clear();
}

// Makes a page and returns its index. A shared page starts with the white block and takes further
// images on shelves; one that is not shared belongs to a single image.
int GpuAtlas::NewPage(int w, int h, bool shared) {
    Page page;
    page.width = w;
    page.height = h;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Cleared: the gaps between images sample as transparent.
    std::vector<uint8_t> zero(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
    if (shared) {
        std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhite, kWhite, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        page.white = true;
        // The block counts as the first item of the first shelf, so the next image starts at x = 4
        // + 2 = 6.
        page.cursorX = kWhite + kGap;
        page.shelfHeight = kWhite;
    }
    pages_.push_back(page);
    return static_cast<int>(pages_.size()) - 1;
}

int GpuAtlas::WhitePage(int preferred) {
    // Staying on the page in use lets plain colour join the current draw call.
    if (preferred >= 0 && preferred < pageCount() && pages_[static_cast<size_t>(preferred)].white)
        return preferred;
    for (int i = 0; i < pageCount(); ++i)
        if (pages_[static_cast<size_t>(i)].white) return i;
    // At the page limit the answer is -1, which the caller has to treat as a full atlas.
    if (pageCount() >= kMaxPages) return -1;
    return NewPage(pageSize_, pageSize_, true);
}

bool GpuAtlas::Allocate(int w, int h, Spot& out) {
    out.scaleX = out.scaleY = 1;
    // The gap counts towards the size: on a 2048 page an image 2047 wide needs 2049 and so gets
    // its own page.
    if (w + kGap > pageSize_ || h + kGap > pageSize_) {
        // Larger than a page: a page of its own.
        if (pageCount() >= kMaxPages) return false;
        out.page = NewPage(w, h, false);
        out.x = out.y = 0;
        return true;
    }
    for (int i = 0; i < pageCount(); ++i) {
        Page& p = pages_[static_cast<size_t>(i)];
        // Pages without the white block hold one image and have no shelves.
        if (!p.white) continue;
        // With the cursor at 2000 on a 2048 page, a 60-wide image needs 2062, so a new shelf opens
        // below the tallest image of the current one: a shelf at y 0 that is 64 high puts the next
        // at 66.
        if (p.cursorX + w + kGap > p.width) {  // next shelf
            p.shelfY += p.shelfHeight + kGap;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + h + kGap > p.height) continue;
        out.page = i;
        out.x = static_cast<float>(p.cursorX);
        out.y = static_cast<float>(p.shelfY);
        p.cursorX += w + kGap;
        // The shelf grows to its tallest image, which decides where the next shelf begins.
        p.shelfHeight = std::max(p.shelfHeight, h);
        return true;
    }
    if (pageCount() >= kMaxPages) return false;
    NewPage(pageSize_, pageSize_, true);
    return Allocate(w, h, out);
}

void GpuAtlas::Upload(const Spot& spot, int w, int h, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(spot.page)].texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<int>(spot.x), static_cast<int>(spot.y), w, h, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba);
}

bool GpuAtlas::PlaceTexture(const engine::Texture2D& texture, Spot& out) {
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0) return false;
    // A first lookup creates an entry whose page is -1; the page test below keeps it from passing
    // as uploaded, whatever the texture's version is.
    Entry& e = entries_[texture.serial()];
    if (e.version == texture.version() && e.spot.page >= 0) {
        out = e.spot;
        return true;
    }
    // Larger than the GPU allows: downscaled to fit, with a warning the first time.
    int dw = w, dh = h;
    if (w > maxTexture_ || h > maxTexture_) {
        // One factor for both sides keeps the proportions: with a limit of 2048, a 4096 x 1024
        // image becomes 2048 x 512. The clamp keeps a very thin image at least one texel thick.
        const double k = static_cast<double>(maxTexture_) / std::max(w, h);
        dw = std::clamp(static_cast<int>(w * k), 1, maxTexture_);
        dh = std::clamp(static_cast<int>(h * k), 1, maxTexture_);
        if (e.version == 0)
            engine::Log::Warning("gpu: texture '" + texture.name + "' is " + std::to_string(w) + "x" +
                                 std::to_string(h) + ", larger than the GPU allows (" +
                                 std::to_string(maxTexture_) + "); drawn downscaled to " +
                                 std::to_string(dw) + "x" + std::to_string(dh));
    }
    // A changed texture of unchanged size is uploaded over its old rectangle. A new size takes a
    // new rectangle, and the old one stays occupied until Reset.
    const bool sameSize = e.spot.page >= 0 && e.width == dw && e.height == dh;
    if (!sameSize) {
        Spot spot;
        if (!Allocate(dw, dh, spot)) {
            // Removes the entry, so that no record without valid pixels remains. The reference e
            // is dead from here on.
            entries_.erase(texture.serial());
            return false;
        }
        // The scale turns image texels into page texels; it stays 1 unless the image was shrunk.
        spot.scaleX = static_cast<float>(dw) / static_cast<float>(w);
        spot.scaleY = static_cast<float>(dh) / static_cast<float>(h);
        e.spot = spot;
        e.width = dw;
        e.height = dh;
    }
    ToRgba(texture.premultiplied(), w, h, dw, dh, scratch_);
    Upload(e.spot, dw, dh, scratch_.data());
    e.version = texture.version();
    out = e.spot;
    return true;
}

bool GpuAtlas::PlaceGlyph(const engine::Glyph& glyph, Spot& out) {
    // Glyphs and textures share one map, so their serials must not coincide. A glyph found here is
    // taken as unchanged, with no version check.
    auto it = entries_.find(glyph.serial.value());
    if (it != entries_.end()) {
        out = it->second.spot;
        return true;
    }
    Spot spot;
    if (glyph.width > maxTexture_ || glyph.height > maxTexture_ || !Allocate(glyph.width, glyph.height, spot))
        return false;
    // Coverage as white, premultiplied: the tint colours it as the software renderer does.
    scratch_.resize(glyph.coverage.size() * 4);
    // A coverage of 128 becomes (128, 128, 128, 128), half-transparent white in premultiplied
    // form.
    for (size_t i = 0; i < glyph.coverage.size(); ++i) std::fill_n(&scratch_[i * 4], 4, glyph.coverage[i]);
    Upload(spot, glyph.width, glyph.height, scratch_.data());
    Entry& e = entries_[glyph.serial.value()];
    e.version = 1;
    e.width = glyph.width;
    e.height = glyph.height;
    e.spot = spot;
    out = spot;
    return true;
}

}  // namespace frontend
