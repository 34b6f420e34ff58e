#pragma once
// AdjustLiveOn: starts the attribution SDK and, whenever it reports the install's attribution, copies it
// into the analytics user profile and forwards it with the analytics distinct id to the publisher's
// attribution-callback endpoint by an HTTP GET:
//   https://<host>/attribution/callback/adjust/<path token>?ta_distinct_id=...&network_name=...
// Every query value is percent-encoded, so no value can add to or change the query.
//
//   AdjustLiveOn::current->InitAdjust();      // the app token of the deployment settings
//
// Deployment settings: attribution.app_token, attribution.callback_host, attribution.callback_path_token.
// The tokens and the host are never logged (the logged URL shows host and path token as "***").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "sdk/attribution/AttributionSdk.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class AdjustLiveOn : public engine::Component {
public:
    static engine::Ref<AdjustLiveOn> current;

    void InitAdjust();
    void InitAdjust(const std::string& adjustAppToken);
    void onAttributionChanged(const sdk::attribution::Attribution& attribution);
    void Send(const std::string& url);
    engine::Routine GetRequest(std::string uri);
    void TestAdjust();
    void TestUserSetOnce();

    // The callback URL of an attribution (percent-encoded values), and the same with host and path token
    // hidden.
    static std::string CallbackUrl(const std::string& distinctId, const sdk::attribution::Attribution& a);
    static std::string LoggableUrl(const std::string& url);

    static void Bind(engine::ComponentBinder<AdjustLiveOn>& b);

protected:
    void Awake() override;
};
