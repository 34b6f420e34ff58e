// Renderers: bounds, materials (shared, own copies, properties), sorting layers; and the text layout that
// UI texts and text meshes share.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Registers the render types before the base fixture sets itself up, so they are already known
// when the engine starts for a test.
class RendererTest : public test::EngineFixture {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        EngineFixture::SetUp();
    }
};

TEST_F(RendererTest, SpriteBoundsFollowPivotAndTransform) {
    auto g = Make("s");
    auto sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(std::make_shared<Texture2D>(200, 100), {0, 0, 200, 100}, {0, 0}, 100);
    g->transform()->SetPosition({1, 1, 0});
    g->transform()->SetLocalScale({2, 2, 1});
    Bounds b = sr->bounds();
    // 200 x 100 px at 100 px per unit is 2 x 1 units, and the scale doubles that to 4 x 2. With
    // the pivot in the lower-left corner the box grows right and up from the position, from (1, 1)
    // to (5, 3).
    EXPECT_EQ(b.min(), Vector3(1, 1, 0));
    EXPECT_EQ(b.max(), Vector3(5, 3, 0));
}

TEST_F(RendererTest, OwnMaterialIsCopiedOnceAndCopiesStartShared) {
    auto g = Make("m");
    g->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto mr = g->AddComponent<MeshRenderer>();
    auto shared = mr->sharedMaterial();
    EXPECT_EQ(shared, Material::Default());
    // The first call to material() copies the shared material and makes the copy the renderer's
    // own; later calls return that same copy. Changing its colour therefore leaves the default
    // material white for other renderers.
    auto own = mr->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(mr->material(), own);
    own->SetColor(Color::red());
    EXPECT_EQ(Material::Default()->color(), Color::white());
    auto copy = Instantiate(*g)->GetComponent<MeshRenderer>();
    // This has to be checked before the copy's material() is called, because that call gives the
    // copy a material of its own. The red colour shows that it is made from the material in use,
    // not from the default one.
    EXPECT_EQ(copy->sharedMaterial(), own);  // the copy draws the same material...
    EXPECT_NE(copy->material(), own);        // ...until it asks for its own
    EXPECT_EQ(copy->material()->color(), Color::red());
}

TEST_F(RendererTest, MaterialPropertiesDependOnTheShader) {
    Material sprite("Sprites/Default"), texture("Unlit/Texture");
    EXPECT_TRUE(sprite.HasProperty("_Color"));
    EXPECT_FALSE(texture.HasProperty("_Color"));
    // Reading a colour that the material lacks gives clear instead of failing, while setting one
    // adds the property, as _TintColor shows.
    EXPECT_EQ(texture.GetColor("_Color"), Color::clear());
    texture.SetColor("_TintColor", Color::green());
    EXPECT_TRUE(texture.HasProperty("_TintColor"));
    EXPECT_FALSE(texture.HasProperty("_MainTex"));
}

TEST_F(RendererTest, SortingLayersKeepTheirConfiguredOrderAndNewNamesGoInFront) {
    SortingLayer::Define({"Background", "Default", "Foreground"});
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Foreground"), 2);
    // An id is not a position: Default has id 0 though it stands second, with value 1. Drawing
    // order comes from the value, and a renderer stores the id.
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    // Looking up an unknown name is enough to add it, after the three defined layers, so its value
    // is 3.
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Popups"), 3);
    auto sr = Make("s")->AddComponent<SpriteRenderer>();
    sr->SetSortingLayerID(SortingLayer::NameToID("Foreground"));
    EXPECT_EQ(sr->sortingLayerName(), "Foreground");
    EXPECT_EQ(sr->sortingLayerValue(), 2);
}

TEST_F(RendererTest, RegistryListsAwakeRenderersUntilTornDown) {
    // The count is compared with this starting value, so renderers registered earlier do not
    // matter. Disabling makes a renderer invisible, but it leaves the list when it is destroyed.
    size_t before = Renderer::All().size();
    auto sr = Make("s")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(Renderer::All().size(), before + 1);
    sr->SetEnabled(false);
    EXPECT_FALSE(sr->isVisible());
    Object::Destroy(sr->gameObject());
    Step();
    EXPECT_EQ(Renderer::All().size(), before);
}

