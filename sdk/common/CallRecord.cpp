/*
 * Stamps SDK calls with the time, keeps the latest in memory and appends them as JSON lines to a
 * file. For creates one record per file name and engine, and Append formats, remembers and writes
 * a call. The clock and JSON helpers serve the other SDK sources as well.
 */
#include "sdk/common/CallRecord.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/DateText.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace sdk {

std::string JsonQuote(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string IsoUtcText(std::int64_t ticks) {
    // For "12/25/2026 02:01:50" the pieces are the year at 6, the month at 0, the day at 3 and the
    // time from 11 on.
    std::string text = engine::DateText::Format(ticks);  // MM/dd/yyyy HH:mm:ss
    std::int64_t ms = ticks / 10'000 % 1000;
    // The remainder of a negative tick count is negative: -1 ms becomes 999.
    if (ms < 0) ms += 1000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s-%s-%sT%s.%03dZ", text.substr(6, 4).c_str(),
                  text.substr(0, 2).c_str(), text.substr(3, 2).c_str(), text.substr(11).c_str(),
                  static_cast<int>(ms));
    return buffer;
}

namespace {
std::function<std::int64_t()>& Clock() {
    return engine::EngineLocal<std::function<std::int64_t()>, CallRecord>();
}
}  // namespace

std::int64_t SdkNowTicks() {
    if (auto& clock = Clock()) return clock();
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

void SetSdkClock(std::function<std::int64_t()> utcTicks) {
    Clock() = std::move(utcTicks);
}

// The path is fixed when the record is first requested; a data folder that appears later isn't
// picked up.
CallRecord& CallRecord::For(const std::string& fileName) {
    auto& records = engine::EngineLocal<std::map<std::string, std::unique_ptr<CallRecord>>>();
    auto& record = records[fileName];
    if (!record) {
        record = std::make_unique<CallRecord>();
        std::string dir = engine::Application::persistentDataPath();
        if (!dir.empty()) record->path_ = dir + "/" + fileName;
    }
    return *record;
}

// The memory copy comes first, so recent() includes calls whose write fails. The 65th call pushes
// out the oldest.
bool CallRecord::Append(const std::string& kind, const std::string& name, const std::string& propertiesJson) {
    std::string time = IsoUtcText(SdkNowTicks());
    recent_.push_back({time, kind, name, propertiesJson});
    if (recent_.size() > kRecentCalls) recent_.pop_front();
    if (path_.empty()) return true;
    // propertiesJson goes in unquoted, so it must be valid JSON without line breaks; an empty
    // string becomes {}.
    std::string line =
        "{\"time\":" + JsonQuote(time) + ",\"kind\":" + JsonQuote(kind) + ",\"name\":" + JsonQuote(name) +
        ",\"properties\":" + (propertiesJson.empty() ? std::string("{}") : propertiesJson) + "}\n";
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << line;
    if (!out) {
        if (!reportedFailure_) engine::Log::Warning("cannot write " + path_);
        reportedFailure_ = true;
        return false;
    }
    return true;
}

}  // namespace sdk
