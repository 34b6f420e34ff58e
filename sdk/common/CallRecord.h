#pragma once
// The record a stand-in SDK keeps of the calls made to it: one JSON object per line appended to a file in
// the persistent data folder ("time", "kind", "name", "properties" in the order given), so a developer can
// read exactly what a real SDK would have reported, plus the last calls of the run in memory.
//
//   CallRecord& record = CallRecord::For("analytics.ndjson");
//   record.Append("track", "level_start", R"({"level":3})");
//
// Records are stamped with the SDK clock: the wall clock (UTC), which tests replace with SetClock.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace sdk {

struct RecordedCall {
    std::string time;  // UTC, "2026-12-25T02:01:50.123Z"
    std::string kind;
    std::string name;
    std::string propertiesJson;
};

// A text as a JSON string literal (invalid UTF-8 replaced).
std::string JsonQuote(const std::string& text);
// "2026-12-25T02:01:50.123Z" for UTC ticks (100 ns since 1970).
std::string IsoUtcText(std::int64_t ticks);

// The stand-in SDKs' wall clock in UTC ticks; SetClock replaces it for the running engine (empty restores).
std::int64_t SdkNowTicks();
void SetSdkClock(std::function<std::int64_t()> utcTicks);

class CallRecord {
public:
    static constexpr size_t kRecentCalls = 64;

    // The running engine's record for a file name in its data folder (no file without a data folder).
    static CallRecord& For(const std::string& fileName);

    // Appends one line; false (and one log line, the first time) when the file cannot be written.
    bool Append(const std::string& kind, const std::string& name, const std::string& propertiesJson);
    const std::deque<RecordedCall>& recent() const { return recent_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::deque<RecordedCall> recent_;
    bool reportedFailure_ = false;
};

}  // namespace sdk
