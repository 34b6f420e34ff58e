#pragma once
// The tracker's test fixture: a fresh engine per test (through EngineFixture) whose deployment settings
// point the tracker at a local backend running in a thread of the test, a wall clock the test moves by
// hand, and the game time of every log line, so waits can be checked frame by frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "orbkit/services/OrbTracker.h"
#include "orbkit/utils/OrbJSON.h"
#include "tests/support/EngineFixture.h"
#include "tools/track-server/TrackServer.h"

namespace tracker_test {

inline constexpr const char* kKey = "test-sign-key-0b7e";

struct TimedLine {
    std::string message;
    double time;  // game time when it was logged
};

class TrackerFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        trackserver::ServerOptions options;
        options.key = kKey;
        server_ = std::make_unique<trackserver::TrackServer>(options);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        configDir_ = test::MakeTempDir("tracker-config-");
        configFile_ = configDir_ + "/user.toml";
        WriteDeployment(kKey);
        EngineFixture::SetUp();
        WatchLog();
    }

    void TearDown() override {
        EngineFixture::TearDown();
        server_->Stop();
        test::RemoveTree(configDir_);
    }

    void Configure(engine::EngineConfig& config) override { config.userConfigFile = configFile_; }

    // Takes effect for the next engine (Restart) and for trackers created after it.
    void WriteDeployment(const std::string& key, const std::string& extra = "") {
        std::ofstream out(configFile_, std::ios::trunc);
        out << "[tracker]\napp_id = \"crossroads-test\"\nsign_key = \"" << key << "\"\nbase_url = \""
            << server_->url() << "\"\ntimeout = 10\n"
            << extra;
    }

    void RestartEngine() {
        Restart();
        WatchLog();
    }

    // A tracker made the way a scene makes one: fields first, then it wakes up (and loads its queue).
    engine::Ref<OrbKit::OrbTracker> MakeTracker(bool debug = true) {
        auto holder = Make("Tracker");
        holder->SetActive(false);
        auto tracker = holder->AddComponent<OrbKit::OrbTracker>();
        tracker->debug = debug;
        tracker->SetClock([this] { return wallClock_; });
        holder->SetActive(true);
        return tracker;
    }

    // Steps until the log has `count` lines starting with `prefix`.
    bool StepUntilLogged(const std::string& prefix, int count, int maxFrames = 40000) {
        return StepUntil([&] { return Lines(prefix).size() >= static_cast<size_t>(count); }, maxFrames);
    }

    std::vector<TimedLine> Lines(const std::string& prefix) const {
        std::vector<TimedLine> out;
        for (const auto& l : *timedLog_)
            if (l.message.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    // The events arrays of the messages the tracker sent, in order, as their JSON texts.
    std::vector<std::string> SentEventArrays() const {
        std::vector<std::string> out;
        for (const auto& l : Lines("Sending track: ")) {
            auto message = OrbKit::Utils::OrbJSON::Deserialize(l.message.substr(15));
            out.push_back(message->Get("events")->ToString());
        }
        return out;
    }

    std::vector<size_t> SentBatchSizes() const {
        std::vector<size_t> out;
        for (const auto& l : Lines("Sending track: ")) {
            auto message = OrbKit::Utils::OrbJSON::Deserialize(l.message.substr(15));
            out.push_back(static_cast<size_t>(message->Get("events")->count()));
        }
        return out;
    }

    std::vector<std::string> StoredActions() const {
        std::vector<std::string> out;
        for (const auto& row : server_->store().List()) out.push_back(row.event.action);
        return out;
    }

    std::unique_ptr<trackserver::TrackServer> server_;
    double wallClock_ = 1700000000.25;

private:
    void WatchLog() {
        timedLog_ = std::make_shared<std::vector<TimedLine>>();
        auto sink = timedLog_;
        engine::Log::messageReceived.Add([sink](const std::string& m, const std::string&, engine::LogType) {
            engine::Engine* running = engine::Engine::currentOrNull();
            sink->push_back({m, running ? running->clock().time : -1.0});
        });
    }

    std::string configDir_, configFile_;
    std::shared_ptr<std::vector<TimedLine>> timedLog_;
};

}  // namespace tracker_test
