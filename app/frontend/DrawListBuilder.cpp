/*
 * Turns the current scene and UI into one frame's DrawList of fills, quads, triangles and glyphs.
 * Build clears the frame, looks for a widget that hides everything below it, adds the cameras'
 * renderers only when there is none, then adds the UI on top. The Add methods write to whatever
 * list_ points at, which Build sets for its own duration and FindCover briefly redirects to a
 * scratch list. Nothing has a depth buffer here: the order of commands decides what is in front.
 * Text layouts and fitted sizes are cached across frames and aged by frameCount_.
 */
#include "app/frontend/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderList.h"

namespace frontend {

using namespace engine;

namespace {

// What the software rasteriser treats as nothing to draw: an alpha that rounds to 0 of 256.
bool Invisible(Color c) {
    // The limit is an alpha of 0.5 / 256, about 0.00195: 0.001 gives 0.756 and is skipped, 0.002
    // gives 1.012 and is drawn.
    return std::clamp(c.a, 0.0f, 1.0f) * 256.0f + 0.5f < 1.0f;
}

// The sprite's rectangle in whole texels, forced inside its texture and at least one texel in
// size. On a texture 64 wide, x = 60.5 and width = 10 become x = 60 and width = 4. Call it only
// for a sprite that passed Usable: it dereferences the texture, and the clamps need an upper limit
// of at least 1.
DrawTexture ViewOf(const Sprite& sprite) {
    DrawTexture v;
    const auto& tex = *sprite.texture();
    v.texture = &tex;
    Rect r = sprite.rect();
    v.x = std::clamp(static_cast<int>(r.x), 0, std::max(tex.width() - 1, 0));
    v.y = std::clamp(static_cast<int>(r.y), 0, std::max(tex.height() - 1, 0));
    v.width = std::clamp(static_cast<int>(r.width), 1, tex.width() - v.x);
    v.height = std::clamp(static_cast<int>(r.height), 1, tex.height() - v.y);
    return v;
}

bool Usable(const std::shared_ptr<Sprite>& s) {
    return s && s->texture() && s->texture()->width() > 0 && s->texture()->height() > 0;
}

// The quad over (s, t) in [sa, sb) x [ta, tb) of the parallelogram (o, as, at), sampling texels
// [ua, ub) x [va, vb) (v measured down the texture).
DrawCommand& SubQuad(DrawList& list, const PixelBox& clip, Color tint, Vector2 o, Vector2 as, Vector2 at,
                     float sa, float sb, float ta, float tb, float ua, float ub, float va, float vb) {
    // Either span may be negative, which walks the texture backwards: va = 32 and vb = 0 give v0 =
    // 32 and vSpan = -32, so the bottom texel row lands at t = 0. The texture is left to the
    // caller, who sets it through the returned reference.
    DrawCommand& q = list.Quad(clip, o + as * sa + at * ta, as * (sb - sa), at * (tb - ta), tint);
    q.u0 = ua;
    q.uSpan = ub - ua;
    q.v0 = va;
    q.vSpan = vb - va;
    return q;
}

// The radial fill of an image, in the fractions (s, t) of its drawn rectangle: centre, starting direction
// and sweep by fill method and origin (the same rule as Image::InFilledPart).
DrawRadial RadialOf(const Image& image) {
    DrawRadial r;
    r.on = true;
    r.clockwise = image.fillClockwise;
    const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // The origin indexes the four-entry tables below, so an out-of-range value must be pulled into
    // 0..3.
    const int o = std::clamp(image.fillOrigin, 0, 3);
    switch (image.fillMethod) {
        // The centre is the middle of one edge, and the normal is the angle pointing from it into
        // the image. The sweep starts a quarter turn to one side of that normal. For origin 0, the
        // bottom edge, the normal is 90: a clockwise fill starts at 180 and, at amount 0.5, covers
        // 90 degrees, the left half.
        case Image::FillMethod::Radial180: {
            static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float normals[4] = {90, 0, -90, 180};
            r.centre = centres[o];
            r.start = image.fillClockwise ? normals[o] + 90 : normals[o] - 90;
            r.limit = f * 180.0f;
            break;
        }
        // The centre is a corner, and lows holds the smaller angle of the quadrant seen from it. A
        // counterclockwise fill starts there and a clockwise one at the other end: for corner (0,
        // 1) that is 270 or 360.
        case Image::FillMethod::Radial90: {
            static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float lows[4] = {0, 270, 180, 90};
            r.centre = corners[o];
            r.start = image.fillClockwise ? lows[o] + 90 : lows[o];
            r.limit = f * 90.0f;
            break;
        }
        // A full circle about the middle, starting at the bottom, right, top or left for origins 0
        // to 3. An amount of 0.25 sweeps 90 degrees.
        default: {
            static const float starts[4] = {-90, 0, 90, 180};
            r.centre = {0.5f, 0.5f};
            r.start = starts[o];
            r.limit = f * 360.0f;
            break;
        }
    }
    return r;
}

Vector2 ToScreen(const Camera& cam, Vector3 world) {
    Vector3 p = cam.WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace

void DrawListBuilder::Build(DrawList& list, int width, int height) {
    ++frameCount_;
    stats_ = {};
    list_ = &list;
    list.Begin(width, height);
    // The frame takes its size from the list after Begin, so later clips agree with what the list
    // holds.
    frame_ = {0, 0, list.width(), list.height()};
    list.Fill(frame_, Color::black());
    UIRenderList& ui = UIRenderList::Current();
    // The UI leaves out what lies under a widget covering the screen; FindCover then finds that widget or
    // one above it. A frame of another size than the screen is walked whole.
    const bool screenSized = width == Screen::width() && height == Screen::height();
    ui.Build(screenSized ? UIRenderList::Extent::Seen : UIRenderList::Extent::Everything);
    // Needs list_ set and the UI list built, as it draws candidates at the size of the current
    // list.
    const Cover cover = FindCover(ui);
    stats_.covered = cover.found;
    // A covering widget hides the scene entirely, so culling, sorting and drawing it are all
    // skipped.
    if (!cover.found)
        for (const Ref<Camera>& cam : Camera::allCameras()) AddCamera(*cam);
    AddUI(ui, cover);
    // The list belongs to the caller, so the pointer is not kept past this call.
    list_ = nullptr;
    // Layouts and sizes not used for a while belong to texts that changed or went away.
    auto stale = [this](const auto& kv) { return kv.second.lastUsedFrame < frameCount_ - 60; };
    // Pruning waits until a cache has more than 512 entries, then drops those unused for over 60
    // frames: at frame 1000, an entry last used at 939 goes and one from 940 stays.
    if (layouts_.size() > 512) std::erase_if(layouts_, stale);
    if (fits_.size() > 512) std::erase_if(fits_, stale);
}

// Nine patches: corners keep their size (fl, fb, fr, ft: fractions of the quad; texel borders in pixels).
void DrawListBuilder::AddSliced(const Box& clip, Vector2 o, Vector2 as, Vector2 at, const DrawTexture& tex,
                                Color tint, float texelBorder[4], float fl, float fb, float fr, float ft,
                                bool fillCenter) {
    // Borders wider than the quad are shrunk in proportion so that they meet instead of
    // overlapping: 0.8 and 0.4 add up to 1.2 and become about 0.67 and 0.33, leaving no room for
    // the middle column.
    if (fl + fr > 1) {
        float k = 1 / (fl + fr);
        fl *= k, fr *= k;
    }
    if (fb + ft > 1) {
        float k = 1 / (fb + ft);
        fb *= k, ft *= k;
    }
    const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
    const float sx[4] = {0, fl, 1 - fr, 1};
    const float ty[4] = {0, fb, 1 - ft, 1};
    // The texel borders come in the order left, bottom, right, top. With h = 32, a bottom border
    // of 4 and a top border of 6, vy is 32, 28, 6, 0, falling as t rises.
    const float ux[4] = {0, texelBorder[0], w - texelBorder[2], w};
    const float vy[4] = {h, h - texelBorder[1], texelBorder[3], 0};  // t = 0 is the bottom row of the sprite
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // A zero border or a squeezed-out middle leaves a strip with no area, which is not
            // worth a command.
            if (sx[i + 1] <= sx[i] || ty[j + 1] <= ty[j]) continue;
            SubQuad(*list_, clip, tint, o, as, at, sx[i], sx[i + 1], ty[j], ty[j + 1], ux[i], ux[i + 1],
                    vy[j], vy[j + 1])
                .texture = tex;
        }
}

// Draws one camera's view: paints its background, collects what it can see into sorted_, sorts
// that back to front within layer and order, and passes each entry to the method for its kind.
// Cameras drawn later paint over earlier ones wherever their rectangles overlap.
void DrawListBuilder::AddCamera(const Camera& cam) {
    Rect pr = cam.pixelRect();
    Box clip = Box::FromRect(pr.xMin(), pr.yMin(), pr.xMax(), pr.yMax()).Intersect(frame_);
    if (clip.Empty()) return;
    // A skybox is painted as the plain background colour. Other clear flags leave the picture of
    // earlier cameras in place. Alpha is forced to 1 so that nothing underneath shows through.
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        Color bg = cam.backgroundColor;
        bg.a = 1;
        list_->Fill(clip, bg);
    }
    const Transform* ct = cam.transform();
    Vector3 camPos = ct->position(), forward = ct->forward();
    sorted_.clear();
    const auto& all = Renderer::All();
    for (size_t i = 0; i < all.size(); ++i) {
        Renderer* r = all[i];
        if (!r->isVisible()) continue;
        // One mask bit per layer: layer 5 tests 1 << 5 = 32. The & 31 keeps the shift within the
        // width of the int.
        if (!(cam.cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
        // Depth is the distance along the viewing direction, taken at the object's position alone.
        // An object whose position lies outside the near and far planes is dropped whole, even if
        // part of it reaches inside.
        float depth = Vector3::Dot(r->transform()->position() - camPos, forward);
        if (depth < cam.nearClipPlane || depth > cam.farClipPlane) continue;
        sorted_.push_back({r, nullptr, r->sortingLayerValue(), r->sortingOrder(), depth, i});
    }
    // Particle systems join the same sort so that they can lie between sprites. Their own depth
    // only orders them; the near plane is tested per particle in AddParticles.
    ParticleSystem::ForEachActive([&](const ParticleSystem& ps) {
        if (!ps.isActiveAndEnabled() || ps.IsDestroyRequested() || ps.gameObject()->IsDestroyRequested())
            return;
        if (ps.particleCount() == 0) return;
        if (!(cam.cullingMask & (1 << (ps.gameObject()->layer() & 31)))) return;
        float depth = Vector3::Dot(ps.transform()->position() - camPos, forward);
        // This index is above any renderer's and grows with each system added, so on a full tie
        // particles come after renderers. With 10 renderers and 4 entries collected so far it is
        // 14, and the next system gets 15.
        sorted_.push_back({nullptr, &ps, SortingLayer::GetLayerValueFromName(ps.sortingLayerName),
                           ps.sortingOrder, depth, all.size() + sorted_.size()});
    });
    // std::sort does not keep the order of equal elements. The final comparison by index settles
    // ties, so that overlapping objects at the same depth do not swap from frame to frame.
    std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first
        return a.index < b.index;
    });
    for (const Sorted& s : sorted_) {
        // An entry has exactly one of its two pointers set, so the renderer is null here and must
        // not be used.
        if (s.particles) {
            AddParticles(clip, cam, *s.particles);
            ++stats_.renderers;
            continue;
        }
        if (auto* sr = dynamic_cast<SpriteRenderer*>(s.renderer))
            AddSprite(clip, cam, *sr);
        else if (auto* mr = dynamic_cast<MeshRenderer*>(s.renderer))
            AddMesh(clip, cam, *mr);
        else if (auto* tm = dynamic_cast<TextMesh*>(s.renderer))
            AddTextMesh(clip, cam, *tm);
        else
            continue;
        // Counts entries handed to a drawing method, including those that then turn out to be
        // invisible or off-screen.
        ++stats_.renderers;
    }
}

void DrawListBuilder::AddSprite(const Box& clip, const Camera& cam, const SpriteRenderer& sr) {
    if (!Usable(sr.sprite)) return;
    const Sprite& sprite = *sr.sprite;
    Color c = sr.color;
    auto mat = sr.sharedMaterial();
    if (mat && mat->HasProperty("_Color")) c = c * mat->color();
    if (Invisible(c)) return;
    Bounds b = sr.localBounds();
    Vector3 lo = b.min(), hi = b.max();
    const Transform* t = sr.transform();
    // Three projected corners give an origin and two edge vectors, so rotation, scale and skew
    // carry over into the quad. The fourth corner is implied as o + as + at, which makes the shape
    // a parallelogram even under a perspective camera.
    Vector2 o = ToScreen(cam, t->TransformPoint({lo.x, lo.y, 0}));
    Vector2 as = ToScreen(cam, t->TransformPoint({hi.x, lo.y, 0})) - o;
    Vector2 at = ToScreen(cam, t->TransformPoint({lo.x, hi.y, 0})) - o;
    // Off-screen sprites cost nothing more than this test.
    Vector2 c2 = o + as + at;
    float minX = std::min({o.x, o.x + as.x, o.x + at.x, c2.x}),
          maxX = std::max({o.x, o.x + as.x, o.x + at.x, c2.x});
    float minY = std::min({o.y, o.y + as.y, o.y + at.y, c2.y}),
          maxY = std::max({o.y, o.y + as.y, o.y + at.y, c2.y});
    // Compares the bounding box of the four corners with the clip, so a rotated sprite near a
    // corner of the clip may pass without touching it; the quad still carries the clip.
    if (maxX < static_cast<float>(clip.x0) || minX > static_cast<float>(clip.x1) ||
        maxY < static_cast<float>(clip.y0) || minY > static_cast<float>(clip.y1))
        return;
    DrawTexture tex = ViewOf(sprite);
    // Flipping moves the origin to the opposite edge and reverses the axis: o.x = 10 with as.x =
    // 20 becomes 30 with -20. The quad covers the same pixels with its texture mirrored.
    if (sr.flipX) o = o + as, as = as * -1.0f;
    if (sr.flipY) o = o + at, at = at * -1.0f;
    // The size checks protect the divisions below. A sliced sprite that fails them, or has no
    // border, is stretched as one quad.
    if (sr.drawMode == SpriteDrawMode::Sliced && sprite.hasBorder() && sr.size.x > 0 && sr.size.y > 0) {
        Vector4 bd = sprite.border();
        float ppu = sprite.pixelsPerUnit();
        float border[4] = {bd.x, bd.y, bd.z, bd.w};
        // Border texels become world units through pixels per unit, then fractions of the drawn
        // size: 8 texels at 100 per unit on a width of 0.4 give 0.08 / 0.4 = 0.2.
        AddSliced(clip, o, as, at, tex, c, border, bd.x / ppu / sr.size.x, bd.y / ppu / sr.size.y,
                  bd.z / ppu / sr.size.x, bd.w / ppu / sr.size.y, true);
        return;
    }
    SubQuad(*list_, clip, c, o, as, at, 0, 1, 0, 1, 0, static_cast<float>(tex.width),
            static_cast<float>(tex.height), 0)
        .texture = tex;
}

// Draws a mesh as flat-shaded triangles sorted from far to near. The first pass drops bad and
// back-facing triangles and records depths; the second recomputes the corners in sorted order,
// lights them and emits them.
void DrawListBuilder::AddMesh(const Box& clip, const Camera& cam, MeshRenderer& mr) {
    auto filter = mr.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& mesh = *filter->mesh;
    auto mat = mr.sharedMaterial();
    Color base = mat && mat->HasProperty("_Color") ? mat->color() : Color::white();
    const Transform* t = mr.transform();
    const Transform* ct = cam.transform();
    Vector3 camPos = ct->position(), forward = ct->forward();
    // Light from the upper left, in front of the scene.
    const Vector3 toLight = Vector3(-0.45f, 0.75f, -0.5f).normalized();
    triangles_.clear();
    const auto& idx = mesh.triangles;
    // An incomplete triple at the end of the index list is ignored.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        int a = idx[i], b = idx[i + 1], c = idx[i + 2];
        int n = static_cast<int>(mesh.vertices.size());
        // Triangles with an index outside the vertex array are dropped here, which is why the
        // second pass can index without checking again.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        Vector3 wa = t->TransformPoint(mesh.vertices[static_cast<size_t>(a)]);
        Vector3 wb = t->TransformPoint(mesh.vertices[static_cast<size_t>(b)]);
        Vector3 wc = t->TransformPoint(mesh.vertices[static_cast<size_t>(c)]);
        Vector3 normal = Vector3::Cross(wb - wa, wc - wa).normalized();
        // Under an orthographic camera the view rays are parallel, so forward serves for each
        // triangle; in perspective the ray to the triangle's own corner decides which side is
        // seen.
        Vector3 view = cam.orthographic ? forward : (wa - camPos).normalized();
        if (Vector3::Dot(normal, view) > 0) continue;  // facing away
        float depth = Vector3::Dot((wa + wb + wc) / 3.0f - camPos, forward);
        // Stores the offset of the triangle's first index in idx, not a triangle number.
        triangles_.push_back({depth, static_cast<int>(i)});
    }
    // Far triangles go first so that nearer ones paint over them. Sorting by the depth of the
    // centre is approximate where triangles are long or cross each other.
    std::sort(triangles_.begin(), triangles_.end(), [](auto& x, auto& y) { return x.first > y.first; });
    for (auto& [depth, i] : triangles_) {
        Vector3 wa = t->TransformPoint(mesh.vertices[static_cast<size_t>(idx[static_cast<size_t>(i)])]);
        Vector3 wb = t->TransformPoint(mesh.vertices[static_cast<size_t>(idx[static_cast<size_t>(i) + 1])]);
        Vector3 wc = t->TransformPoint(mesh.vertices[static_cast<size_t>(idx[static_cast<size_t>(i) + 2])]);
        Vector3 normal = Vector3::Cross(wb - wa, wc - wa).normalized();
        // Brightness runs from 0.6 on sides turned away from the light to 1.0 facing it; a dot
        // product of 0.5 gives 0.8.
        float light = 0.6f + 0.4f * std::max(0.0f, Vector3::Dot(normal, toLight));
        Color c{base.r * light, base.g * light, base.b * light, base.a};
        // The whole triangle takes the colour of its first vertex, with no blending between
        // corners. A colour array too short for that vertex leaves the material colour alone.
        if (!mesh.colors.empty() && static_cast<size_t>(idx[static_cast<size_t>(i)]) < mesh.colors.size())
            c = c * mesh.colors[static_cast<size_t>(idx[static_cast<size_t>(i)])];
        if (Invisible(c)) continue;
        list_->Triangle(clip, ToScreen(cam, wa), ToScreen(cam, wb), ToScreen(cam, wc), c);
    }
}

