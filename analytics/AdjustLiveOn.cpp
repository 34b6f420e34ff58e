/*
 * Carries an attribution report from the SDK to two places. InitAdjust builds the configuration,
 * sets the delegate and starts the SDK; the delegate calls onAttributionChanged, which writes the
 * values to the analytics profile and starts GetRequest with the URL from CallbackUrl. The request
 * runs as a routine, so the handler does not wait for its answer, and its outcome goes to the log
 * alone.
 */
#include "analytics/AdjustLiveOn.h"

#include <cstdio>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "orbkit/utils/UriEscape.h"
#include "sdk/analytics/AnalyticsSdk.h"

using namespace sdk::attribution;
using OrbKit::Utils::EscapeDataString;
using sdk::analytics::AnalyticsSdk;
using sdk::analytics::Properties;

engine::Ref<AdjustLiveOn> AdjustLiveOn::current;

void AdjustLiveOn::Awake() {
    // The static initialiser runs once per process, so the hook is registered a single time
    // however many instances wake; the comma expression just gives it a bool to store.
    static const bool hooked = (engine::Engine::AddResetHook([] { current = nullptr; }), true);
    (void)hooked;
    current = this;
}

void AdjustLiveOn::InitAdjust() {
    InitAdjust(engine::Config::Get("attribution.app_token"));
}

void AdjustLiveOn::InitAdjust(const std::string& adjustAppToken) {
    AttributionConfig config(adjustAppToken, AttributionEnvironment::Production, true);
    config.setLogLevel(AttributionLogLevel::Info);
    config.setSendInBackground(true);
    auto holder = engine::GameObject::Create("Adjust");
    holder->AddComponent<AttributionSdk>();
    AttributionSdk::addSessionCallbackParameter("foo", "bar");
    // The delegate may be called long after this method returns, so it holds a Ref and tests it
    // instead of keeping a bare this.
    engine::Ref<AdjustLiveOn> self = this;
    config.setAttributionChangedDelegate(
        [self](const Attribution& a) {
            if (self) self->onAttributionChanged(a);
        },
        "Adjust");
    AttributionSdk::start(config);
}

// A campaign named "a&b c" is sent as a%26b%20c, so its ampersand does not start a new parameter.
std::string AdjustLiveOn::CallbackUrl(const std::string& distinctId, const Attribution& a) {
    // The key texts are the endpoint's own, spaces around "=" included; a space travels as %20.
    return "https://" + engine::Config::Get("attribution.callback_host") + "/attribution/callback/adjust/" +
           engine::Config::Get("attribution.callback_path_token") +
           "?ta_distinct_id=" + EscapeDataString(distinctId) +
           "&network_name=" + EscapeDataString(a.network) + "&campaign_name=" + EscapeDataString(a.campaign) +
           "&adgroup_name=" + EscapeDataString(a.adgroup) + "&creative_name=" + EscapeDataString(a.creative) +
           "&trackerToken=" + EscapeDataString(a.trackerToken) + "&trackerName%20=%20" +
           EscapeDataString(a.trackerName) + "&clickLabel%20=%20" + EscapeDataString(a.clickLabel) +
           "&adid=" + EscapeDataString(a.adid);
}

// With host h, token t and query ?x=1, both h and t become "***" and ?x=1 is kept. A text without
// the scheme, the path or a later question mark is hidden completely.
std::string AdjustLiveOn::LoggableUrl(const std::string& url) {
    // "https://" host "/attribution/callback/adjust/" token "?...": the query stays, host and token do not.
    static const std::string kScheme = "https://", kPath = "/attribution/callback/adjust/";
    auto path = url.find(kPath);
    auto query = url.find('?');
    if (url.rfind(kScheme, 0) != 0 || path == std::string::npos || query == std::string::npos || query < path)
        return "***";
    return kScheme + "***" + kPath + "***" + url.substr(query);
}

void AdjustLiveOn::onAttributionChanged(const Attribution& a) {
    std::string id = AnalyticsSdk::GetDistinctId("");
    std::string url = CallbackUrl(id, a);
    engine::Log::Info("[AdJust ] + final " + LoggableUrl(url));
    std::string cost;
    // An amount of 0.25 is sent as the text "0.25"; without an amount the property is an empty
    // text, so the key is set either way.
    if (a.costAmount) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", *a.costAmount);
        cost = buffer;
    }
    Properties p;
    p.Set("adjust_distinct_id", id)
        .Set("adjust_network_name", a.network)
        .Set("adjust_compaign_name", a.campaign)
        .Set("adjust_adgroup_name", a.adgroup)
        .Set("adjust_creative_name", a.creative)
        .Set("adjust_clickLabel_name", a.clickLabel)
        .Set("adjust_adid_name", a.adid)
        .Set("adjust_trackerName", a.trackerName)
        .Set("adjust_trackerToken", a.trackerToken)
        .Set("adjust_costType", a.costType)
        .Set("adjust_costAmount", cost)
        .Set("adjust_costCurrency", a.costCurrency)
        .Set("bundle_id", engine::Application::identifier());
    AnalyticsSdk::UserSet(p, "");
    StartRoutine(GetRequest(url));
}

void AdjustLiveOn::Send(const std::string& url) {
    StartRoutine(GetRequest(url));
}

// The address is taken by value, so the routine owns its copy across the wait; a reference could
// point to a string that the caller has already destroyed.
engine::Routine AdjustLiveOn::GetRequest(std::string uri) {
    auto request = engine::WebRequest::Get(uri);
    co_await request->Send();
    if (request->error().empty())
        engine::Log::Info("Form upload complete!");
    else
        engine::Log::Info(request->error());
}  // the request is released here, or when the routine is abandoned

// Takes the same path as a real report, so it changes the analytics profile and sends a request
// with the test names.
void AdjustLiveOn::TestAdjust() {
    Attribution a;
    a.network = "test_network";
    a.campaign = "test_campaign";
    onAttributionChanged(a);
}

void AdjustLiveOn::TestUserSetOnce() {
    std::string id = AnalyticsSdk::GetDistinctId("");
    engine::Log::Info("dist tinct id " + id);
    AnalyticsSdk::UserSetOnce(Properties().Set("test_adjust", "adjustOnce"), "");
}

void AdjustLiveOn::Bind(engine::ComponentBinder<AdjustLiveOn>& /*b*/) {}
