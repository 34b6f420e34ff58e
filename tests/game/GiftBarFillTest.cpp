// The gift bar's fill drawn through the software renderer at amounts from 0 to 100 %: the fill's pixels
// stay inside the track's rounded inner area, reach as far as the amount, and end round (no square stub,
// no trapezoid, no taper).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/frontend/Offscreen.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/GameFixture.h"

namespace test {
namespace {

class GiftBarFillTest : public GameFixture {};

// The fill's colour (#f59e0b) against the track's (#e2e8f0): the red-minus-blue channel tells them apart.
bool IsFill(uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
    return r - b > 120;
}

TEST_F(GiftBarFillTest, TheFillIsRoundAndInsideTheTrackAtEveryAmount) {
    engine::Screen::SetResolution(540, 960);
    StartGame();
    Step(5);
    mgr()->DisableAllUI();
    mgr()->winRoot->SetActive(true);
    auto track = engine::GameObject::Find("GiftBar")->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(track);
    frontend::Offscreen shot(engine());

    for (float amount : {0.0f, 0.03f, 0.1f, 0.35f, 0.7f, 0.98f, 1.0f}) {
        SCOPED_TRACE("amount " + std::to_string(amount));
        mgr()->gift->fillAmount = amount;
        shot.RenderNextFrame();
        Step();
        const frontend::Surface& s = shot.frame();
        engine::Vector3 c[4];
        track->GetWorldCorners(c);
        const float x0 = c[0].x, y0 = c[0].y, x1 = c[2].x, y1 = c[2].y;
        // The track's inner area: 4 px in, a capsule with round ends.
        const float inset = 4, ix0 = x0 + inset, ix1 = x1 - inset, iy0 = y0 + inset, iy1 = y1 - inset;
        const float radius = (iy1 - iy0) / 2, cy = (iy0 + iy1) / 2;
        auto insideInner = [&](float x, float y) {
            if (y < iy0 - 1 || y > iy1 + 1) return false;
            const float cx = std::clamp(x, ix0 + radius, ix1 - radius);
            return std::hypot(x - cx, y - cy) <= radius + 1.5f;
        };

        int right = -1, fillPixels = 0;
        for (int y = static_cast<int>(y0) - 2; y < static_cast<int>(y1) + 2; ++y)
            for (int x = static_cast<int>(x0) - 2; x < static_cast<int>(x1) + 2; ++x) {
                if (!IsFill(s.At(x, y))) continue;
                ++fillPixels;
                right = std::max(right, x);
                EXPECT_TRUE(insideInner(x + 0.5f, y + 0.5f)) << "fill outside the track at " << x << "," << y;
            }
        if (amount == 0) {
            EXPECT_EQ(fillPixels, 0);
            continue;
        }
        const float expectedRight = ix0 + amount * (ix1 - ix0);
        EXPECT_NEAR(right, expectedRight, 2.5f);
        // A round right end: two pixels in from the fill's end, the fill is much shorter than at its middle.
        auto columnHeight = [&](int x) {
            int n = 0;
            for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) n += IsFill(s.At(x, y));
            return n;
        };
        // The fill's full height (the percentage caption covers some columns, so the tallest one).
        int middle = 0;
        for (int x = static_cast<int>(ix0); x <= right; ++x) middle = std::max(middle, columnHeight(x));
        EXPECT_LT(columnHeight(right - 1), middle * 0.7) << "square right end";
        if (amount >= 0.1f) {
            EXPECT_GE(middle, static_cast<int>(2 * radius) - 2) << "the fill is the track's height";
        }
    }
}

}  // namespace
}  // namespace test