void DrawListBuilder::AddParticles(const Box& clip, const Camera& cam, const ParticleSystem& ps) {
    std::vector<ParticleSystem::DrawParticle>& drawables = drawables_;
    drawables.clear();
    ps.CollectDrawables(drawables);
    // The disc is rasterised on first use and then kept for later frames and for other particle
    // systems.
    if (!dot_) {
        // One soft-edged disc, tinted per particle.
        Shape disc;
        disc.kind = ShapeKind::Circle;
        disc.width = disc.height = 32;
        dot_ = RasterizeShape(disc);
    }
    DrawTexture tex;
    tex.texture = dot_.get();
    tex.width = dot_->width();
    tex.height = dot_->height();
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);
    const Transform* ct = cam.transform();
    Vector3 camPos = ct->position(), forward = ct->forward();
    particleOrder_.clear();
    for (size_t i = 0; i < drawables.size(); ++i)
        particleOrder_.push_back({Vector3::Dot(drawables[i].position - camPos, forward), i});
    // Particles are sorted among themselves only; the system as a whole already has its place in
    // the camera's order.
    std::sort(particleOrder_.begin(), particleOrder_.end(),
              [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, i] : particleOrder_) {
        const ParticleSystem::DrawParticle& p = drawables[i];
        if (depth < cam.nearClipPlane) continue;
        // World units per pixel at this depth turn the particle's size into pixels: 0.02 units at
        // 0.05 per pixel are 0.4 pixels, under the half-pixel limit below and so skipped.
        float unitsPerPixel = cam.WorldUnitsPerPixel(depth);
        if (unitsPerPixel <= 0) continue;
        float side = p.size / unitsPerPixel;
        if (side < 0.5f) continue;
        if (Invisible(p.color)) continue;
        Vector2 c = ToScreen(cam, p.position);
        // The quad is built in screen space, centred on the projected position, so a particle
        // always faces the viewer and is never rotated.
        SubQuad(*list_, clip, p.color, {c.x - side / 2, c.y - side / 2}, {side, 0}, {0, side}, 0, 1, 0, 1, 0,
                tw, th, 0)
            .texture = tex;
    }
}

