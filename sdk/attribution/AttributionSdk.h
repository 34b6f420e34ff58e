#pragma once
// The attribution SDK stand-in: started with the app's token, it reports which network, campaign, ad group
// and creative brought the player through the attribution-changed notification. It reports the record
// configured under [attribution] of the deployment settings after report_delay seconds (by default it
// reports nothing, as for an organic install); ReportAttribution makes a change arrive at any time.
//
//   AttributionConfig config(token, AttributionEnvironment::Production, true);
//   config.setLogLevel(AttributionLogLevel::Info);
//   config.setAttributionChangedDelegate([](const Attribution& a) { ... }, "Adjust");
//   adjustObject->AddComponent<AttributionSdk>();
//   AttributionSdk::start(config);
//
// The app token is a deployment setting; it is never logged.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace sdk::attribution {

struct Attribution {
    std::string trackerToken, trackerName, network, campaign, adgroup, creative, clickLabel, adid, costType;
    std::optional<double> costAmount;
    std::string costCurrency;
};

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

class AttributionConfig {
public:
    AttributionConfig(std::string appToken, AttributionEnvironment environment, bool allowSuppressLogLevel)
        : appToken(std::move(appToken)),
          environment(environment),
          allowSuppressLogLevel(allowSuppressLogLevel) {}
    void setLogLevel(AttributionLogLevel level) { logLevel = level; }
    void setSendInBackground(bool on) { sendInBackground = on; }
    void setAttributionChangedDelegate(std::function<void(const Attribution&)> handler,
                                       std::string sceneObjectName = "Adjust") {
        attributionChanged = std::move(handler);
        this->sceneObjectName = std::move(sceneObjectName);
    }

    std::string appToken;
    AttributionEnvironment environment;
    bool allowSuppressLogLevel;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    std::function<void(const Attribution&)> attributionChanged;
    std::string sceneObjectName = "Adjust";
};

// The SDK's component, placed on its own scene object before start.
class AttributionSdk : public engine::Component {
public:
    static void start(const AttributionConfig& config);
    static void addSessionCallbackParameter(const std::string& key, const std::string& value);
    static bool isStarted();
    static const std::vector<std::pair<std::string, std::string>>& sessionCallbackParameters();
    // Delivers an attribution change (on the main thread, next frame) to a started SDK.
    static void ReportAttribution(const Attribution& attribution);
    // The record configured in the deployment settings.
    static Attribution ConfiguredAttribution();
};

}  // namespace sdk::attribution
