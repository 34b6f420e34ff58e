// The GPU back-end held to the software renderer by pixels, on a real GL context (Mesa's llvmpipe under an
// Xvfb the test starts): every scene of assets/scenes and levels 1, 6 and 19 after scripted taps, drawn by
// the game's executable with each back-end (the GPU frame read back); at most 1 % of the pixels may differ
// by more than 8/255 in a channel (filtering and anti-aliasing). A failing case leaves both PNGs and a diff
// image in build/.../gpu-parity/. Then the back-end's bad input: a shader that does not compile, a texture
// larger than the GPU allows, a lost context.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/Gl.h"
#include "app/frontend/HeadlessGpu.h"
#include "app/frontend/SoftwareRenderer.h"
#include "app/frontend/WindowFrontend.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawStats.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PrivateXServer.h"

extern char** environ;

namespace {

struct Image {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

// A private X server for the whole suite; DISPLAY points at it.
test::PrivateXServer& Server() {
    static test::PrivateXServer server;
    return server;
}

class GpuParityTest : public test::EngineFixture {
protected:
    static void SetUpTestSuite() { Server().Start(); }
    static void TearDownTestSuite() { Server().Stop(); }
    void SetUp() override {
        EngineFixture::SetUp();
        if (!Server().running()) GTEST_SKIP() << "no Xvfb to make a GL context on";
        dir_ = test::MakeTempDir("crossroads-parity-");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        if (!dir_.empty()) test::RemoveTree(dir_);
    }

    // The executable's frame after `frames` frames of `scene`, drawn by `renderer`.
    Image Shot(const std::string& scene, int frames, const std::string& script, const std::string& renderer,
               int level) {
        const std::string tag = renderer + "-" + std::to_string(++runs_);
        if (level > 0) {
            // The player's stored progress: the level flow starts at this level.
            const std::string data = dir_ + "/" + tag + "-data";
            std::filesystem::create_directories(data);
            const std::string n = std::to_string(level);
            const std::string sql =
                "sqlite3 " + data +
                "/settings.db \"CREATE TABLE settings (key TEXT PRIMARY KEY, type INTEGER NOT "
                "NULL, ivalue INTEGER, fvalue REAL, svalue TEXT); INSERT INTO settings VALUES "
                "('CURRENT_LEVEL', 0, " +
                n + ", 0, ''), ('MAX_LEVEL', 0, " + n + ", 0, '');\"";
            EXPECT_EQ(std::system(sql.c_str()), 0) << sql;
        }
        std::string args = " --headless --scene " + scene + " --frames " + std::to_string(frames) +
                           " --renderer " + renderer + " --data-dir " + dir_ + "/" + tag +
                           "-data --screenshot " + dir_ + "/" + tag + ".png";
        if (!script.empty()) {
            std::ofstream(dir_ + "/input.txt") << script;
            args += " --input-script " + dir_ + "/input.txt";
        }
        const std::string log = dir_ + "/" + tag + ".log";
        // The system's GL and bus libraries keep per-process allocations they never free: a sanitizer
        // build leaves the GPU runs out of its leak check (the software runs keep it).
        const std::string env =
            renderer == "gpu" ? "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " : "";
        const std::string command = env + std::string(CROSSROADS_BINARY_DIR) + "/app/crossroads/crossroads" +
                                    args + " > " + log + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        // The GPU run must really have drawn on the GPU, or the comparison proves nothing.
        if (renderer == "gpu") {
            EXPECT_NE(text.str().find("gpu: OpenGL ES"), std::string::npos) << text.str();
        }
        if (level > 0) {
            char name[32];
            std::snprintf(name, sizeof name, "scene 'Level%02d'", level);
            EXPECT_NE(text.str().find(name), std::string::npos) << text.str();
        }
        Image image;
        std::string error;
        EXPECT_TRUE(engine::ReadPng(dir_ + "/" + tag + ".png", image.rgba, image.width, image.height, error))
            << error;
        return image;
    }