// Returns the layout stored for this owner, redoing it only when the font, text or a setting
// differs from last time. The owner is just a key. The result refers to the cache entry itself, so
// another call for the same owner with other settings overwrites what an earlier reference shows.
const TextLayout& DrawListBuilder::Layout(const void* owner, Font& font, const std::string& text,
                                          const TextLayoutSettings& s) {
    CachedLayout& c = layouts_[owner];
    // Marked on hits as well as misses, or texts that never change would be pruned in Build while
    // still on screen.
    c.lastUsedFrame = frameCount_;
    if (c.font == &font && c.pixelSize == s.pixelSize && c.boxWidth == s.boxWidth &&
        c.boxHeight == s.boxHeight && c.alignment == static_cast<int>(s.alignment) && c.wrap == s.wrap &&
        c.truncate == s.truncate && c.lineSpacing == s.lineSpacing && c.text == text)
        return c.layout;
    c.font = &font;
    c.pixelSize = s.pixelSize;
    c.boxWidth = s.boxWidth;
    c.boxHeight = s.boxHeight;
    c.alignment = static_cast<int>(s.alignment);
    c.wrap = s.wrap;
    c.truncate = s.truncate;
    c.lineSpacing = s.lineSpacing;
    c.text = text;
    font.Layout(text, s, c.layout);
    return c.layout;
}

