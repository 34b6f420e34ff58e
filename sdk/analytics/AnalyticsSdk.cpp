/*
 * Turns analytics calls into JSON and hands them to the CallRecord kept for kFileName, which does
 * the file writing. The reporting calls differ only in kind and payload, and all pass through
 * Append, which adds the app id. GetDistinctId goes its own way: it records nothing and answers
 * from the cached value, then the stored file, then a new identifier.
 */
#include "sdk/analytics/AnalyticsSdk.h"

#include <random>

#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/files/SafeFile.h"
#include "engine/platform/Application.h"

namespace sdk::analytics {

namespace {

struct State {
    std::string distinctId;
};

State& TheState() {
    return engine::EngineLocal<State>();
}

CallRecord& Record() {
    return CallRecord::For(AnalyticsSdk::kFileName);
}

// The app id becomes the first key by replacing the opening brace. With app id "x", {"level":3}
// becomes {"app_id":"x","level":3}; {} is only two characters long, so it gets no comma and
// becomes {"app_id":"x"}.
void Append(const std::string& kind, const std::string& name, std::string json, const std::string& appId) {
    // json is an object: "{}" or "{...}".
    if (!appId.empty())
        json = "{\"app_id\":" + JsonQuote(appId) + (json.size() > 2 ? "," : "") + json.substr(1);
    Record().Append(kind, name, json);
}

// Hyphens before digits 8, 12, 16 and 20 give groups of 8-4-4-4-12, 36 characters in all.
std::string NewId() {
    std::random_device device;
    std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += kHex[bits() & 15];
    }
    return id;
}

}  // namespace

void AnalyticsSdk::Track(const std::string& eventName, const Properties& properties,
                         const std::string& appId) {
    Append("track", eventName, properties.ToJson(), appId);
}

void AnalyticsSdk::UserSet(const Properties& properties, const std::string& appId) {
    Append("user_set", "", properties.ToJson(), appId);
}

void AnalyticsSdk::UserSetOnce(const Properties& properties, const std::string& appId) {
    Append("user_set_once", "", properties.ToJson(), appId);
}

void AnalyticsSdk::UserAdd(const std::string& propertyName, double amount, const std::string& appId) {
    Append("user_add", propertyName, Properties().Set(propertyName, amount).ToJson(), appId);
}

void AnalyticsSdk::UserAdd(const std::string& propertyName, const Properties& value,
                           const std::string& appId) {
    Append("user_add", propertyName, "{" + JsonQuote(propertyName) + ":" + value.ToJson() + "}", appId);
}

// The app id is ignored, so all instances share one identifier.
std::string AnalyticsSdk::GetDistinctId(const std::string& /*appId*/) {
    State& state = TheState();
    if (!state.distinctId.empty()) return state.distinctId;
    std::string dir = engine::Application::persistentDataPath();
    std::string path = dir.empty() ? std::string() : dir + "/analytics_id";
    // Read and written only as a regular file: a named pipe there must not hold up start-up.
    if (!path.empty()) {
        // Only the first line counts, which drops the newline written below. An empty first line
        // leaves the identifier empty, so a new one is made.
        if (auto text = engine::SafeFile::ReadText(path, 4096))
            state.distinctId = text->substr(0, text->find('\n'));
    }
    // When the write fails, the new identifier still serves this run from the state.
    if (state.distinctId.empty()) {
        state.distinctId = NewId();
        std::string error;
        if (!path.empty() && !engine::SafeFile::Replace(path, state.distinctId + "\n", &error))
            engine::Log::Warning("analytics: " + error);
    }
    return state.distinctId;
}

const std::deque<RecordedCall>& AnalyticsSdk::Recent() {
    return Record().recent();
}
std::string AnalyticsSdk::FilePath() {
    return Record().path();
}

}  // namespace sdk::analytics
