#pragma once
// OrbTracker: records named game events, keeps them in a queue that survives restarts (the queue file in
// the persistent data folder) and posts them in signed JSON batches to the maker's tracking endpoint.
// Game code calls Track on the instance; a routine sends one batch at a time in the background, and the
// queue file is rewritten at most every saveInterval seconds while it changes, and at once after a batch
// was acknowledged (and on pause and quit), so an acknowledged event is never sent again after a restart.
//
//   if (auto tracker = OrbTracker::Instance()) {
//       tracker->UpdateConfVersion(7);
//       tracker->Track("level_win", 3, {"12.5", std::nullopt, "coins"});   // null and "" values are left out
//       tracker->Track("debug_ping", 0, /*persist=*/false, {});            // sent, never written to disk
//   }
//
// Deployment settings (engine::Config), read when the component is created: "tracker.app_id",
// "tracker.sign_key" (never logged, never sent), "tracker.base_url" (empty: nothing is sent, the queue keeps
// its events), "tracker.timeout". The waits between
// sends are game time (a time scale of 0 holds them); event times and the save check use the wall clock
// (TimeUtil::GetUTCTimestamp), which SetClock replaces for tests and tools.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "orbkit/services/DeviceID.h"
#include "orbkit/services/TrackItem.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit {

class OrbTracker : public engine::Component {
public:
    using Batch = std::vector<std::shared_ptr<const TrackItem>>;

    // Settings (the first six can be set in scene data; the rest come from the deployment settings).
    bool debug = false;
    std::string cacheFile = "/orbt.bin";  // appended to the persistent data folder
    int maxBatch = 20;
    float sendInterval = 0.2f;   // game seconds before each send after a success (and at start)
    float retryDelay = 5.0f;     // game seconds before the next attempt after a failure
    float saveInterval = 10.0f;  // wall-clock seconds between two writes of the queue file, at least
    std::string appId;
    std::string signKey;
    std::string baseUrl;
    float requestTimeout = 30.0f;  // real seconds a send may take before it counts as failed; 0: no limit

    // The live tracker of the loaded scenes; none when there is none.
    static engine::Ref<OrbTracker> Instance();

    void Track(const std::string& action, int level, TrackValues values = {});
    void Track(const std::string& action, int level, bool persist, TrackValues values);
    void UpdateUser(std::string facebookId);
    void UpdateConfVersion(int version);
    // "install" at level 0: device model, operating system, the DeviceIDType number of TrackId(), and the
    // local time zone's offset from UTC ("08:00:00", "-05:00:00").
    virtual void TrackInstall();
    // "device_info" at level 0: device model, operating system, memory (MB), graphics device name, graphics
    // memory (MB), graphics interface, supported texture formats (runs, see TextureFormatRuns), and
    // "maxTextureSize|shaderLevel".
    void TrackDeviceInfo();
    // Writes the queue file now.
    void SaveQueue();
    // The device identifier sent as "uid", looked up once.
    const DeviceID& TrackId();

    // Replaces the wall clock (seconds since 1970 UTC) for event times and the save check; empty restores
    // TimeUtil::GetUTCTimestamp.
    void SetClock(std::function<double()> clock) { _clock = std::move(clock); }

    // The queue in recording order (persistent and not).
    const std::vector<std::shared_ptr<const TrackItem>>& queue() const { return _queue; }
    // The queue file: the persistent data folder + cacheFile; "" when there is no data folder.
    std::string cachePath() const;
    bool lastSendSucceeded() const { return _lastSucc; }

    // The parts of one send, public for tools and benchmarks: the next batch (the queue's first event and
    // the later ones of the same appVersion and confVersion, up to maxBatch), and its track message text.
    Batch NextBatch() const;
    std::string BuildTrackMessage(const Batch& batch);
    // Sorted texture-format codes as runs: {1, 2, 3, 5, 0x1A} -> "1-3|5|1A".
    static std::string TextureFormatRuns(const std::vector<int>& sortedCodes);
    // A UTC offset in seconds as hours:minutes:seconds: 28800 -> "08:00:00", -18000 -> "-05:00:00".
    static std::string UtcOffsetText(long seconds);

    static void Bind(engine::ComponentBinder<OrbTracker>& b);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::Routine SendLoop();
    void EnsureLoaded();
    void SaveIfDirty();
    double Now() const;

    std::optional<std::string> _facebookId;
    int _confVersion = 0;
    std::optional<DeviceID> _deviceID;
    std::vector<std::shared_ptr<const TrackItem>> _queue;
    bool _loaded = false;
    bool _dirty = false;
    bool _saveFailing = false;  // the last save failed (said once until one succeeds)
    double _lastSave = 0;
    bool _lastSucc = true;
    bool _configured = false;
    std::function<double()> _clock;
    engine::RoutineHandle _sender;
};

}  // namespace OrbKit