void DrawListBuilder::AddLayout(const Box& clip, const TextLayout& layout, float left, float top,
                                Color tint) {
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.glyph->width <= 0 || g.glyph->height <= 0) continue;
        // Positions are rounded to whole pixels so that glyph bitmaps are copied without
        // resampling. Layout y runs down from the top while screen y runs up, hence the
        // subtraction: top = 100 and g.y = 12.4 give a baseline of 88, and a glyph top of 9 then
        // puts its highest row at 88 + 9 - 1 = 96.
        int x = static_cast<int>(std::lround(left + g.x)) + g.glyph->left;
        int baseline = static_cast<int>(std::lround(top - g.y));
        list_->Glyph(clip, *g.glyph, x, baseline + g.glyph->top - 1, tint);
    }
}

void DrawListBuilder::AddTextMesh(const Box& clip, const Camera& cam, const TextMesh& tm) {
    auto font = tm.effectiveFont();
    if (!font || tm.text.empty()) return;
    float z =
        Vector3::Dot(tm.transform()->position() - cam.transform()->position(), cam.transform()->forward());
    float unitsPerPixel = cam.WorldUnitsPerPixel(z);
    if (unitsPerPixel <= 0) return;
    float scale = tm.transform()->lossyScale().y;
    // Size in font pixels, times world units per font pixel, times the object's scale, over world
    // units per screen pixel: 20 * 0.1 * 1 / 0.05 = 40. Laying out at the final size keeps the
    // glyphs sharp.
    int px = static_cast<int>(std::lround(static_cast<float>(tm.effectiveFontSize()) *
                                          tm.unitsPerFontPixel() * scale / unitsPerPixel));
    if (px < 1) return;
    Color c = tm.color;
    auto mat = tm.sharedMaterial();
    if (mat && mat->HasProperty("_Color")) c = c * mat->color();
    TextLayoutSettings s;
    s.pixelSize = px;
    s.wrap = false;
    s.lineSpacing = tm.lineSpacing;
    // The first layout has no box and only measures the text. Its size then serves as the box of
    // the second, in which shorter lines are aligned against the widest.
    const TextLayout& measured = Layout(&tm, *font, tm.text, s);
    float w = measured.width, h = measured.height;
    static const TextAnchor columns[3] = {TextAnchor::UpperLeft, TextAnchor::UpperCenter,
                                          TextAnchor::UpperRight};
    s.boxWidth = w;
    s.boxHeight = h;
    s.alignment = columns[static_cast<int>(tm.alignment)];
    // The address one byte further on is a second cache key for the same text mesh. With a single
    // key the two layouts would evict each other every frame. It is only compared, never read
    // through.
    const TextLayout& placed = Layout(reinterpret_cast<const char*>(&tm) + 1, *font, tm.text, s);
    Vector2 at = ToScreen(cam, tm.transform()->position());
    // The anchor is the point of the text block that sits on the object's position: a width of 100
    // and a fraction of 0.5 start the text 50 pixels to the left.
    float left = at.x - w * HorizontalFraction(tm.anchor);
    float top = at.y + h * VerticalFraction(tm.anchor);
    if (Invisible(c)) return;
    AddLayout(clip, placed, left, top, c);
}

