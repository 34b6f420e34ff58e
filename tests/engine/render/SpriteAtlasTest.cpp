// Atlas files: shapes drawn into sprites, images cut from PNGs next to the atlas, positions in errors, and
// the resource loaders (atlases, "atlas:sprite" paths, PNG sprites).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/Resources.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Gives each test a temporary assets folder holding one known PNG. The folder must exist and
// assets_ must be set before the base SetUp, since AssetsDir() hands that path to the engine;
// TearDown goes the other way round and removes the folder after the engine has shut down.
class SpriteAtlasTest : public test::EngineFixture {
protected:
    std::string assets_;
    std::string AssetsDir() const override { return assets_; }
    void SetUp() override {
        assets_ = test::MakeTempDir("crossroads-atlas-");
        std::filesystem::create_directories(assets_ + "/sprites");
        // A 4 x 2 image: the left half red, the right half blue.
        std::vector<uint8_t> px;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                px.insert(px.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
        std::string error;
        ASSERT_TRUE(WritePng(assets_ + "/sprites/sheet.png", px.data(), 4, 2, error)) << error;
        RegisterRenderTypes();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        test::RemoveTree(assets_);
    }
    // The path is relative to assets_ and its folder must already exist, because opening a file
    // for writing creates no directories.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(assets_ + "/" + path) << text;
    }
    // Parses text as if it were the file sprites/t.atlas. That name appears in error positions,
    // image paths are taken from the sprites folder, and assets_ is the root they must stay
    // inside.
    std::shared_ptr<SpriteAtlas> Parse(const std::string& text, std::string& error) {
        return SpriteAtlas::Parse(text, "sprites/t.atlas", assets_ + "/sprites", assets_, error);
    }
};

TEST_F(SpriteAtlasTest, ShapesBecomeSpritesWithTheirSizePivotAndBorder) {
    std::string error;
    auto atlas = Parse(R"({"pixelsPerUnit": 50, "sprites": {
        "b": {"shape": "roundedRect", "size": [40, 20], "radius": 6, "fill": "#ff0000", "outlineWidth": 2, "outline": "#00ff00"},
        "c": {"shape": "circle", "size": [10, 10], "pivot": [0.5, 0], "pixelsPerUnit": 10}
    }})",
                       error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->spriteCount(), 2);
    auto b = atlas->GetSprite("b");
    EXPECT_EQ(b->rect().width, 40);
    // The atlas-wide 50 px per unit applies here, so 40 px is 0.8 units.
    EXPECT_FLOAT_EQ(b->size().x, 0.8f);
    EXPECT_EQ(b->border(), Vector4(8, 8, 8, 8));  // radius + outline
    EXPECT_EQ(b->texture()->GetPixel(20, 10), Color(1, 0, 0, 1));
    EXPECT_EQ(b->texture()->GetPixel(20, 0).g, 1.0f);  // the outline along the top edge
    EXPECT_EQ(b->texture()->GetPixel(0, 0).a, 0.0f);   // the rounded corner is empty
    auto c = atlas->GetSprite("c");
    // Sprite c has its own 10 px per unit, so its 10 px make 1 unit. Its pivot is the middle of
    // the bottom edge, which puts the centre of the bounds half a unit above it.
    EXPECT_EQ(c->bounds().center, Vector3(0, 0.5f, 0));
    EXPECT_EQ(c->bounds().size(), Vector3(1, 1, 0));
    EXPECT_FALSE(atlas->GetSprite("missing"));
}