    std::string dir_;
    int runs_ = 0;
};

struct Case {
    int level;  // 0: a scene of assets/scenes
    std::string scene;
    int frames;
    std::string script;
};

// Pixels differing by more than 8/255 in a channel; the diff image marks them red over a dimmed frame.
int Differing(const Image& a, const Image& b, Image& diff) {
    diff = a;
    int count = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
        const bool differs = worst > 8;
        count += differs;
        for (int c = 0; c < 3; ++c) diff.rgba[i + c] = static_cast<uint8_t>(a.rgba[i + c] / 4);
        if (differs) diff.rgba[i] = 255;
    }
    return count;
}

TEST_F(GpuParityTest, EveryScene_AndLevelsAfterTaps_MatchTheSoftwareFrame) {
    std::vector<Case> cases;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(CROSSROADS_ASSET_DIR) + "/scenes"))
        if (entry.path().extension() == ".scene")
            cases.push_back({0, "scenes/" + entry.path().stem().string(), 30, ""});
    std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.scene < b.scene; });
    // A level: "Tap to start", then the upper of the two answers; the frame shows the level's reply.
    const std::string taps =
        "40 touch 0 began 270 150\n42 touch 0 ended 270 150\n"
        "150 touch 0 began 270 188\n152 touch 0 ended 270 188\n";
    for (int level : {1, 6, 19}) cases.push_back({level, "1", 260, taps});
    const std::string keep = std::string(CROSSROADS_BINARY_DIR) + "/gpu-parity";
    for (const Case& c : cases) {
        const std::string name = c.level ? "level" + std::to_string(c.level) : c.scene.substr(7);
        Image soft = Shot(c.scene, c.frames, c.script, "software", c.level);
        Image gpu = Shot(c.scene, c.frames, c.script, "gpu", c.level);
        ASSERT_EQ(soft.width, gpu.width) << name;
        ASSERT_EQ(soft.height, gpu.height) << name;
        Image diff;
        const int differing = Differing(soft, gpu, diff);
        const int allowed = soft.width * soft.height / 100;
        EXPECT_LE(differing, allowed) << name << ": " << differing << " of " << soft.width * soft.height
                                      << " pixels differ; see " << keep;
        if (differing > allowed) {
            std::filesystem::create_directories(keep);
            std::string error;
            engine::WritePng(keep + "/" + name + "-software.png", soft.rgba.data(), soft.width, soft.height,
                             error);
            engine::WritePng(keep + "/" + name + "-gpu.png", gpu.rgba.data(), gpu.width, gpu.height, error);
            engine::WritePng(keep + "/" + name + "-diff.png", diff.rgba.data(), diff.width, diff.height,
                             error);
        }
        std::printf("parity: %-18s %6d of %d pixels differ (%.3f %%)\n", name.c_str(), differing,
                    soft.width * soft.height, 100.0 * differing / (soft.width * soft.height));
    }
}

// In this process: a hidden window's context (the system's GL libraries keep allocations they never
// free, which the leak check leaves out).
class GpuBadInputTest : public GpuParityTest {
protected:
    void SetUp() override {
        GpuParityTest::SetUp();
        test::SystemLibrariesMayLeak::Disable();
    }
    void TearDown() override {
        test::SystemLibrariesMayLeak::Enable();
        GpuParityTest::TearDown();
    }
    // One quad of a texture over the whole 64 x 32 frame, drawn by the GPU and read back.
    static frontend::Surface DrawTexture(frontend::GpuRenderer& gpu, const engine::Texture2D& texture) {
        engine::DrawList list;
        list.Begin(64, 32);
        engine::DrawCommand& q = list.Quad({0, 0, 64, 32}, {0, 0}, {64, 0}, {0, 32}, engine::Color::white());
        q.texture = {&texture, 0, 0, texture.width(), texture.height()};
        q.uSpan = static_cast<float>(texture.width());
        q.v0 = static_cast<float>(texture.height());
        q.vSpan = -static_cast<float>(texture.height());
        frontend::Surface out;
        EXPECT_TRUE(gpu.BindOffscreen(64, 32));
        gpu.Draw(list);
        frontend::GpuRenderer::ReadPixels(64, 32, out);
        return out;
    }
};

TEST_F(GpuBadInputTest, AShaderThatDoesNotCompileLeavesTheSoftwareRenderer) {
    frontend::GpuRenderer::Options options;
    options.fragmentShader = "#version 300 es\nthis is not a shader\n";
    frontend::HeadlessGpu gpu(options);
    EXPECT_FALSE(gpu.Open());
    EXPECT_TRUE(Logged("gpu: the shader does not compile"));
    EXPECT_FALSE(gpu.renderer.ready());
}

