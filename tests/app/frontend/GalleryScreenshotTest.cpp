// The gallery scene drawn by the real executable, headless: a few known pixels (the button's colour, the
// label's text, the toggle's checkmark), before and after a scripted click.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "tests/support/EngineFixture.h"

namespace {

struct Shot {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Screen coordinates: origin at the bottom-left, as the game sees them.
    std::array<int, 3> At(int x, int y) const {
        size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    int CountNear(int x0, int y0, int x1, int y1, std::array<int, 3> c, int tolerance) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                auto p = At(x, y);
                n += std::abs(p[0] - c[0]) <= tolerance && std::abs(p[1] - c[1]) <= tolerance &&
                     std::abs(p[2] - c[2]) <= tolerance;
            }
        return n;
    }
};

class GalleryScreenshotTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override { dir = test::MakeTempDir("crossroads-gallery-"); }
    void TearDown() override { test::RemoveTree(dir); }

    Shot Run(const std::string& script, int frames) {
        std::string args = " --headless --scene scenes/Gallery --frames " + std::to_string(frames) +
                           " --data-dir " + dir + "/data --screenshot " + dir + "/shot.png";
        if (!script.empty()) {
            std::ofstream(dir + "/input.txt") << script;
            args += " --input-script " + dir + "/input.txt";
        }
        std::string command = std::string(CROSSROADS_BINARY_DIR) + "/app/crossroads/crossroads" + args +
                              " > " + dir + "/out.txt 2>&1";
        int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << command;
        Shot s;
        std::string error;
        EXPECT_TRUE(engine::ReadPng(dir + "/shot.png", s.rgba, s.width, s.height, error)) << error;
        return s;
    }
};

// Where the gallery puts things (its canvas matches the 540 x 960 screen): the "Press me" button spans
// x 10..246 and y 820..884; the toggle's check box is centred at (310, 852).
constexpr int kButtonX = 30, kButtonY = 830;

TEST_F(GalleryScreenshotTest, ShowsTheButtonItsLabelAndTheCheckedToggle) {
    Shot s = Run("", 10);
    ASSERT_EQ(s.width, 540);
    ASSERT_EQ(s.height, 960);
    EXPECT_EQ(s.CountNear(kButtonX, kButtonY, kButtonX + 1, kButtonY + 1, {0x1e, 0x6e, 0xdc}, 2),
              1);                                                            // its blue
    EXPECT_GT(s.CountNear(60, 835, 220, 870, {255, 255, 255}, 40), 150);     // "Press me" in white letters
    EXPECT_GT(s.CountNear(295, 838, 325, 866, {0x2e, 0x7d, 0x32}, 30), 50);  // the green checkmark
}

TEST_F(GalleryScreenshotTest, ClicksChangeWhatIsDrawn) {
    Shot s = Run("3 click 128 852\n6 click 400 852\n", 12);
    // One press moves the button along its colour wheel, from blue to green.
    EXPECT_EQ(s.CountNear(kButtonX, kButtonY, kButtonX + 1, kButtonY + 1, {46, 160, 67}, 2), 1);
    EXPECT_EQ(s.CountNear(295, 838, 325, 866, {0x2e, 0x7d, 0x32}, 30), 0);  // the toggle is off
}

TEST_F(GalleryScreenshotTest, ThePressCountSurvivesARestart) {
    Run("3 click 128 852\n", 6);
    Shot s = Run("", 4);  // the same data folder: the button shows the colour of one press
    EXPECT_EQ(s.CountNear(kButtonX, kButtonY, kButtonX + 1, kButtonY + 1, {46, 160, 67}, 2), 1);
}

}  // namespace
