#include "orbkit/services/OrbTracker.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/GraphicsInfo.h"
#include "engine/platform/HostInfo.h"
#include "orbkit/services/NativeUtil.h"
#include "orbkit/services/OrbSecurity.h"
#include "orbkit/services/TrackQueueFile.h"
#include "orbkit/utils/OrbJSON.h"
#include "orbkit/utils/OrbJSONObject.h"
#include "orbkit/utils/TimeUtil.h"
#include "pools/SingleObject.h"

namespace OrbKit {

using Utils::OrbJSON;
using Utils::OrbJSONObject;
using Utils::OrbJSONObjectPtr;

namespace {

// A deployment's send timeout beyond a day is a typing error, not a wish: it is refused with a warning.
constexpr double kMaxTimeoutSeconds = 86400;

// Event times are Int32 in the queue file; a clock outside that range must not wrap into nonsense.
int32_t SecondsAsInt32(double seconds) {
    if (!(seconds > static_cast<double>(INT32_MIN))) return INT32_MIN;
    if (seconds >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(seconds);  // the fraction is cut off
}

std::string ClientName() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    if (platform == engine::RuntimePlatform::Android) return "Android";
    if (platform == engine::RuntimePlatform::IPhonePlayer) return "iOS";
    return engine::RuntimePlatformName(platform);
}

std::string UpperHex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

engine::Ref<OrbTracker> OrbTracker::Instance() {
    return SingleObject::Get<OrbTracker>();
}

void OrbTracker::Bind(engine::ComponentBinder<OrbTracker>& b) {
    // The app id, sign key and endpoint are deployment settings, not scene data: a key in a scene file
    // would ship in the clear.
    b.Field("debug", &OrbTracker::debug);
    b.Field("cacheFile", &OrbTracker::cacheFile);
    b.Field("maxBatch", &OrbTracker::maxBatch);
    b.Field("sendInterval", &OrbTracker::sendInterval);
    b.Field("retryDelay", &OrbTracker::retryDelay);
    b.Field("saveInterval", &OrbTracker::saveInterval);
}

void OrbTracker::Awake() {
    if (!_configured) {
        _configured = true;
        if (appId.empty()) appId = engine::Config::Get("tracker.app_id");
        if (signKey.empty()) signKey = engine::Config::Get("tracker.sign_key");
        if (baseUrl.empty()) baseUrl = engine::Config::Get("tracker.base_url");
        requestTimeout = static_cast<float>(
            engine::Config::GetDouble("tracker.timeout", requestTimeout, 0, kMaxTimeoutSeconds));
    }
    EnsureLoaded();
}

void OrbTracker::OnEnable() {
    // Deactivating the object stops its routines, and Start does not run twice: without this a tracker
    // whose object was switched off and on again would never send again.
    if (started() && !_sender.IsRunning()) _sender = StartRoutine(SendLoop());
}

void OrbTracker::Start() {
    _sender = StartRoutine(SendLoop());
}

void OrbTracker::Update() {
    if (_dirty && Now() - _lastSave > saveInterval) SaveQueue();
}

// The save interval only spaces out writes while the game runs; events recorded just before the app goes
// to the background or quits must not wait for a save that never comes.
void OrbTracker::OnApplicationPause(bool paused) {
    if (paused) SaveIfDirty();
}

void OrbTracker::OnApplicationQuit() {
    SaveIfDirty();
}

void OrbTracker::OnDestroy() {
    SaveIfDirty();
}

void OrbTracker::SaveIfDirty() {
    if (_loaded && _dirty) SaveQueue();
}

double OrbTracker::Now() const {
    return _clock ? _clock() : Utils::TimeUtil::GetUTCTimestamp();
}

std::string OrbTracker::cachePath() const {
    // Without a data folder the queue lives in memory only; "" + "/orbt.bin" would be a file at the root.
    const std::string folder = engine::Application::persistentDataPath();
    return folder.empty() ? std::string() : folder + cacheFile;
}

void OrbTracker::EnsureLoaded() {
    if (_loaded) return;
    _loaded = true;
    _dirty = false;
    const std::string path = cachePath();
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        // An unreadable file is an empty queue: the events in it are beyond saving, the game goes on.
        if (std::optional<std::vector<TrackItem>> items = TrackQueueFile::Read(path)) {
            _queue.reserve(items->size());
            for (TrackItem& item : *items)
                _queue.push_back(std::make_shared<const TrackItem>(std::move(item)));
        }
    }
    if (debug) engine::Log::Info("Track queue loaded with length of " + std::to_string(_queue.size()));
}

void OrbTracker::Track(const std::string& action, int level, TrackValues values) {
    Track(action, level, true, std::move(values));
}

void OrbTracker::Track(const std::string& action, int level, bool persist, TrackValues values) {
    EnsureLoaded();
    auto item = std::make_shared<TrackItem>();
    item->time = SecondsAsInt32(Now());
    item->action = action;
    item->v = std::move(values);
    item->level = level;
    item->confVersion = _confVersion;
    item->appVersion = engine::Application::version();
    item->persist = persist;
    _queue.push_back(std::move(item));
    if (persist) _dirty = true;
}

void OrbTracker::UpdateUser(std::string facebookId) {
    _facebookId = std::move(facebookId);
}

void OrbTracker::UpdateConfVersion(int version) {
    _confVersion = version;
}

void OrbTracker::SaveQueue() {
    EnsureLoaded();
    std::vector<TrackItem> persistent;
    persistent.reserve(_queue.size());
    for (const auto& item : _queue)
        if (item->persist) persistent.push_back(*item);
    const std::string path = cachePath();
    std::string error = "no persistent data folder";
    const bool saved = !path.empty() && TrackQueueFile::Write(path, persistent, &error);
    _lastSave = Now();
    if (!saved) {
        // Still out of date: the next try comes after saveInterval, not on every frame. A folder that
        // stays unwritable is said once, not at every try.
        if (!_saveFailing) engine::Log::Warning("Cannot save the track queue: " + error);
        _saveFailing = !path.empty();
        if (!path.empty()) return;
    }
    _saveFailing = false;
    _dirty = false;
}

const DeviceID& OrbTracker::TrackId() {
    if (!_deviceID) {
        _deviceID = NativeUtil::GetDeviceIdentifier();
        if (debug) {
            engine::Log::Info("Device ID is: " + _deviceID->id + " (" + DeviceIDTypeName(_deviceID->type) +
                              ")");
            engine::Log::Info("Engine device ID is: " + engine::SystemInfo::deviceUniqueIdentifier());
        }
    }
    return *_deviceID;
}

OrbTracker::Batch OrbTracker::NextBatch() const {
    Batch batch;
    if (_queue.empty()) return batch;
    const size_t limit = static_cast<size_t>(std::max(1, maxBatch));
    const TrackItem& first = *_queue.front();
    for (const auto& item : _queue) {
        if (batch.size() >= limit) break;
        if (item.get() == &first ||
            (item->appVersion == first.appVersion && item->confVersion == first.confVersion))
            batch.push_back(item);
    }
    return batch;
}

std::string OrbTracker::BuildTrackMessage(const Batch& batch) {
    OrbJSONObjectPtr message = OrbJSONObject::CreateDict();
    message->Set("app", appId);
    message->Set("client", ClientName());
    message->Set("uid", TrackId().id);
    message->Set("confVersion", batch.empty() ? _confVersion : batch.front()->confVersion);
    message->Set("ver", batch.empty() ? engine::Application::version() : batch.front()->appVersion);
    if (_facebookId)
        message->Set("fbid", *_facebookId);
    else
        message->Set("fbid", OrbJSONObjectPtr());
    OrbJSONObjectPtr events = OrbJSONObject::CreateList();
    for (const auto& item : batch) {
        OrbJSONObjectPtr event = OrbJSONObject::CreateDict();
        event->Set("action", item->action);
        event->Set("level", item->level);
        event->Set("time", std::to_string(item->time));
        for (size_t j = 0; j < item->v.size(); ++j)
            if (item->v[j] && !item->v[j]->empty()) event->Set("v" + std::to_string(j + 1), *item->v[j]);
        events->Add(event);
    }
    message->Set("events", events);
    return OrbJSON::Serialize(message);
}

engine::Routine OrbTracker::SendLoop() {
    while (true) {
        co_await engine::WaitForSeconds(_lastSucc ? sendInterval : retryDelay);
        // No endpoint (a page without one configured): nothing is sent and the queue keeps its events.
        if (_queue.empty() || baseUrl.empty()) continue;
        const Batch batch = NextBatch();
        const std::string text = BuildTrackMessage(batch);
        const std::string sign = OrbSecurity::Md5Sum(text + signKey);
        if (debug) engine::Log::Info("Sending track: " + text);
        auto request = engine::WebRequest::Post(baseUrl, text);
        request->SetRequestHeader("sign", sign);
        request->SetRequestHeader("Content-Type", "application/json");
        if (requestTimeout > 0) request->SetTimeout(requestTimeout);
        co_await request->Send();
        if (request->error().empty()) {
            if (debug) engine::Log::Info("Successfully sent track");
            // By identity, in one pass: events tracked while the request was out stay, and so do the
            // events of other versions that the batch passed over.
            bool anyPersistent = false;
            size_t next = 0;
            std::vector<std::shared_ptr<const TrackItem>> kept;
            kept.reserve(_queue.size());
            for (auto& item : _queue) {
                if (next < batch.size() && item == batch[next]) {
                    anyPersistent = anyPersistent || item->persist;
                    ++next;
                } else {
                    kept.push_back(std::move(item));
                }
            }
            _queue = std::move(kept);
            // Saved at once, not at the next interval: a kill before that would send the whole
            // acknowledged batch again on the next start, and every kill would add another copy.
            if (anyPersistent) {
                _dirty = true;
                SaveQueue();
            }
            _lastSucc = true;
        } else {
            if (debug) engine::Log::Info("Error when sending track: " + request->error());
            _lastSucc = false;
        }
    }
}

void OrbTracker::TrackInstall() {
    Track("install", 0,
          {engine::SystemInfo::deviceModel(), engine::SystemInfo::operatingSystem(),
           std::to_string(static_cast<int>(TrackId().type)),
           UtcOffsetText(engine::HostInfo::timeZoneOffsetSeconds())});
}

void OrbTracker::TrackDeviceInfo() {
    std::vector<int> supported;
    for (int code : engine::TextureFormatCodes()) {
        try {
            if (engine::SystemInfo::SupportsTextureFormat(static_cast<engine::TextureFormat>(code)))
                supported.push_back(code);
        } catch (const std::exception&) {
            // Codes the engine no longer knows as formats cannot be asked about: they are left out.
        }
    }
    Track("device_info", 0,
          {engine::SystemInfo::deviceModel(), engine::SystemInfo::operatingSystem(),
           std::to_string(engine::SystemInfo::systemMemorySize()), engine::SystemInfo::graphicsDeviceName(),
           std::to_string(engine::SystemInfo::graphicsMemorySize()),
           engine::GraphicsDeviceTypeName(engine::SystemInfo::graphicsDeviceType()),
           TextureFormatRuns(supported),
           std::to_string(engine::SystemInfo::maxTextureSize()) + "|" +
               std::to_string(engine::SystemInfo::graphicsShaderLevel())});
}

std::string OrbTracker::TextureFormatRuns(const std::vector<int>& sortedCodes) {
    std::string out;
    if (sortedCodes.empty()) return out;
    int runStart = sortedCodes.front();
    int runLength = 1;
    out = UpperHex(runStart);
    auto closeRun = [&] {
        if (runLength > 1) out += "-" + UpperHex(runLength);
    };
    for (size_t i = 1; i < sortedCodes.size(); ++i) {
        if (sortedCodes[i] == runStart + runLength) {
            ++runLength;
            continue;
        }
        closeRun();
        out += "|" + UpperHex(sortedCodes[i]);
        runStart = sortedCodes[i];
        runLength = 1;
    }
    closeRun();
    return out;
}

std::string OrbTracker::UtcOffsetText(long seconds) {
    const bool negative = seconds < 0;
    const long magnitude = negative ? -seconds : seconds;
    char text[32];
    std::snprintf(text, sizeof text, "%s%02ld:%02ld:%02ld", negative ? "-" : "", magnitude / 3600,
                  magnitude / 60 % 60, magnitude % 60);
    return text;
}

}  // namespace OrbKit