DrawListBuilder::Box DrawListBuilder::ClipOf(const UIDrawItem& item) const {
    if (!item.clipped) return frame_;
    return frame_.Intersect(
        Box::FromRect(item.clip.xMin(), item.clip.yMin(), item.clip.xMax(), item.clip.yMax()));
}

// The last widget whose own quad paints the whole frame opaque: a plain image (no sprite, whose texels
// may be transparent; not filled) in an opaque colour. It is drawn alone into the scratch list, so the test
// is the one the draw list itself makes of what it shows.
DrawListBuilder::Cover DrawListBuilder::FindCover(const UIRenderList& ui) {
    auto batches = ui.batches();
    const std::vector<size_t>& order = ui.order();
    // Goes from the topmost widget down, so the first hit is the highest cover and leaves the
    // least to draw.
    for (size_t position = order.size(); position-- > 0;) {
        const UICanvasBatch& batch = batches[order[position]];
        for (size_t item = batch.items.size(); item-- > 0;) {
            const UIDrawItem& it = batch.items[item];
            auto* image = dynamic_cast<Image*>(it.graphic);
            if (!image || image->type == Image::Type::Filled || Usable(image->activeSprite())) continue;
            // A cheap test that spares most widgets the trial drawing: colour, tint and inherited
            // alpha must multiply to at least 1.
            if ((image->color * image->tint()).a * it.alpha < 1) continue;
            const Box clip = ClipOf(it);
            if (clip.Empty()) continue;
            // AddImage writes to list_, so the pointer is swapped for the trial and restored
            // before any return; otherwise the rest of the frame would go to the scratch list.
            DrawList* list = list_;
            scratch_.Begin(list->width(), list->height());
            list_ = &scratch_;
            AddImage(clip, it, batch, *image);
            list_ = list;
            // AddImage may add nothing, for instance for an empty rectangle, so the list is
            // checked before back() is used.
            if (!scratch_.commands().empty() && scratch_.Covers(scratch_.commands().back()))
                return {true, position, item};
        }
    }
    return {};
}

