// The draw list's fingerprint decides whether a frame is drawn at all: it must change with anything that
// changes a pixel (a moved quad, a tint, a texture's new contents, another texture at the same place), and
// stay equal for an equal frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::Texture2D;

void Frame(DrawList& list, const Texture2D& texture, float x, Color tint) {
    list.Begin(64, 64);
    list.Fill({0, 0, 64, 64}, Color::black());
    auto& q = list.Quad({0, 0, 64, 64}, {x, 0}, {8, 0}, {0, 8}, tint);
    q.texture = {&texture, 0, 0, texture.width(), texture.height()};
}

TEST(DrawListTest, TheFingerprintFollowsEverythingAFrameShows) {
    auto texture = std::make_unique<Texture2D>(4, 4, Color(1, 0, 0, 1));
    DrawList list;
    Frame(list, *texture, 2, Color::white());
    const uint64_t first = list.Fingerprint();
    Frame(list, *texture, 2, Color::white());
    EXPECT_EQ(list.Fingerprint(), first);  // the same frame again: nothing to draw

    Frame(list, *texture, 3, Color::white());
    EXPECT_NE(list.Fingerprint(), first);
    Frame(list, *texture, 2, Color(1, 1, 1, 0.5f));
    EXPECT_NE(list.Fingerprint(), first);

    texture->SetPixel(0, 0, Color(0, 1, 0, 1));
    texture->Apply();  // new contents, same texture
    Frame(list, *texture, 2, Color::white());
    const uint64_t applied = list.Fingerprint();
    EXPECT_NE(applied, first);

    // A copy has contents of its own: never taken for the original, even at a reused address.
    Texture2D copy = *texture;
    EXPECT_NE(copy.serial(), texture->serial());
    texture.reset();
    auto other = std::make_unique<Texture2D>(4, 4, Color(0, 0, 1, 1));
    Frame(list, *other, 2, Color::white());
    EXPECT_NE(list.Fingerprint(), applied);
}

TEST(DrawListTest, ARadialFillKeepsTheSweptPart) {
    engine::DrawRadial r;
    r.on = true;
    r.centre = {0.5f, 0.5f};
    r.start = 90;  // from the top
    r.limit = 90;  // a quarter
    r.clockwise = true;
    EXPECT_TRUE(r.Keeps(0.6f, 0.9f));   // just right of the top: swept first
    EXPECT_TRUE(r.Keeps(0.9f, 0.6f));   // just above the right
    EXPECT_FALSE(r.Keeps(0.9f, 0.4f));  // below the right: past a quarter
    EXPECT_FALSE(r.Keeps(0.4f, 0.9f));  // left of the top: the last part of the turn
    r.clockwise = false;
    EXPECT_TRUE(r.Keeps(0.4f, 0.9f));
    EXPECT_FALSE(r.Keeps(0.6f, 0.9f));
}

}  // namespace
