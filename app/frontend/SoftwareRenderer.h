#pragma once
// Draws the running engine's scene graph into a frame, in software: for every camera in increasing depth,
// its background and the renderers it sees (sprites, meshes, text meshes, particles), sorted by sorting
// layer, order and distance; then the UI canvases over them in sorting order (images with their fill, slice
// and tile modes, texts, canvas-group alpha, mask clipping). The frame has the screen's size.
//
//   frontend::SoftwareRenderer renderer;
//   frontend::Surface frame;
//   renderer.Render(frame);                       // after (or inside the Render hook of) Engine::Step
//   uint32_t argb = frame.At(270, 480);
//
// Textures are sampled nearest-neighbour from their premultiplied copies; glyphs and text layouts are
// cached, so a steady frame does not rasterise or lay out again.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/frontend/Raster.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Font.h"

namespace engine {
class Camera;
class Renderer;
class SpriteRenderer;
class MeshRenderer;
class TextMesh;
class Texture2D;
class Image;
class Text;
struct UIDrawItem;
struct UICanvasBatch;
}  // namespace engine

namespace frontend {

class SoftwareRenderer {
public:
    struct Stats {
        int renderers = 0;  // world renderers drawn
        int widgets = 0;    // UI widgets drawn
    };

    void Render(Surface& surface);
    const Stats& stats() const { return stats_; }

private:
    struct Sorted {
        engine::Renderer* renderer;  // or:
        const engine::ParticleSystem* particles;
        int layer, order;
        float depth;
        size_t index;
    };
    struct CachedLayout {
        std::string text;
        const engine::Font* font = nullptr;
        int pixelSize = 0;
        float boxWidth = 0, boxHeight = 0;
        int alignment = 0;
        bool wrap = false, truncate = false;
        float lineSpacing = 0;
        engine::TextLayout layout;
        int lastUsedFrame = 0;
    };

    void DrawCamera(Surface& s, const engine::Camera& cam);
    void DrawSprite(Surface& s, const ClipBox& clip, const engine::Camera& cam,
                    const engine::SpriteRenderer& sr);
    void DrawMesh(Surface& s, const ClipBox& clip, const engine::Camera& cam, engine::MeshRenderer& mr);
    void DrawTextMesh(Surface& s, const ClipBox& clip, const engine::Camera& cam, const engine::TextMesh& tm);
    void DrawParticles(Surface& s, const ClipBox& clip, const engine::Camera& cam,
                       const engine::ParticleSystem& ps);
    void DrawUI(Surface& s);
    void DrawImage(Surface& s, const ClipBox& clip, const engine::UIDrawItem& item,
                   const engine::UICanvasBatch& batch, engine::Image& image);
    void DrawText(Surface& s, const ClipBox& clip, const engine::UIDrawItem& item, engine::Text& text);
    const engine::TextLayout& Layout(const void* owner, engine::Font& font, const std::string& text,
                                     const engine::TextLayoutSettings& settings);
    void DrawLayout(Surface& s, const ClipBox& clip, const engine::TextLayout& layout, float left, float top,
                    Tint tint);

    Stats stats_;
    std::vector<Sorted> sorted_;
    std::vector<std::pair<float, int>> triangles_;
    std::vector<engine::ParticleSystem::DrawParticle> drawables_;
    std::vector<std::pair<float, size_t>> particleOrder_;
    std::shared_ptr<engine::Texture2D> dot_;
    std::unordered_map<const void*, CachedLayout> layouts_;
    int frame_ = 0;
};

}  // namespace frontend