void DrawListBuilder::AddUI(const UIRenderList& ui, const Cover& cover) {
    auto batches = ui.batches();
    const std::vector<size_t>& order = ui.order();
    for (size_t position = cover.found ? cover.position : 0; position < order.size(); ++position) {
        const UICanvasBatch& batch = batches[order[position]];
        // Only the cover's own batch starts part-way. With the cover at position 2, item 3,
        // batches 0 and 1 are skipped, batch 2 starts at item 3 and batch 3 at item 0.
        const size_t first = cover.found && position == cover.position ? cover.item : 0;
        for (size_t i = first; i < batch.items.size(); ++i) {
            const UIDrawItem& item = batch.items[i];
            Box clip = ClipOf(item);
            if (clip.Empty()) continue;
            if (auto* image = dynamic_cast<Image*>(item.graphic))
                AddImage(clip, item, batch, *image);
            else if (auto* text = dynamic_cast<Text*>(item.graphic))
                AddText(clip, item, *text);
            else
                continue;
            ++stats_.widgets;
        }
    }
}

// Draws an image in one of three ways: nine patches for a sliced sprite with a border, one
// wrapping quad for a tiled sprite, and otherwise one quad cut down to the drawn and filled part.
// Position comes from the item's screen corners, while rt->rect() gives the size in canvas units
// for the fractions.
void DrawListBuilder::AddImage(const Box& clip, const UIDrawItem& item, const UICanvasBatch& batch,
                               Image& image) {
    Color c = image.color * image.tint();
    c.a *= item.alpha;
    if (Invisible(c)) return;
    RectTransform* rt = image.rectTransform();
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // Corner 0 is the origin, corner 3 lies along the s axis and corner 1 along the t axis.
    Vector2 o = item.corners[0], as = item.corners[3] - item.corners[0],
            at = item.corners[1] - item.corners[0];
    auto sprite = image.activeSprite();
    bool hasSprite = Usable(sprite);
    DrawTexture tex;
    if (hasSprite) tex = ViewOf(*sprite);
    const float tw = static_cast<float>(tex.width), th = static_cast<float>(tex.height);

    Image::Type type = image.type;
    // Slicing and tiling mean nothing without a sprite, but a fill still cuts a plain coloured
    // rectangle, so that type is kept.
    if (!hasSprite && type != Image::Type::Filled) type = Image::Type::Simple;
    if (type == Image::Type::Sliced && hasSprite && sprite->hasBorder()) {
        float canvasPpu = batch.root ? batch.root->referencePixelsPerUnit : 100;
        // Canvas units per texel: a canvas at 100 and a sprite at 50 pixels per unit give 2. An
        // 8-texel border on a rectangle 80 wide then takes 8 * 2 / 80 = 0.2 of it.
        float unitsPerTexel = canvasPpu / sprite->pixelsPerUnit();
        Vector4 bd = sprite->border();
        float border[4] = {bd.x, bd.y, bd.z, bd.w};
        AddSliced(clip, o, as, at, tex, c, border, bd.x * unitsPerTexel / r.width,
                  bd.y * unitsPerTexel / r.height, bd.z * unitsPerTexel / r.width,
                  bd.w * unitsPerTexel / r.height, image.fillCenter);
        return;
    }
    if (type == Image::Type::Tiled && hasSprite) {
        float canvasPpu = batch.root ? batch.root->referencePixelsPerUnit : 100;
        float unitsPerTexel = canvasPpu / sprite->pixelsPerUnit();
        DrawTexture wrapped = tex;
        wrapped.wrap = true;
        // One quad whose texel range exceeds the sprite does the tiling. A rectangle 200 by 200 at
        // 2 units per texel spans 100 texels each way; on a sprite 32 high, v runs from 32 to -68.
        // Starting at th puts a whole tile at the bottom left, with cut ones at the right and top.
        SubQuad(*list_, clip, c, o, as, at, 0, 1, 0, 1, 0, r.width / unitsPerTexel, th,
                th - r.height / unitsPerTexel)
            .texture = wrapped;
        return;
    }
    // Simple or filled: the drawn part of the rectangle, then the filled part of that.
    Rect dr = image.DrawRect();
    // The drawn part as fractions of the full rectangle: with r.x = -50, r.width = 100 and dr.x =
    // -25, sa is 0.25.
    float sa = (dr.x - r.x) / r.width, sb = (dr.xMax() - r.x) / r.width;
    float ta = (dr.y - r.y) / r.height, tb = (dr.yMax() - r.y) / r.height;
    float fa = 0, fb = 1, ga = 0, gb = 1;  // fractions of the drawn part
    bool radial = false;
    if (type == Image::Type::Filled) {
        float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        switch (image.fillMethod) {
            case Image::FillMethod::Horizontal:
                // Origin 1 fills from the far edge: an amount of 0.3 keeps 0.7 to 1, any other
                // origin 0 to 0.3.
                if (image.fillOrigin == 1)
                    fa = 1 - f;
                else
                    fb = f;
                break;
            case Image::FillMethod::Vertical:
                if (image.fillOrigin == 1)
                    ga = 1 - f;
                else
                    gb = f;
                break;
            default:
                // A complete radial fill is the plain quad, so the angle test is left out at an
                // amount of 1.
                radial = f < 1;
                break;
        }
    }
    Vector2 qo = o + as * sa + at * ta, qs = as * (sb - sa), qt = at * (tb - ta);
    // The texels are cut by the same fractions as the quad, so a fill reveals the image and does
    // not squeeze it: with tw = 64 and fa = 0.7, u starts at 44.8.
    DrawCommand& q =
        SubQuad(*list_, clip, c, qo, qs, qt, fa, fb, ga, gb, tw * fa, tw * fb, th * (1 - ga), th * (1 - gb));
    if (hasSprite) q.texture = tex;
    if (radial) {
        q.radial = RadialOf(image);
        // The sweep is measured over the drawn rectangle, so it gets the same origin and axes as
        // the quad.
        q.radial.origin = qo;
        q.radial.axisS = qs;
        q.radial.axisT = qt;
    }
}

