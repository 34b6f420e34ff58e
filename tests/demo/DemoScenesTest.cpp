// Every sample scene stepped headless through its input script from assets/input: no error line, and its
// objects where the script put them. The last frames are written to the build folder (demo-Shooter.png,
// ...) for a look.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "app/frontend/Offscreen.h"
#include "demo/BaseActive.h"
#include "demo/CarControl.h"
#include "demo/Enemy.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "navigation/BezierFollow.h"
#include "tests/demo/DemoFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class DemoScenesTest : public test::DemoFixture {
protected:
    void SetUp() override {
        DemoFixture::SetUp();
        engine::Screen::SetResolution(540, 960);
    }
    // Loads the scene, feeds its script and steps `frames` frames (the last one drawn), calling `each`
    // after every frame. Fails on any error line.
    void Play(const std::string& scene, int frames, const std::function<void()>& each = {}) {
        std::ifstream in(std::string(CROSSROADS_ASSET_DIR) + "/input/" + scene + ".input");
        ASSERT_TRUE(in) << scene;
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(engine::SceneManager::LoadScenePath("scenes/" + scene));
        engine::ScriptedInput script;
        std::string error;
        ASSERT_TRUE(script.Parse(text.str(), error)) << error;
        ASSERT_LT(script.lastFrame(), frames);
        frontend::Offscreen shot(engine());
        for (int i = 0; i < frames; ++i) {
            if (i + 1 == frames) shot.RenderNextFrame();
            Step();
            if (each) each();
        }
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(shot.SavePng(std::string(CROSSROADS_BINARY_DIR) + "/demo-" + scene + ".png"));
        for (const auto& line : logs())
            EXPECT_TRUE(line.type == engine::LogType::Log) << scene << ": " << line.message;
    }
    static Vector3 At(const std::string& name) { return GameObject::Find(name)->transform()->position(); }
};

TEST_F(DemoScenesTest, Shooter) {
    std::set<int> seen, alive;
    bool blasted = false;
    Play("Shooter", 420, [&] {
        alive.clear();
        for (const auto& e : engine::FindObjectsOfType<VIZDemo::Enemy>()) {
            seen.insert(e->GetInstanceID());
            alive.insert(e->GetInstanceID());
        }
        blasted = blasted || GameObject::Find("Blast(Clone)");
    });
    // The last click put the gun at screen (150, 180): world x -2, z -5.
    EXPECT_NEAR(At("Gun").x, -2, 0.02f);
    EXPECT_NEAR(At("Gun").z, -5, 0.02f);
    EXPECT_GE(seen.size(), 5u);                 // both generators kept sending
    EXPECT_GE(seen.size() - alive.size(), 2u);  // shot or blown up (none lives 20 s here)
    EXPECT_TRUE(blasted);
    EXPECT_EQ(GameObject::Find("Score")->GetComponent<engine::Text>()->text, "5000");
}

TEST_F(DemoScenesTest, Car) {
    Play("Car", 480);
    auto car = engine::FindObjectOfType<VIZDemo::Car::CarControl>();
    EXPECT_GT(car->transform()->position().magnitude(), 20);
    EXPECT_GT(car->transform()->position().x, 2);  // it turned right on the way
    EXPECT_GT(car->CurrentGear, 0);
    EXPECT_EQ(GameObject::Find("Gauge")->GetComponent<engine::Text>()->text.rfind(
                  "gear " + std::to_string(car->CurrentGear + 1), 0),
              0u);
    // The camera kept its offset from the car: straight above it (it started 2 units behind).
    const Vector3 camera = At("Main Camera");
    EXPECT_NEAR(camera.x, car->transform()->position().x, 1e-3);
    EXPECT_NEAR(camera.z, car->transform()->position().z - 2, 1e-3);
}

TEST_F(DemoScenesTest, Bezier) {
    Play("Bezier", 150);
    auto runner = GameObject::Find("Runner")->GetComponent<BezierFollow>();
    EXPECT_EQ(runner->routeToGo, 1);  // 2.5 s: a quarter of the way along the second route
    EXPECT_NEAR(runner->tParam, 0.25f, 0.02f);
    // The camera keeps the star in the middle, a frame's step behind (the star moves at the end of frames).
    EXPECT_NEAR(At("Main Camera").x, At("Runner").x, 0.1f);
    EXPECT_NEAR(At("Main Camera").y, At("Runner").y, 0.1f);
    EXPECT_NEAR(At("Half Way").x, 1.375f, 1e-3);  // (p0 + 3 p1 + 3 p2 + p3) / 8 of route 2
    EXPECT_NEAR(At("Half Way").y, 3.875f, 1e-3);
}

TEST_F(DemoScenesTest, Acts) {
    Play("Acts", 170);
    auto a = GameObject::Find("Tester A")->transform();
    EXPECT_EQ(a->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(a->localScale(), Vector3(2, 2, 2));
    auto b = GameObject::Find("Tester B")->transform();  // switched on by key 1, now turning and growing
    EXPECT_EQ(b->localPosition(), Vector3(0, 0, 0));
    EXPECT_GT(b->localScale().x, 0.5f);
    EXPECT_LT(b->localScale().x, 2);
}

TEST_F(DemoScenesTest, Switchers) {
    Play("Switchers", 260);
    auto on = [](const std::string& name) {
        Ref<GameObject> lamp;
        engine::Engine::current().ForEachGameObject(
            [&](GameObject& g) {
                if (g.name() != name) return true;
                lamp = Ref<GameObject>(&g);
                return false;
            },
            true);
        return lamp && lamp->activeSelf();
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(on("Lamp o" + std::to_string(i))) << i;        // off one by one, then on again
        EXPECT_EQ(on("Lamp s" + std::to_string(i)), i >= 2) << i;  // two switched in turn
        EXPECT_FALSE(on("Lamp w" + std::to_string(i))) << i;       // the whole row flipped off
    }
}

}  // namespace
