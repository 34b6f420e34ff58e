#pragma once
// Sprites by name, loaded from an atlas file (assets/sprites/NAME.atlas, JSON). A sprite is either drawn
// from a shape description or cut from a PNG image next to the atlas file, so the game needs no binary
// art beyond what it chooses to add.
//
//   auto ui = Resources::Load<SpriteAtlas>("sprites/ui");
//   std::shared_ptr<Sprite> button = ui->GetSprite("button");
//
// File format (members in any order; comments allowed):
//   {
//     "pixelsPerUnit": 100,                                   // default for every sprite (100)
//     "sprites": {
//       "button": {"shape": "roundedRect", "size": [240, 72], "radius": 18, "fill": "#3b82f6",
//                  "outline": "#1e3a8a", "outlineWidth": 3},  // border defaults to radius + outline
//       "knob":   {"shape": "circle", "size": [48, 48], "fill": [1, 1, 1, 1]},
//       "pill":   {"shape": "capsule", "size": [160, 40], "fill": "#22c55e"},
//       "tile":   {"shape": "rect", "size": [64, 64], "fill": "#1f2937", "border": 4},
//       "arrow":  {"shape": "polygon", "size": [64, 64], "points": [[8, 8], [56, 32], [8, 56]]},
//       "hero":   {"image": "hero.png", "rect": [0, 0, 32, 32], "pivot": [0.5, 0]}
//     }
//   }
// Per sprite: "pivot" [x, y] (0..1 from the bottom-left; default centre), "border" (a number or
// [left, bottom, right, top] pixels, for sliced images), "pixelsPerUnit". Polygon points are pixels with
// the origin at the bottom-left; image rects are pixels from the image's top-left; image paths are relative
// to the atlas file and may not leave the assets folder. Every sprite owns its texture.
// An error names file, line and column and fails the whole atlas (one log line, empty result).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas : public Asset {
public:
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    int spriteCount() const { return static_cast<int>(order_.size()); }
    // In file order.
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return order_; }
    bool CanBindTo(const Sprite& sprite) const;

    void Add(std::shared_ptr<Sprite> sprite);

    // fullPath: the file; resourcePath: its resource path (for messages and the atlas name).
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& fullPath,
                                                 const std::string& resourcePath);
    // baseDir: where image paths start; assetsDir: what they may not leave.
    static std::shared_ptr<SpriteAtlas> Parse(const std::string& text, const std::string& origin,
                                              const std::string& baseDir, const std::string& assetsDir,
                                              std::string& error);

private:
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byName_;
    std::vector<std::shared_ptr<Sprite>> order_;
};

}  // namespace engine
