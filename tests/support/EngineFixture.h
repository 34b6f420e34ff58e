#pragma once
// The fixture engine tests are written in: a fresh engine per test over a temporary data folder, frames
// of a fixed length, captured log lines, and a restart that keeps the data folder.
//
//   class CoinTest : public test::EngineFixture {};
//   TEST_F(CoinTest, PaysOnPickup) {
//       auto coin = Make("Coin")->AddComponent<Coin>();
//       Step(3);
//       EXPECT_TRUE(Logged("add coid 1"));
//       Restart();                                 // same data folder, new engine
//   }
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace test {

struct LogLine {
    std::string message;
    std::string stack;
    engine::LogType type;
};

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // The assets folder the engine reads (the game's own by default).
    virtual std::string AssetsDir() const { return CROSSROADS_ASSET_DIR; }
    // Runs before every engine is made (also on Restart): register component types here.
    virtual void Configure(engine::EngineConfig& /*config*/) {}

    void Step(int frames = 1, float dt = kFrame);
    // Steps until pred holds or maxFrames have passed; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600, float dt = kFrame);
    void Restart();
    engine::Ref<engine::GameObject> Make(const std::string& name, engine::Transform* parent = nullptr);

    bool Logged(const std::string& substring) const;
    int CountLogged(const std::string& substring) const;
    void ClearLog() { logs_.clear(); }
    const std::vector<LogLine>& logs() const { return logs_; }

    engine::Engine& engine() { return *engine_; }
    const std::string& dataDir() const { return dataDir_; }

private:
    void StartEngine();
    void StopEngine();

    std::unique_ptr<engine::Engine> engine_;
    std::string dataDir_;
    std::vector<LogLine> logs_;
};

// A fresh temporary folder, removed by the caller (or left for the OS).
std::string MakeTempDir(const std::string& prefix);
void RemoveTree(const std::string& path);

}  // namespace test
