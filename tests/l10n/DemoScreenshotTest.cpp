// Draws the localization demo off-screen in English and in French: the flag takes each atlas's colour and
// the captions change. The frames are written to the build folder (l10n-demo-English.png, ...) for a look.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/frontend/Offscreen.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITypes.h"
#include "l10n/L10nTypes.h"
#include "l10n/LocalizationManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class DemoScreenshotTest : public test::EngineFixture {
protected:
    void Configure(engine::EngineConfig&) override {
        engine::RegisterUITypes();
        l10n::RegisterTypes();
    }
    void SetUp() override {
        engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
        EngineFixture::SetUp();
        engine::Screen::SetResolution(540, 960);  // the scene's reference resolution: one unit, one pixel
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Application::OverrideSystemLanguage(std::nullopt);
    }

    const frontend::Surface& Draw(frontend::Offscreen& shot, const std::string& file) {
        shot.RenderNextFrame();
        Step();
        EXPECT_TRUE(shot.SavePng(std::string(CROSSROADS_BINARY_DIR) + "/" + file));
        return shot.frame();
    }
    static uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }
    // A fingerprint of the pixels of a box (screen pixels, origin bottom-left).
    static uint64_t BoxHash(const frontend::Surface& s, int x0, int y0, int x1, int y1) {
        uint64_t h = 1469598103934665603ull;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) h = (h ^ s.At(x, y)) * 1099511628211ull;
        return h;
    }
};

TEST_F(DemoScreenshotTest, TheFlagAndCaptionsFollowTheLanguage) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/LocalizationDemo"));
    Step();
    frontend::Offscreen shot(engine());

    // Centres from the scene: the flag at (0, 322) and the "Play_" cell at (-130, 90) from the middle.
    const int flagX = 270, flagY = 480 + 322;
    const frontend::Surface& english = Draw(shot, "l10n-demo-English.png");
    EXPECT_EQ(Rgb(english.At(flagX, flagY)), 0x012169u);  // English atlas: navy
    const uint64_t playEnglish = BoxHash(english, 140 - 120, 570 - 24, 140 + 120, 570 + 24);
    const uint64_t titleEnglish = BoxHash(english, 20, 890 - 30, 520, 890 + 30);

    engine::GameObject::Find("SwitchButton")->GetComponent<engine::Button>()->Press();
    ASSERT_EQ(OrbKit::LocalizationManager::Instance()->CurrentLang(), OrbKit::DeviceLanguage::French);
    const frontend::Surface& french = Draw(shot, "l10n-demo-French.png");
    EXPECT_EQ(Rgb(french.At(flagX, flagY)), 0x0055A4u);                                 // French atlas: blue
    EXPECT_NE(BoxHash(french, 140 - 120, 570 - 24, 140 + 120, 570 + 24), playEnglish);  // "Jouer"
    EXPECT_EQ(BoxHash(french, 20, 890 - 30, 520, 890 + 30), titleEnglish);              // same title
}

}  // namespace
