/*
 * Delivers attribution records to the handler given at start. The started flag, handler and
 * session parameters sit in one engine-local state; start fills the first two and may schedule the
 * configured record, while ReportAttribution sends others on demand. Both go through SdkDispatch,
 * so the handler runs from the dispatch queue and not inside the caller.
 */
#include "sdk/attribution/AttributionSdk.h"

#include <limits>

#include "engine/core/Config.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/common/SdkDispatch.h"

namespace sdk::attribution {

namespace {

struct State {
    bool started = false;
    std::function<void(const Attribution&)> attributionChanged;
    // Kept in the order added; a repeated key gives a second entry instead of replacing the first.
    std::vector<std::pair<std::string, std::string>> parameters;
};

State& TheState() {
    return engine::EngineLocal<State>();
}

}  // namespace

Attribution AttributionSdk::ConfiguredAttribution() {
    using engine::Config;
    Attribution a;
    a.trackerToken = Config::Get("attribution.tracker_token");
    a.trackerName = Config::Get("attribution.tracker_name");
    a.network = Config::Get("attribution.network");
    a.campaign = Config::Get("attribution.campaign");
    a.adgroup = Config::Get("attribution.adgroup");
    a.creative = Config::Get("attribution.creative");
    a.clickLabel = Config::Get("attribution.click_label");
    a.adid = Config::Get("attribution.adid");
    a.costType = Config::Get("attribution.cost_type");
    // An unset amount leaves costAmount without a value, so a missing cost can be told from a cost
    // of 0.
    if (!Config::Get("attribution.cost_amount").empty())
        a.costAmount = Config::GetDouble("attribution.cost_amount");
    a.costCurrency = Config::Get("attribution.cost_currency");
    return a;
}

// A second start changes nothing, so the first handler stays. A missing token also leaves the SDK
// stopped, and start may then be called again; a missing scene object only causes a warning.
void AttributionSdk::start(const AttributionConfig& config) {
    State& state = TheState();
    if (state.started) {
        engine::Log::Warning("attribution: already started");
        return;
    }
    if (config.appToken.empty()) {
        engine::Log::Warning("attribution: no app token configured (attribution.app_token); not started");
        return;
    }
    if (!engine::GameObject::Find(config.sceneObjectName))
        engine::Log::Warning("attribution: no scene object '" + config.sceneObjectName + "' holds the SDK");
    state.started = true;
    state.attributionChanged = config.attributionChanged;
    engine::Log::Info(std::string("attribution: started (") +
                      (config.environment == AttributionEnvironment::Production ? "production" : "sandbox") +
                      ")");
    // Negative: never reported (an organic install).
    double delay =
        engine::Config::GetDouble("attribution.report_delay", -1, -std::numeric_limits<double>::max(),
                                  SdkDispatch::kMaxConfiguredSeconds);
    if (delay >= 0) {
        // The record is read now and copied into the notification, so later changes to the
        // settings do not affect it. The handler is looked up on delivery, and an empty one is
        // skipped.
        Attribution configured = ConfiguredAttribution();
        SdkDispatch::Post(delay, [configured] {
            if (auto& handler = TheState().attributionChanged) handler(configured);
        });
    }
}

// A change reported before start is dropped, not held for later.
void AttributionSdk::ReportAttribution(const Attribution& attribution) {
    if (!TheState().started) return;
    SdkDispatch::Post(0, [attribution] {
        if (auto& handler = TheState().attributionChanged) handler(attribution);
    });
}

void AttributionSdk::addSessionCallbackParameter(const std::string& key, const std::string& value) {
    TheState().parameters.emplace_back(key, value);
}

bool AttributionSdk::isStarted() {
    return TheState().started;
}

// Refers to the live list: adding a parameter may invalidate iterators and element references
// taken from it.
const std::vector<std::pair<std::string, std::string>>& AttributionSdk::sessionCallbackParameters() {
    return TheState().parameters;
}

}  // namespace sdk::attribution
