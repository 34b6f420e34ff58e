// A session played in the window front-end (SDL's dummy video driver: no display; mouse events pushed frame
// by frame, a clock of uneven frame times) is recorded, then replayed by `crossroads --headless
// --input-script` on an empty data folder: both end with the same stored settings.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <tuple>

#include "app/frontend/InputRecorder.h"
#include "app/frontend/WindowFrontend.h"
#include "engine/core/Settings.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/ScriptedInput.h"
#include "sdk/ads/AdMediation.h"
#include "tests/game/GameFixture.h"

namespace test {
namespace {

using Row = std::tuple<int, long long, double, std::string>;

std::map<std::string, Row> ReadSettings(const std::string& db) {
    std::map<std::string, Row> rows;
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << db;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key, type, ivalue, fvalue, svalue FROM settings", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [&](int c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            rows[text(0)] = {sqlite3_column_int(st, 1), sqlite3_column_int64(st, 2),
                             sqlite3_column_double(st, 3), text(4)};
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return rows;
}

class ReplayTest : public GameFixture {};

// Window coordinates of a point of the 540 x 960 screen (the window is opened at exactly that size).
void Push(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(960 - y);
    e.button.clicks = 1;
    SDL_PushEvent(&e);
}

TEST_F(ReplayTest, ARecordedWindowSessionReplaysToTheSameSettings) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StartGame();                                      // the start-up scene has loaded level 1
    sdk::ads::AdMediation::SetWatchedByPlayer(true);  // as the game's window does

    frontend::InputRecorder recorder;
    frontend::WindowOptions options;
    options.windowWidth = 540;
    options.windowHeight = 960;
    options.maxFrames = 600;
    double now = 0;
    options.clock = [&] { return now; };
    // Taps: anywhere to start (the level reloads), the winning choice, the close button of the interstitial
    // shown on the win (once its 5 s have run), then the next level.
    const std::map<long, std::pair<float, float>> taps = {
        {40, {270, 600}}, {80, {140, 80}}, {540, {470, 890}}, {560, {270, 300}}};
    options.beforeFrame = [&](long frame) {
        now += frame % 3 == 0 ? 0.021 : 0.014;  // uneven frames, as a real display gives
        if (auto tap = taps.find(frame); tap != taps.end())
            Push(SDL_MOUSEBUTTONDOWN, tap->second.first, tap->second.second);
        if (auto tap = taps.find(frame - 1); tap != taps.end())
            Push(SDL_MOUSEBUTTONUP, tap->second.first, tap->second.second);
    };
    ASSERT_EQ(frontend::RunWindow(engine(), options), 0);
    recorder.Finish();
    engine::Settings::Save();
    const auto recorded = ReadSettings(dataDir() + "/settings.db");
    // The session did play: level 1 was won and level 2 loaded.
    ASSERT_TRUE(recorded.count("MAX_LEVEL"));
    EXPECT_EQ(std::get<1>(recorded.at("MAX_LEVEL")), 2);
    EXPECT_EQ(std::get<1>(recorded.at("CURRENT_LEVEL")), 2);
    EXPECT_EQ(std::get<1>(recorded.at("UNLOCK2")), 1);
    EXPECT_EQ(std::get<1>(recorded.at("inter_showed")), 1);

    // The recording reads back as a script with every frame's step.
    engine::ScriptedInput parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(recorder.text(), error)) << error;
    EXPECT_EQ(parsed.endFrame(), 600);
    EXPECT_EQ(parsed.frameTime(4), 0.021f);  // the window's frame 3 (its first frame is recorded as 1)

    const std::string script = MakeTempDir("replay") + "/session.txt";
    std::ofstream(script) << recorder.text();
    const std::string replayDir = MakeTempDir("replay-data");
    const std::string command = std::string(CROSSROADS_BINARY_DIR) + "/app/crossroads/crossroads --headless" +
                                " --assets " + AssetsDir() + " --input-script " + script + " --data-dir " +
                                replayDir + " > " + replayDir + "/out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadSettings(replayDir + "/settings.db"), recorded);
    RemoveTree(replayDir);
}

}  // namespace
}  // namespace test
