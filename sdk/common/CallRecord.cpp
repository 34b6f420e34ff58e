/*
 * Keeps SDK calls twice: the latest in memory and, when there is a data folder, as lines in a
 * file. For creates a record on first use; Append stamps the call with the SDK clock, stores it in
 * memory, then passes the line to Write. Write opens the file lazily and rotates it before a line
 * would pass the limit. Failures go through Fail, which logs once per record.
 */
#include "sdk/common/CallRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Config.h"
#include "engine/core/DateText.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/files/SafeFile.h"
#include "engine/platform/Application.h"

namespace sdk {

// The result includes the surrounding quotes. With the default error handler, dump would throw on
// invalid UTF-8.
std::string JsonQuote(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Rearranges the fixed-width date by position: "12/25/2026 02:01:50" gives year at 6, month at 0,
// day at 3 and time from 11.
std::string IsoUtcText(std::int64_t ticks) {
    std::string text = engine::DateText::Format(ticks);  // MM/dd/yyyy HH:mm:ss
    // A millisecond is 10,000 ticks. Before 1970 the remainder is negative: -10,000 ticks gives
    // -1, which becomes 999.
    std::int64_t ms = ticks / 10'000 % 1000;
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
    // An empty function means the system clock, which is why setting an empty one restores it.
    if (auto& clock = Clock()) return clock();
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

void SetSdkClock(std::function<std::int64_t()> utcTicks) {
    Clock() = std::move(utcTicks);
}

// Path and limit are fixed when the record is first asked for; later setting changes do not reach
// it. The map owns the record, so callers must not delete it.
CallRecord& CallRecord::For(const std::string& fileName) {
    auto& records = engine::EngineLocal<std::map<std::string, std::unique_ptr<CallRecord>>>();
    auto& record = records[fileName];
    if (!record) {
        record = std::make_unique<CallRecord>();
        std::string dir = engine::Application::persistentDataPath();
        if (!dir.empty()) record->path_ = dir + "/" + fileName;
        record->limit_ = engine::Config::GetInt("sdk.record_file_limit", kDefaultFileLimit, 4096, 1LL << 30);
    }
    return *record;
}

CallRecord::~CallRecord() {
    if (fd_ >= 0) ::close(fd_);
}

// The marker goes between stem and extension, and the folder stays the same, so rotation is a
// rename within one directory.
std::string CallRecord::previousPath() const {
    const std::filesystem::path p(path_);
    return (p.parent_path() / (p.stem().string() + ".prev" + p.extension().string())).string();
}

void CallRecord::Fail(const std::string& why) {
    if (!reportedFailure_) engine::Log::Warning("cannot write " + path_ + ": " + why);
    reportedFailure_ = true;
}

// Opens the file to append without waiting (a named pipe with no reader fails at once), and takes it only
// when it is a regular file (after links are followed).
bool CallRecord::Open() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    // The errno text is taken first, because the check that follows may make system calls that
    // overwrite it.
    if (fd_ < 0) {
        // A named pipe without a reader fails with "No such device or address": say what is there.
        const std::string reason = std::strerror(errno);
        const std::string kind = engine::SafeFile::WhyNotReplaceable(path_);
        Fail(kind.empty() ? reason : kind);
        return false;
    }
    struct stat st {};
    // Opening can also succeed on a device or a pipe that has a reader. Checking the descriptor
    // tests what was really opened, not what the path names by now.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        const std::string kind = engine::SafeFile::WhyNotReplaceable(path_);
        Fail(kind.empty() ? "not a regular file" : kind);
        return false;
    }
    // Bytes left by earlier runs count towards the limit.
    size_ = static_cast<long long>(st.st_size);
    return true;
}

bool CallRecord::Write(const std::string& line) {
    if (fd_ < 0 && !Open()) return false;
    // With a limit of 4096 and 4000 bytes written, a 96-byte line still fits and a 97-byte line
    // rotates. An empty file takes a line of any length, since rotating would not make room for
    // it.
    if (size_ > 0 && size_ + static_cast<long long>(line.size()) > limit_) {
        // Rotated: the full file takes the previous one's place (never a special file's).
        ::close(fd_);
        // Cleared before the early returns below, so the next Write reopens the file and the
        // destructor does not close a stale descriptor.
        fd_ = -1;
        const std::string previous = previousPath();
        if (std::string why = engine::SafeFile::WhyNotReplaceable(previous); !why.empty()) {
            Fail("cannot rotate to " + previous + ": " + why);
            return false;
        }
        if (std::rename(path_.c_str(), previous.c_str()) != 0) {
            Fail("cannot rotate to " + previous + ": " + std::strerror(errno));
            return false;
        }
        if (!Open()) return false;
    }
    size_t done = 0;
    // write may accept only part of the line, so the loop goes on from there; an interrupted call
    // is repeated.
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(std::strerror(errno));
            return false;
        }
        done += static_cast<size_t>(n);
    }
    size_ += static_cast<long long>(line.size());
    return true;
}

// Memory comes first, so a call is kept there even if the file fails. Without a path that alone
// counts as success. propertiesJson is inserted unquoted and must already be valid JSON; empty
// text becomes {}.
bool CallRecord::Append(const std::string& kind, const std::string& name, const std::string& propertiesJson) {
    std::string time = IsoUtcText(SdkNowTicks());
    recent_.push_back({time, kind, name, propertiesJson});
    if (recent_.size() > kRecentCalls) recent_.pop_front();
    if (path_.empty()) return true;
    std::string line =
        "{\"time\":" + JsonQuote(time) + ",\"kind\":" + JsonQuote(kind) + ",\"name\":" + JsonQuote(name) +
        ",\"properties\":" + (propertiesJson.empty() ? std::string("{}") : propertiesJson) + "}\n";
    return Write(line);
}

}  // namespace sdk