TEST_F(GpuBadInputTest, ATextureLargerThanTheGpuAllowsIsDrawnDownscaled_AndALostContextUploadsAgain) {
    frontend::GpuRenderer::Options options;
    options.maxTextureSize = 64;
    frontend::HeadlessGpu gpu(options);
    ASSERT_TRUE(gpu.Open());
    // Left half red, right half blue, 200 x 50 texels: more than 64 on a side.
    engine::Texture2D wide(200, 50, engine::Color(1, 0, 0, 1));
    for (int y = 0; y < 50; ++y)
        for (int x = 100; x < 200; ++x) wide.SetPixel(x, y, engine::Color(0, 0, 1, 1));
    wide.Apply();
    frontend::Surface frame = DrawTexture(gpu.renderer, wide);
    EXPECT_TRUE(Logged("larger than the GPU allows (64); drawn downscaled to 64x16"));
    EXPECT_EQ(frame.At(8, 16), 0xFFFF0000u);
    EXPECT_EQ(frame.At(56, 16), 0xFF0000FFu);
    EXPECT_EQ(gpu.renderer.stats().drawCalls, 1);

    // The context goes with everything in it (as a browser's webglcontextlost does); restored, the
    // renderer is made again and the texture is uploaded again when drawn.
    gpu.renderer.ContextLost();
    gpu.context.Close();
    std::string error;
    ASSERT_TRUE(gpu.context.Open("again", 64, 64, true, 0, error)) << error;
    ASSERT_TRUE(gpu.renderer.Init());
    frame = DrawTexture(gpu.renderer, wide);
    EXPECT_EQ(frame.At(8, 16), 0xFFFF0000u);
    EXPECT_EQ(frame.At(56, 16), 0xFF0000FFu);
}

// Many sprites of different textures, the glyphs over them and a plain fill: one page, one draw call.
TEST_F(GpuBadInputTest, TexturesGlyphsAndFillsShareADrawCall) {
    frontend::HeadlessGpu gpu;
    ASSERT_TRUE(gpu.Open());
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    engine::DrawList list;
    list.Begin(64, 64);
    list.Fill({0, 0, 64, 64}, engine::Color(0.1f, 0.2f, 0.3f, 1));  // covers the frame: the clear
    list.Fill({0, 0, 32, 64}, engine::Color(0.5f, 0.2f, 0.3f, 1));
    for (int i = 0; i < 50; ++i) {
        textures.push_back(std::make_unique<engine::Texture2D>(8, 8, engine::Color(0, 1, 0, 1)));
        auto& q = list.Quad({0, 0, 64, 64}, {float(i), 0}, {8, 0}, {0, 8}, engine::Color::white());
        q.texture = {textures.back().get(), 0, 0, 8, 8};
        q.uSpan = q.v0 = 8;
        q.vSpan = -8;
    }
    ASSERT_TRUE(gpu.renderer.BindOffscreen(64, 64));
    gpu.renderer.Draw(list);
    EXPECT_EQ(gpu.renderer.stats().drawCalls, 1);
    EXPECT_EQ(gpu.renderer.stats().triangles, 2 + 50 * 2);
    frontend::Surface frame;
    frontend::GpuRenderer::ReadPixels(64, 64, frame);
    frontend::Surface reference;
    frontend::SoftwareRenderer::Rasterize(list, reference);
    for (auto [x, y] : {std::pair{20, 4}, std::pair{60, 60}, std::pair{10, 60}})
        for (int shift : {0, 8, 16}) {
            const int got = (frame.At(x, y) >> shift) & 255, want = (reference.At(x, y) >> shift) & 255;
            EXPECT_NEAR(got, want, 1) << x << "," << y;  // colour to bytes: rounding
        }
}

// The window on the GPU: a still screen is drawn once and then presents nothing new while the frames go on;
// a changed screen is drawn again.
TEST_F(GpuBadInputTest, TheWindowPresentsOnlyFramesThatChanged) {
    auto cam = Make("Main Camera");
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0.2f, 0.3f, 0.4f, 1);
    int presented = 0;
    frontend::WindowOptions options;
    options.maxFrames = 40;
    options.windowWidth = 270;
    options.windowHeight = 480;
    options.clock = [n = 0.0]() mutable { return n += 1.0 / 60; };
    options.beforeFrame = [&](long frame) {
        if (frame > 0) presented += engine::DrawStats::Last().presented;
        if (frame == 30) cam->GetComponent<engine::Camera>()->backgroundColor = engine::Color(1, 0, 0, 1);
    };
    ASSERT_EQ(frontend::RunWindow(engine(), options), 0);
    EXPECT_EQ(engine::DrawStats::Last().renderer.rfind("gpu (OpenGL ES", 0), 0u)
        << engine::DrawStats::Last().renderer;
    EXPECT_GE(presented, 2);  // the first frame (and an expose) and the changed one
    EXPECT_LE(presented, 4) << "a still screen was drawn again";
}

TEST_F(GpuBadInputTest, WithoutAnOpenGlEs3ContextTheWindowDrawsInSoftware) {
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
    frontend::WindowOptions options;
    options.maxFrames = 5;
    options.windowWidth = 270;
    options.windowHeight = 480;
    const int status = frontend::RunWindow(engine(), options);
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CountLogged("no OpenGL ES 3 context"), 1);
    EXPECT_EQ(engine::DrawStats::Last().renderer, "software");
}

}  // namespace