TEST_F(RendererTest, TextMeshBoundsSitAroundItsAnchor) {
    auto tm = Make("t")->AddComponent<TextMesh>();
    tm->text = "Hi";
    tm->anchor = TextAnchor::MiddleCenter;
    Bounds b = tm->bounds();
    EXPECT_NEAR(b.center.x, 0, 1e-4f);
    EXPECT_NEAR(b.center.y, 0, 1e-4f);
    EXPECT_GT(b.size().x, 0.5f);  // 13 px font, 0.1 units a pixel: a bit over a unit for two letters
    tm->anchor = TextAnchor::UpperLeft;
    // With the upper-left anchor at the origin the text extends right and down, so its left and
    // top edges are at 0.
    EXPECT_NEAR(tm->bounds().min().x, 0, 1e-4f);
    EXPECT_NEAR(tm->bounds().max().y, 0, 1e-4f);
}

class TextLayoutTest : public RendererTest {
protected:
    std::shared_ptr<Font> font;
    // The base SetUp comes first, then the font is fetched. A failed assertion here keeps the test
    // body from running, so the tests can use font without checking it.
    void SetUp() override {
        RendererTest::SetUp();
        font = Font::Default();
        ASSERT_TRUE(font);
    }
    // Lays the text out into a fresh TextLayout, so no glyphs carry over between calls. The
    // settings are taken by value, and a test can go on changing its own between calls.
    TextLayout Lay(const std::string& text, TextLayoutSettings s) {
        TextLayout l;
        font->Layout(text, s, l);
        return l;
    }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsTooLongForTheBox) {
    TextLayoutSettings s;
    s.pixelSize = 20;
    // Measured before boxWidth is set, so this is the word's natural width. A box of 1.5 words
    // holds one word of four letters but not two, and about six of the eight unbroken letters,
    // which leaves a second line for the rest.
    float wordWidth = Lay("aaaa", s).width;
    s.boxWidth = wordWidth * 1.5f;
    EXPECT_EQ(Lay("aaaa aaaa aaaa", s).lineCount, 3);
    EXPECT_EQ(Lay("aaaaaaaa", s).lineCount, 2);  // broken between letters
    s.wrap = false;
    EXPECT_EQ(Lay("aaaa aaaa aaaa", s).lineCount, 1);
    // The final newline opens an empty third line.
    EXPECT_EQ(Lay("a\nb\n", s).lineCount, 3);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    TextLayoutSettings s;
    s.pixelSize = 20;
    s.boxWidth = 300;
    s.boxHeight = 100;
    float w = Lay("Hi", s).width;
    s.alignment = TextAnchor::UpperRight;
    auto right = Lay("Hi", s);
    EXPECT_NEAR(right.glyphs.front().x, 300 - w, 0.01f);
    s.alignment = TextAnchor::LowerCenter;
    auto low = Lay("Hi", s);
    EXPECT_NEAR(low.glyphs.front().x, (300 - w) / 2, 0.01f);
    // A glyph's y is its baseline, measured down from the top of the box: the last line starts one
    // line height above 100, and its baseline lies an ascent below that.
    EXPECT_NEAR(low.glyphs.front().y, 100 - font->LineHeight(20) + font->Ascent(20), 0.01f);
}

TEST_F(TextLayoutTest, TruncateKeepsOnlyWholeLinesThatFit) {
    TextLayoutSettings s;
    s.pixelSize = 20;
    s.boxHeight = font->LineHeight(20) * 2.5f;
    s.truncate = true;
    auto l = Lay("1\n2\n3\n4", s);
    // The line count and the height still describe all four lines; truncation just drops the
    // glyphs of lines that do not fit whole.
    EXPECT_EQ(l.lineCount, 4);
    ASSERT_EQ(l.glyphs.size(), 2u);  // "1" and "2"
    EXPECT_NEAR(l.height, font->LineHeight(20) * 4, 0.01f);
}

TEST(Utf8, DecodesMultiByteAndReplacesMalformedBytes) {
    std::vector<char32_t> cps;
    DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xC3", cps);
    // The sequences of two, three and four bytes give one code point each. 0xFF cannot start a
    // sequence and the last 0xC3 lacks its second byte, so each of them becomes U+FFFD.
    EXPECT_EQ(cps, (std::vector<char32_t>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 0xFFFD}));
}

}  // namespace
