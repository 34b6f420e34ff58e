#pragma once
// Walks the running engine's scene graph into one frame's draw list: for every camera in increasing depth,
// its background and the renderers it sees (sprites, meshes, text meshes, particles), sorted by sorting
// layer, order and distance; then the UI canvases over them in sorting order (images with their fill, slice
// and tile modes, texts, canvas-group alpha, mask clipping). Both drawing back-ends consume the list.
//
//   frontend::DrawListBuilder builder;
//   engine::DrawList list;
//   builder.Build(list, Screen::width(), Screen::height());
//
// Glyphs, text layouts and best-fit sizes are cached, so a steady frame neither rasterises nor lays out
// text again. What lies under the UI's last opaque widget that covers the whole frame (a full-screen menu
// over a running level) is never seen: the cameras and the widgets below it are not walked at all.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList.h"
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
class UIRenderList;
}  // namespace engine

namespace frontend {

class DrawListBuilder {
public:
    struct Stats {
        int renderers = 0;     // world renderers drawn
        int widgets = 0;       // UI widgets drawn
        bool covered = false;  // an opaque widget covers the frame: nothing under it was walked
    };

    // The frame is width x height pixels (the screen's size).
    void Build(engine::DrawList& list, int width, int height);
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
    struct CachedFit {
        std::string text;
        const engine::Font* font = nullptr;
        float width = 0, height = 0;
        int minSize = 0, maxSize = 0;
        bool wrap = false;
        float lineSpacing = 0;
        int size = 0;
        int lastUsedFrame = 0;
    };
    // Where the UI's last opaque full-frame widget is: the position in the canvases' order and the item.
    struct Cover {
        bool found = false;
        size_t position = 0, item = 0;
    };
    using Box = engine::PixelBox;

    void AddCamera(const engine::Camera& cam);
    void AddSprite(const Box& clip, const engine::Camera& cam, const engine::SpriteRenderer& sr);
    void AddMesh(const Box& clip, const engine::Camera& cam, engine::MeshRenderer& mr);
    void AddTextMesh(const Box& clip, const engine::Camera& cam, const engine::TextMesh& tm);
    void AddParticles(const Box& clip, const engine::Camera& cam, const engine::ParticleSystem& ps);
    Box ClipOf(const engine::UIDrawItem& item) const;
    Cover FindCover(const engine::UIRenderList& ui);
    void AddUI(const engine::UIRenderList& ui, const Cover& cover);
    int FittedSize(engine::Text& text, engine::Font& font, const std::string& shown, float width,
                   float height);
    void AddImage(const Box& clip, const engine::UIDrawItem& item, const engine::UICanvasBatch& batch,
                  engine::Image& image);
    void AddText(const Box& clip, const engine::UIDrawItem& item, engine::Text& text);
    const engine::TextLayout& Layout(const void* owner, engine::Font& font, const std::string& text,
                                     const engine::TextLayoutSettings& settings);
    void AddLayout(const Box& clip, const engine::TextLayout& layout, float left, float top,
                   engine::Color tint);
    void AddSliced(const Box& clip, engine::Vector2 o, engine::Vector2 as, engine::Vector2 at,
                   const engine::DrawTexture& tex, engine::Color tint, float texelBorder[4], float fl,
                   float fb, float fr, float ft, bool fillCenter);

    engine::DrawList* list_ = nullptr;
    Box frame_;
    Stats stats_;
    std::vector<Sorted> sorted_;
    std::vector<std::pair<float, int>> triangles_;
    std::vector<engine::ParticleSystem::DrawParticle> drawables_;
    std::vector<std::pair<float, size_t>> particleOrder_;
    std::shared_ptr<engine::Texture2D> dot_;
    std::unordered_map<const void*, CachedLayout> layouts_;
    std::unordered_map<const void*, CachedFit> fits_;
    engine::DrawList scratch_;  // one widget drawn alone, to see whether it covers the frame
    int frameCount_ = 0;
};

}  // namespace frontend
