/*
 * Runs each test on an engine of its own over a temporary folder and records what that engine
 * logs. SetUp makes the folder before the engine, and TearDown ends the engine before it deletes
 * the folder. A restart replaces the engine but keeps the folder and the lines captured so far.
 */
#include "tests/support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>

namespace test {

std::string MakeTempDir(const std::string& prefix) {
    std::string base = std::filesystem::temp_directory_path().string() + "/" + prefix + "XXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated copy
    // of the path.
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

void EngineFixture::SetUp() {
    dataDir_ = MakeTempDir("crossroads-test-");
    StartEngine();
}

void EngineFixture::TearDown() {
    StopEngine();
    RemoveTree(dataDir_);
}

void EngineFixture::StartEngine() {
    engine::EngineConfig config;
    config.assetsDir = AssetsDir();
    config.dataDir = dataDir_;
    config.consoleLog = std::getenv("CROSSROADS_TEST_LOG") != nullptr;
    Configure(config);
    engine_ = std::make_unique<engine::Engine>(config);
    engine::Log::messageReceived.Add([this](const std::string& m, const std::string& s, engine::LogType t) {
        logs_.push_back({m, s, t});
    });
}

void EngineFixture::StopEngine() {
    engine_.reset();
    // The handler added by StartEngine holds this fixture; left in place, a restart would record
    // each line twice.
    engine::Log::messageReceived.Clear();
}

void EngineFixture::Restart() {
    StopEngine();
    StartEngine();
}

void EngineFixture::Step(int frames, float dt) {
    engine_->StepFrames(frames, dt);
}

bool EngineFixture::StepUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        engine_->Step(dt);
    }
    // Looks once more after the last step, so a condition met by frame maxFrames still counts.
    return pred();
}

engine::Ref<engine::GameObject> EngineFixture::Make(const std::string& name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent);
}

bool EngineFixture::Logged(const std::string& substring) const {
    return CountLogged(substring) > 0;
}

int EngineFixture::CountLogged(const std::string& substring) const {
    int n = 0;
    for (const auto& l : logs_)
        if (l.message.find(substring) != std::string::npos) ++n;
    return n;
}

}  // namespace test
