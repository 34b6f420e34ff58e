#pragma once
// The fixture of the analytics, advertising and SDK tests: a fresh engine over a temporary data folder with
// the network present, the stand-in SDKs configured per test (settings survive Reboot), the SDK clock fixed
// to a known UTC time that the test moves, and the recorded analytics calls read back from
// analytics.ndjson itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/DateText.h"
#include "engine/platform/Application.h"
#include "sdk/common/CallRecord.h"
#include "tests/support/EngineFixture.h"

namespace test {

class AnalyticsFixture : public EngineFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override {
        engine::Application::OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        EngineFixture::SetUp();
        Apply();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Application::OverrideReachability(std::nullopt);
    }

    // A deployment setting for this test, kept across Reboot.
    void Set(const std::string& key, const std::string& value) {
        settings_[key] = value;
        engine().deployment().Set(key, value);
    }
    // A new engine over the same data folder (the next start of the app).
    void Reboot() {
        Restart();
        Apply();
    }
    // Moves the SDK clock (the UTC "now" of analytics and the stand-ins).
    void SetClock(int year, int month, int day, int hour, int minute, int second) {
        std::string text = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year) +
                           " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                           std::to_string(second);
        clockTicks_ = *engine::DateText::Parse(text);
    }
    void AdvanceClock(double seconds) { clockTicks_ += static_cast<std::int64_t>(seconds * 10'000'000); }

    // Every line of a record file of the data folder, parsed.
    std::vector<Json> Records(const std::string& file = "analytics.ndjson") const {
        std::vector<Json> out;
        std::ifstream in(dataDir() + "/" + file);
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
    // The recorded track calls of one event, in order.
    std::vector<Json> Tracked(const std::string& name) const {
        std::vector<Json> out;
        for (auto& r : Records())
            if (r["kind"] == "track" && r["name"] == name) out.push_back(r["properties"]);
        return out;
    }
    // Names of the recorded track calls, in order.
    std::vector<std::string> TrackedNames() const {
        std::vector<std::string> out;
        for (auto& r : Records())
            if (r["kind"] == "track") out.push_back(r["name"]);
        return out;
    }
    static std::vector<std::string> Keys(const Json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
        return keys;
    }
    // Log lines equal to text.
    int CountExact(const std::string& text) const {
        int n = 0;
        for (const auto& l : logs())
            if (l.message == text) ++n;
        return n;
    }

private:
    void Apply() {
        for (const auto& [key, value] : settings_) engine().deployment().Set(key, value);
        sdk::SetSdkClock([this] { return clockTicks_; });
    }

    std::map<std::string, std::string> settings_;
    std::int64_t clockTicks_ = *engine::DateText::Parse("12/25/2026 12:00:00");
};

}  // namespace test