TEST_F(SpriteAtlasTest, ImagesAreCutFromPngsBesideTheAtlas) {
    std::string error;
    auto atlas = Parse(
        R"({"sprites": {"right": {"image": "sheet.png", "rect": [2, 0, 2, 2]}, "all": {"image": "sheet.png"}}})",
        error);
    ASSERT_TRUE(atlas) << error;
    auto right = atlas->GetSprite("right");
    EXPECT_EQ(right->texture()->width(), 2);
    // The rect starts at column 2, so the first pixel of the cut is the first blue one of the
    // sheet. Without a rect, as in "all", the whole image is used.
    EXPECT_EQ(right->texture()->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(atlas->GetSprite("all")->texture()->GetPixel(0, 1), Color(1, 0, 0, 1));
}

TEST_F(SpriteAtlasTest, ErrorsNameTheirPlace) {
    // Each message is a part of the full error text. In the first case column 29 is the opening
    // quote of "hexagon", so the position points at the value and counts from 1. The rect [3, 0,
    // 2, 2] needs columns up to 5 of an image 4 wide.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"sprites\": {\"x\": {\"shape\": \"hexagon\", \"size\": [4, 4]}}}", "t.atlas:1:29: unknown shape"},
        {"{\"sprites\": {\"x\": {\"shape\": \"rect\"}}}", "needs \"size\""},
        {"{\"sprites\": {\"x\": {\"image\": \"sheet.png\", \"rect\": [3, 0, 2, 2]}}}",
         "the rect leaves the image"},
        {"{\"sprites\": {\"x\": {\"image\": \"../../etc/passwd\"}}}", "outside the assets folder"},
        {"{\"sprites\": {\"x\": {\"image\": \"none.png\"}}}", "cannot open"},
        {"{\"sprites\": {\"x\": {\"shape\": \"rect\", \"size\": [4, 4], \"color\": \"#fff\"}}}",
         "unknown sprite member 'color'"},
        {"{\"sprites\": {\"x\": {\"shape\": \"polygon\", \"size\": [4, 4], \"points\": [[0, 0], [1, 1]]}}}",
         "3 or more"},
        {"{\"sprite\": {}}", "unknown atlas member 'sprite'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(SpriteAtlasTest, ResourcesLoadAtlasesAndSpritePaths) {
    Write("sprites/ui.atlas", R"({"sprites": {"dot": {"shape": "circle", "size": [8, 8]}}})");
    // Resource paths are relative to the assets folder and have no extension.
    auto atlas = Resources::Load<SpriteAtlas>("sprites/ui");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(Sprite::Load("sprites/ui:dot"), atlas->GetSprite("dot"));  // cached: the same sprite
    auto whole = Sprite::Load("sprites/sheet");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rect().width, 4);
    // A missing sprite gives an empty result and a log line that names both the atlas and the
    // sprite. The same PNG can be loaded as a sprite and as a texture.
    EXPECT_FALSE(Sprite::Load("sprites/ui:nothing"));
    EXPECT_TRUE(Logged("atlas 'sprites/ui' has no sprite 'nothing'"));
    EXPECT_TRUE(Resources::Load<Texture2D>("sprites/sheet"));
}

TEST(ShapeRasterizer, CoverageIsFullInsideEmptyOutsideAndPartialOnTheEdge) {
    Shape s;
    s.kind = ShapeKind::Circle;
    s.width = s.height = 20;
    s.fill = Color(0, 0, 1, 1);
    auto tex = RasterizeShape(s);
    EXPECT_EQ(tex->GetPixel(10, 10), Color(0, 0, 1, 1));
    EXPECT_EQ(tex->GetPixel(0, 0).a, 0.0f);
    // The circle has radius 10 around (10, 10). This pixel's centre, (0.5, 10.5), lies about 9.51
    // away and so inside, but its outer corner (0, 11) is about 10.05 away, so its coverage is
    // below 1.
    float edge = tex->GetPixel(0, 10).a;  // the leftmost column at mid-height straddles the rim
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 1.0f);
}

TEST(ShapeRasterizer, DistancesOfEachKindSignTheInside) {
    Shape capsule;
    capsule.kind = ShapeKind::Capsule;
    capsule.width = 40, capsule.height = 10;
    // The distance is negative inside and positive outside. The capsule has radius 5 around the
    // line y = 5, so (20, 15) is 10 - 5 = 5 outside. The end circle is centred at (5, 5), about
    // 5.66 from (1, 1), which leaves that corner outside too.
    EXPECT_LT(ShapeDistance(capsule, {20, 5}), 0);
    EXPECT_NEAR(ShapeDistance(capsule, {20, 15}), 5, 1e-4f);
    EXPECT_GT(ShapeDistance(capsule, {1, 1}), 0);  // the rounded end leaves the corner out
    Shape tri;
    tri.kind = ShapeKind::Polygon;
    tri.width = tri.height = 10;
    tri.points = {{0, 0}, {10, 0}, {0, 10}};
    // The long side is the line x + y = 10: (2, 2) adds up to 4 and is inside, (8, 8) to 16 and is
    // outside.
    EXPECT_LT(ShapeDistance(tri, {2, 2}), 0);
    EXPECT_GT(ShapeDistance(tri, {8, 8}), 0);
}

}  // namespace