// A best-fit text's size is a bisection of layouts: kept while the text, its box and its settings stay.
int DrawListBuilder::FittedSize(Text& text, Font& font, const std::string& shown, float width, float height) {
    // Without best fit there is no search worth saving, so the cache is bypassed.
    if (!text.resizeTextForBestFit) return text.FittedFontSize(width, height);
    CachedFit& c = fits_[&text];
    c.lastUsedFrame = frameCount_;
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Anything that can change the fitted size has to be compared here and stored below; a setting
    // left out would keep an old size on screen. Colour and alignment are not part of the key.
    if (c.font == &font && c.width == width && c.height == height && c.minSize == text.resizeTextMinSize &&
        c.maxSize == text.resizeTextMaxSize && c.wrap == wrap && c.lineSpacing == text.lineSpacing &&
        c.text == shown)
        return c.size;
    c.font = &font;
    c.width = width;
    c.height = height;
    c.minSize = text.resizeTextMinSize;
    c.maxSize = text.resizeTextMaxSize;
    c.wrap = wrap;
    c.lineSpacing = text.lineSpacing;
    c.text = shown;
    c.size = text.FittedFontSize(width, height);
    return c.size;
}

void DrawListBuilder::AddText(const Box& clip, const UIDrawItem& item, Text& text) {
    auto font = text.effectiveFont();
    if (!font) return;
    Color c = text.color * text.tint();
    c.a *= item.alpha;
    if (Invisible(c)) return;
    Rect r = text.rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // Text is laid out upright in the bounding box of the item's four corners, so a rotated widget
    // moves and resizes its text but does not turn it.
    float minX = item.corners[0].x, maxX = minX, minY = item.corners[0].y, maxY = minY;
    for (const Vector2& p : item.corners)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
        maxY = std::max(maxY, p.y);
    // Screen pixels per canvas unit: a rectangle 40 high that covers 60 pixels gives 1.5.
    float scale = (maxY - minY) / r.height;
    std::string shown = text.displayText();
    if (shown.empty() || scale <= 0) return;
    TextLayoutSettings s;
    // The fit is done in canvas units and scaled afterwards, so a size of 20 at scale 1.5 becomes
    // 30 pixels. The cached fit therefore stays valid when only the screen scale changes.
    s.pixelSize = static_cast<int>(
        std::lround(static_cast<float>(FittedSize(text, *font, shown, r.width, r.height)) * scale));
    if (s.pixelSize < 1) return;
    s.boxWidth = maxX - minX;
    s.boxHeight = maxY - minY;
    s.alignment = text.alignment;
    s.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = text.lineSpacing;
    // Screen y grows upwards, so maxY is the top edge from which the lines run down.
    AddLayout(clip, Layout(&text, *font, shown, s), minX, maxY, c);
}

}  // namespace frontend
