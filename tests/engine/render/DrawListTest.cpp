// The draw list's fingerprint decides whether a frame is drawn at all: it must change with anything that
// changes a pixel (a moved quad, a tint, a texture's new contents, another texture at the same place), and
// stay equal for an equal frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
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

// Each field a back-end reads, changed alone (and by a single bit where a float can be), gives another
// fingerprint: a field left out of it would leave that change on no screen.
TEST(DrawListTest, EveryFieldADrawReadsChangesTheFingerprint) {
    auto texture = std::make_unique<Texture2D>(4, 4, Color(1, 0, 0, 1));
    engine::Glyph glyph, otherGlyph;
    // The change is made to the quad before the glyph is added (a command's reference lasts until the next).
    using Change = std::function<void(engine::DrawCommand & quad, const engine::Glyph*& letter, int& top)>;
    auto build = [&](const Change& change) {
        DrawList list;
        list.Begin(64, 64);
        list.Fill({0, 0, 64, 64}, Color(0.1f, 0.2f, 0.3f, 1));
        list.Triangle({0, 0, 64, 64}, {1, 1}, {9, 1}, {1, 9}, Color::white());
        auto& quad = list.Quad({0, 0, 64, 64}, {2, 3}, {8, 0}, {0, 8}, Color::white());
        quad.texture = {texture.get(), 0, 0, 4, 4};
        quad.u0 = 0.25f, quad.uSpan = 0.5f, quad.v0 = 0.125f, quad.vSpan = 0.75f;
        quad.radial.on = true;
        quad.radial.origin = {2, 3}, quad.radial.axisS = {8, 0}, quad.radial.axisT = {0, 8};
        quad.radial.centre = {0.5f, 0.5f}, quad.radial.start = 90, quad.radial.limit = 180;
        const engine::Glyph* letter = &glyph;
        int top = 30;
        change(quad, letter, top);
        list.Glyph({0, 0, 64, 64}, *letter, 20, top, Color::white());
        return list.Fingerprint();
    };
    const float nudged = std::nextafter(2.0f, 3.0f);
    const std::pair<const char*, Change> changes[] = {
        {"clip", [](auto& q, auto&, auto&) { q.clip.y1 = 63; }},
        {"tint's alpha", [](auto& q, auto&, auto&) { q.color.a = 0.5f; }},
        {"tint's blue", [](auto& q, auto&, auto&) { q.color.b = 0.5f; }},
        {"origin by a bit", [&](auto& q, auto&, auto&) { q.origin.x = nudged; }},
        {"axis t", [](auto& q, auto&, auto&) { q.axisT.y = 9; }},
        {"u0", [](auto& q, auto&, auto&) { q.u0 = 0; }},
        {"v span", [](auto& q, auto&, auto&) { q.vSpan = 0.5f; }},
        {"texel box", [](auto& q, auto&, auto&) { q.texture.height = 3; }},
        {"wrap", [](auto& q, auto&, auto&) { q.texture.wrap = true; }},
        {"no texture", [](auto& q, auto&, auto&) { q.texture.texture = nullptr; }},
        {"no radial", [](auto& q, auto&, auto&) { q.radial.on = false; }},
        {"radial centre", [](auto& q, auto&, auto&) { q.radial.centre.y = 0.25f; }},
        {"radial limit", [](auto& q, auto&, auto&) { q.radial.limit = 170; }},
        {"radial way round", [](auto& q, auto&, auto&) { q.radial.clockwise = true; }},
        {"glyph", [&](auto&, auto& letter, auto&) { letter = &otherGlyph; }},
        {"glyph's top", [](auto&, auto&, auto& top) { top = 31; }},
        {"a quad turned triangle", [](auto& q, auto&, auto&) { q.kind = engine::DrawKind::Triangle; }},
    };
    const uint64_t base = build([](auto&, auto&, auto&) {});
    EXPECT_EQ(build([](auto&, auto&, auto&) {}), base);
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        EXPECT_NE(build(change), base);
    }
}

// What an opaque full-frame command covers is not shown: a level moving behind a full-screen menu leaves
// the fingerprint (and the drawing) as it was. A see-through, textured, turned or partial cover hides
// nothing.
TEST(DrawListTest, WhatAnOpaqueFullFrameCommandCoversIsNotShown) {
    auto texture = std::make_unique<Texture2D>(4, 4, Color(1, 0, 0, 1));
    auto frame = [&](float x, auto cover) {
        DrawList list;
        Frame(list, *texture, x, Color::white());
        cover(list);
        list.Quad({0, 0, 64, 64}, {10, 10}, {4, 0}, {0, 4}, Color::white());  // the menu's own content
        return list;
    };
    struct Case {
        const char* what;
        std::function<void(DrawList&)> cover;
        bool hides;
    };
    const Case cases[] = {
        {"an opaque panel",
         [](DrawList& l) {
             l.Quad({0, 0, 64, 64}, {0, 0}, {64, 0}, {0, 64}, Color::black());
         },
         true},
        {"a larger one, upside down",
         [](DrawList& l) {
             l.Quad({0, 0, 64, 64}, {70, 70}, {-80, 0}, {0, -80}, Color::black());
         },
         true},
        {"a camera's clear",
         [](DrawList& l) {
             l.Fill({0, 0, 64, 64}, Color::black());
         },
         true},
        {"a see-through panel",
         [](DrawList& l) {
             l.Quad({0, 0, 64, 64}, {0, 0}, {64, 0}, {0, 64}, Color(0, 0, 0, 0.7f));
         },
         false},
        {"a panel short of the top",
         [](DrawList& l) {
             l.Quad({0, 0, 64, 64}, {0, 0}, {64, 0}, {0, 60}, Color::black());
         },
         false},
        {"a clipped panel",
         [](DrawList& l) {
             l.Quad({0, 0, 64, 32}, {0, 0}, {64, 0}, {0, 64}, Color::black());
         },
         false},
        {"a textured panel",
         [&](DrawList& l) {
             l.Quad({0, 0, 64, 64}, {0, 0}, {64, 0}, {0, 64}, Color::black()).texture = {texture.get(), 0, 0,
                                                                                         4, 4};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DrawList before = frame(2, c.cover), after = frame(3, c.cover);
        EXPECT_EQ(before.Fingerprint() == after.Fingerprint(), c.hides);
        EXPECT_EQ(before.shown().size(), c.hides ? 2u : before.commands().size());
    }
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
