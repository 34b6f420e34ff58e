#pragma once
// The record a stand-in SDK keeps of the calls made to it: one JSON object per line appended to a file in
// the persistent data folder ("time", "kind", "name", "properties" in the order given), so a developer can
// read exactly what a real SDK would have reported, plus the last calls of the run in memory.
//
//   CallRecord& record = CallRecord::For("analytics.ndjson");
//   record.Append("track", "level_start", R"({"level":3})");
//
// Records are stamped with the SDK clock: the wall clock (UTC), which tests replace with SetClock.
// A file that would pass the deployment setting "sdk.record_file_limit" (1 MB by default) becomes
// "<name>.prev<ext>" (analytics.prev.ndjson; one previous file is kept) and a new one starts. Only a regular
// file is written: a named pipe, a device or a directory at the path is refused at once (never waited on),
// with one warning, and the record goes on in memory.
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
    static constexpr long long kDefaultFileLimit = 1 << 20;

    CallRecord() = default;
    ~CallRecord();
    CallRecord(const CallRecord&) = delete;
    CallRecord& operator=(const CallRecord&) = delete;

    // The running engine's record for a file name in its data folder (no file without a data folder).
    static CallRecord& For(const std::string& fileName);

    // Appends one line; false (and one log line, the first time) when the file cannot be written.
    bool Append(const std::string& kind, const std::string& name, const std::string& propertiesJson);
    const std::deque<RecordedCall>& recent() const { return recent_; }
    const std::string& path() const { return path_; }
    // Where the file is kept once it passes the limit: "<dir>/analytics.prev.ndjson".
    std::string previousPath() const;

private:
    bool Open();
    bool Write(const std::string& line);
    void Fail(const std::string& why);

    std::string path_;
    std::deque<RecordedCall> recent_;
    long long limit_ = kDefaultFileLimit;
    int fd_ = -1;
    long long size_ = 0;
    bool reportedFailure_ = false;
};

}  // namespace sdk
