#pragma once
// The game's test fixture: an engine over the game's own assets with the fixture level of tests/game/assets
// in place of the real ones (build index 0 the start-up scene, 1..28 "levels/Test01" ... "levels/Test28",
// each a link to the one fixture level), every module the game needs registered, and helpers to read the
// settings back through SQLite.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/InitMgr.h"
#include "tests/support/EngineFixture.h"

namespace test {

// The number of levels of the fixture's build list.
constexpr int kFixtureLevels = 28;

// The fixture level's scene file (tests/game/assets/levels/Test01.scene).
std::string FixtureLevelFile();
// A fresh assets folder: the game's own assets (linked) with `levels` fixture levels, "levels/Test01" ...,
// as its build list and levels folder. Removed by the caller (or left for the OS).
std::string MakeGameAssets(const std::string& prefix, int levels);

// Registers every module the game's data needs (as the game itself does) and lets advertisements watch
// themselves, as they do headless.
void PrepareGameModules();

class GameFixture : public EngineFixture {
protected:
    std::string AssetsDir() const override;
    void Configure(engine::EngineConfig& config) override;

    // Loads the start-up scene and steps until the level scene is up.
    void StartGame();
    // Presses a button the way a click does (only when it is active and interactable).
    static void Press(const engine::Ref<engine::Button>& button) { button->Press(); }
    // Presses the choice button named `name` in the level.
    void PressChoice(const std::string& name);
    engine::Ref<InitMgr> mgr() { return InitMgr::current(); }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    static bool Shown(const engine::Ref<engine::Button>& b) {
        return b && b->gameObject()->activeInHierarchy();
    }

    // A stored setting read straight from settings.db (after committing the frame's writes).
    std::optional<long long> StoredInt(const std::string& key);
    std::optional<double> StoredFloat(const std::string& key);
};

}  // namespace test
