// The contact sheet of a fixture level (assets/Sheet.scene here: "a" goes on to the rewarded "c" (win) or
// "d" (lose), "b" loses), played in the real game: a row per choice along every path with its caption and
// outcome, at the place the layout gives it, each frame the game's own picture. Then the program's --sheet
// errors.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/levelcheck/ContactSheet.h"
#include "engine/render/PngCodec.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using levelcheck::ChoiceOutcome;
using levelcheck::SheetLayout;
using ::testing::HasSubstr;

namespace {

class ContactSheetTest : public ::testing::Test {
protected:
    // The game's assets with the fixture level as the build list's only level, "levels/Sheet".
    void SetUp() override {
        dir_ = test::MakeTempDir("contact-sheet-");
        assets_ = dir_ + "/assets";
        fs::create_directories(assets_ + "/levels");
        for (const auto& entry : fs::directory_iterator(fs::path(CROSSROADS_ASSET_DIR))) {
            const std::string name = entry.path().filename().string();
            if (name != "build.json" && name != "levels")
                fs::create_directory_symlink(entry.path(), assets_ + "/" + name);
        }
        fs::create_symlink(
            fs::path(CROSSROADS_ASSET_DIR).parent_path() / "tests/app/levelcheck/assets/Sheet.scene",
            assets_ + "/levels/Sheet.scene");
        std::ofstream(assets_ + "/build.json") << R"({"scenes": ["scenes/Start", "levels/Sheet"]})";
    }
    void TearDown() override { test::RemoveTree(dir_); }

    int Run(const std::string& args, std::string& out) {
        const std::string cmd =
            std::string(LEVELCHECK_PROGRAM) + " --assets " + assets_ + " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        out.clear();
        while (fgets(buf, sizeof buf, p)) out += buf;
        return WEXITSTATUS(pclose(p));
    }

    std::string dir_, assets_;
};

TEST_F(ContactSheetTest, EveryChoiceAlongThePathsIsARowOfThreeFramesOfTheGame) {
    const std::string png = dir_ + "/Sheet.png";
    const levelcheck::SheetResult r = levelcheck::MakeContactSheet(assets_, "levels/Sheet", 1, png);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.errorLines.empty()) << r.errorLines.front();

    // The rows: the first question's choices, then those of the question "a" leads to.
    ASSERT_EQ(r.rows.size(), 4u);
    const struct {
        int point;
        const char* key;
        const char* caption;
        bool rewarded;
        ChoiceOutcome outcome;
    } expected[] = {{1, "a", "Go left", false, ChoiceOutcome::GoesOn},
                    {1, "b", "Go right", false, ChoiceOutcome::Lose},
                    {2, "c", "\u25B6 Fly", true, ChoiceOutcome::Win},
                    {2, "d", "Sit down", false, ChoiceOutcome::Lose}};
    for (size_t i = 0; i < r.rows.size(); ++i) {
        EXPECT_EQ(r.rows[i].point, expected[i].point) << i;
        EXPECT_EQ(r.rows[i].key, expected[i].key) << i;
        EXPECT_EQ(r.rows[i].caption, expected[i].caption) << i;
        EXPECT_EQ(r.rows[i].rewarded, expected[i].rewarded) << i;
        EXPECT_EQ(r.rows[i].outcome, expected[i].outcome) << i;
    }
    EXPECT_EQ(r.questions, (std::vector<std::string>{"Which way?", "Now what?"}));
    // Rows stack under their choice point's bar, a row height apart.
    EXPECT_EQ(r.rows[0].top, r.headerHeight + SheetLayout::kPointHeight);
    EXPECT_EQ(r.rows[1].top, r.rows[0].top + SheetLayout::kRowHeight);
    EXPECT_EQ(r.rows[2].top, r.rows[1].top + SheetLayout::kRowHeight + SheetLayout::kPointHeight);
    EXPECT_EQ(r.height, r.rows[3].top + SheetLayout::kRowHeight + SheetLayout::kMargin);

    // The file: that size, small, and each frame the level's camera picture (its background colour), not
    // the sheet's paper.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(png, rgba, w, h, error)) << error;
    EXPECT_EQ(w, SheetLayout::kWidth);
    EXPECT_EQ(h, r.height);
    EXPECT_LT(fs::file_size(png), 1u << 20);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return p[0] << 16 | p[1] << 8 | p[2];
    };
    constexpr int kCameraBackground = 0x334155, kBall = 0xE53935;  // the fixture's camera and ball
    for (const auto& row : r.rows) {
        std::vector<int> ballAt;  // the ball's pixels in each frame: where it is as it moves
        for (int f = 0; f < SheetLayout::kFramesPerRow; ++f) {
            const int x = SheetLayout::FrameLeft(f), y = row.top + SheetLayout::kFrameLabelHeight;
            int background = 0, ball = 0;
            for (int dy = 0; dy < SheetLayout::kThumbHeight; dy += 4)
                for (int dx = 0; dx < SheetLayout::kThumbWidth; dx += 4) {
                    const int p = pixel(x + dx, y + dy);
                    background += p == kCameraBackground;
                    if (p == kBall) ball += dx + dy * SheetLayout::kThumbWidth;
                }
            EXPECT_GT(background, 45 * 80 / 2) << row.key << " frame " << f << ": the game's picture";
            ballAt.push_back(ball);
        }
        EXPECT_NE(ballAt.front(), ballAt.back()) << row.key << ": its start and its end look the same";
    }
}

TEST_F(ContactSheetTest, TheProgramWritesASheetPerLevelAndRefusesWhatItCannotDo) {
    std::string out;
    const std::string folder = dir_ + "/sheets/new";
    EXPECT_EQ(Run("--sheet 1 --out " + folder, out), 0) << out;
    EXPECT_THAT(out, HasSubstr(folder + "/Sheet.png: 4 choices at 2 choice points"));
    EXPECT_TRUE(fs::is_regular_file(folder + "/Sheet.png"));

    std::ofstream(dir_ + "/a-file") << "x";
    const struct {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--sheet levels/Nope --out " + folder, 2, "no level 'levels/Nope' in the build list"},
        {"--sheet 2 --out " + folder, 2, "no level '2' in the build list"},
        {"--sheet 1 --out " + dir_ + "/a-file", 1, "cannot write to " + dir_ + "/a-file"},
        {"--sheet 1 --out " + dir_ + "/a-file/below", 1, "cannot write to " + dir_ + "/a-file/below"},
        {"--out " + folder + " 1", 2, "--out goes with --sheet"},
        {"--sheet 1 --out", 2, "--out needs a folder"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args, out), c.status) << c.args << "\n" << out;
        EXPECT_THAT(out, HasSubstr(c.message)) << c.args;
    }
}

}  // namespace
