// The attribution callback: an HTTPS GET to the configured endpoint (a local server with its own
// certificate) whose query values are percent-encoded, the attribution copied to the analytics profile, and
// the social SDK's start-up freezing game time while its screen covers the game.
#include <atomic>
#include <mutex>

#include "analytics/AdjustLiveOn.h"
#include "analytics/AnalyzeMgr.h"
#include "analytics/FBinit.h"
#include "engine/core/Time.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/engine/net/LocalServer.h"
#include "tests/support/TestCertificate.h"

using sdk::attribution::Attribution;
using sdk::attribution::AttributionSdk;

namespace {

// Steps the engine with the attribution or social components in it and checks what comes out:
// requests at a local HTTPS server, analytics records and log lines. A test writes its settings
// first, then StartManagers adds the components, and then the test reports an attribution or waits
// for the configured one. The server's handler fills targets and params while the test thread
// steps frames, so tests read them only after WaitForRequests has returned. The frame cap is this
// large because frames run without waiting while the network takes real time.
constexpr int kFrameCap = 5'000'000;
const char* kPathToken = "0123456789abcdef0123456789abcdef";

class AttributionTest : public test::AnalyticsFixture {
protected:
    // The certificate files must exist before the SSLServer constructor loads them, and the port
    // is known only once Start returns, so the callback host cannot be set any earlier.
    void SetUp() override {
        dir = test::MakeTempDir("attribution-");
        ASSERT_TRUE(test::MakeCertificate(dir + "/cert.pem", dir + "/key.pem"));
        AnalyticsFixture::SetUp();
        server = std::make_unique<test::LocalServer>(
            std::make_unique<httplib::SSLServer>((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str()));
        // The pattern matches any path, so a request to a wrong path is still recorded and shows
        // up in the comparison instead of vanishing in a 404.
        server->server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            // The target is kept as it came over the wire, with its percent-encoding; params holds
            // the decoded form of the same query. Targets pile up, while params keeps the latest
            // request only.
            targets.push_back(req.target);
            params = req.params;
            res.status = status.load();
            res.set_content("ok", "text/plain");
        });
        int port = server->Start();
        ASSERT_GT(port, 0);
        // The certificate was made for this test, so no system store knows it; the client has to
        // be given it as its CA file.
        Set("net.ca_file", dir + "/cert.pem");
        Set("attribution.app_token", "abcdef123456");
        Set("attribution.callback_host", "127.0.0.1:" + std::to_string(port));
        Set("attribution.callback_path_token", kPathToken);
    }
    void TearDown() override {
        AnalyticsFixture::TearDown();
        // The handler captures this and locks the mutex. Members are destroyed in reverse order,
        // so without this reset the mutex and the containers would go before the server that uses
        // them.
        server.reset();
        test::RemoveTree(dir);
    }
    // The components start during this one step, so a test must set its own keys before the call.
    void StartManagers() {
        auto go = Make("InitMgr");
        go->AddComponent<AdjustLiveOn>();
        go->AddComponent<AnalyzeMgr>();
        Step();
    }
    size_t Requests() {
        std::lock_guard<std::mutex> lock(mutex);
        return targets.size();
    }
    // Here n is the total since the test began, not a number of further requests: after a second
    // report the caller passes 2. Arrival at the server is not enough; the client must also have
    // logged its completion, so its side of the exchange is over too.
    bool WaitForRequests(size_t n) {
        return StepUntil(
            [&] { return Requests() >= n && CountLogged("Form upload complete!") >= static_cast<int>(n); },
            kFrameCap);
    }

    std::string dir;
    std::unique_ptr<test::LocalServer> server;
    std::mutex mutex;
    std::vector<std::string> targets;
    std::multimap<std::string, std::string> params;
    // Atomic because a test sets it from its own thread while the handler reads it, and the test
    // does not take the mutex.
    std::atomic<int> status = 200;
};

// Each value holds characters that mean something in a query or a request line. Left as they are,
// "&" would start a new key, "#" would end the query and "+" could be read back as a space.
TEST_F(AttributionTest, HostileValuesTravelAsOneEncodedValueEach) {
    StartManagers();
    Attribution a;
    a.network = "Ads & More=1";
    a.campaign = "summer sale&x=y";
    a.adgroup = "#group?/";
    a.creative = "créa 広告";
    a.trackerToken = "tok";
    a.trackerName = "name+plus";
    a.clickLabel = "a\r\nHost: evil";
    // Looks encoded already. The percent sign itself must be escaped, giving %2541, which decodes
    // once to %41; sent unchanged it would arrive as "A".
    a.adid = "%41";
    AttributionSdk::ReportAttribution(a);
    ASSERT_TRUE(WaitForRequests(1));

    std::string id = sdk::analytics::AnalyticsSdk::GetDistinctId();
    // Two keys carry a space before the equals sign and their values start with one, so
    // "trackerName " and " name+plus" are the decoded pair. The spaces are part of what the
    // endpoint receives.
    EXPECT_EQ(targets[0],
              std::string("/attribution/callback/adjust/") + kPathToken + "?ta_distinct_id=" + id +
                  "&network_name=Ads%20%26%20More%3D1&campaign_name=summer%20sale%26x%3Dy"
                  "&adgroup_name=%23group%3F%2F&creative_name=cr%C3%A9a%20%E5%BA%83%E5%91%8A"
                  "&trackerToken=tok&trackerName%20=%20name%2Bplus&clickLabel%20=%20a%0D%0AHost%3A%20evil"
                  "&adid=%2541");
    // Decoded by the server, every value comes back whole and no key was added.
    std::multimap<std::string, std::string> expected = {{"ta_distinct_id", id},
                                                        {"network_name", "Ads & More=1"},
                                                        {"campaign_name", "summer sale&x=y"},
                                                        {"adgroup_name", "#group?/"},
                                                        {"creative_name", "créa 広告"},
                                                        {"trackerToken", "tok"},
                                                        {"trackerName ", " name+plus"},
                                                        {"clickLabel ", " a\r\nHost: evil"},
                                                        {"adid", "%41"}};
    // The whole maps are compared, so an extra key fails the test as surely as a changed value.
    EXPECT_EQ(params, expected);
    // The logged URL keeps the endpoint's host and path token out of the log.
    EXPECT_TRUE(Logged("[AdJust ] + final https://***/attribution/callback/adjust/***?ta_distinct_id=" + id +
                       "&network_name=Ads%20%26%20More%3D1"));
    EXPECT_FALSE(Logged(kPathToken));
    EXPECT_FALSE(Logged("127.0.0.1"));
}

TEST_F(AttributionTest, AttributionIsCopiedToTheProfileAndEachChangeSendsOneRequest) {
    StartManagers();
    Step(120);
    EXPECT_EQ(Requests(), 0u);  // nothing before the SDK reports an attribution
    Attribution a;
    a.network = "net";
    a.costType = "cpi";
    AttributionSdk::ReportAttribution(a);
    ASSERT_TRUE(WaitForRequests(1));
    EXPECT_EQ(params.find("campaign_name")->second, "");  // an empty campaign is still sent

    Json profile;
    // Keeps the last matching record; user_set records without the attribution id are passed over.
    for (auto& r : Records())
        if (r["kind"] == "user_set" && r["properties"].contains("adjust_distinct_id"))
            profile = r["properties"];
    EXPECT_EQ(Keys(profile),
              (std::vector<std::string>{"adjust_distinct_id", "adjust_network_name", "adjust_compaign_name",
                                        "adjust_adgroup_name", "adjust_creative_name",
                                        "adjust_clickLabel_name", "adjust_adid_name", "adjust_trackerName",
                                        "adjust_trackerToken", "adjust_costType", "adjust_costAmount",
                                        "adjust_costCurrency", "bundle_id"}));
    EXPECT_EQ(profile["adjust_network_name"], "net");
    // The profile key is spelled "compaign" while the query key is campaign_name; the test holds
    // both to their spelling.
    EXPECT_EQ(profile["adjust_compaign_name"], "");
    // A cost that was not reported becomes an empty string, not "0"; once set to 0.25 it is the
    // text "0.25".
    EXPECT_EQ(profile["adjust_costAmount"], "");

    a.costAmount = 0.25;
    AttributionSdk::ReportAttribution(a);
    ASSERT_TRUE(WaitForRequests(2));
    // The wait is satisfied by two or more, so this line is what rules out a third request.
    EXPECT_EQ(Requests(), 2u);
    EXPECT_EQ(Records().back()["properties"]["adjust_costAmount"], "0.25");
    EXPECT_EQ(AttributionSdk::sessionCallbackParameters().front(),
              (std::pair<std::string, std::string>{"foo", "bar"}));
}

TEST_F(AttributionTest, TheConfiguredRecordArrivesAfterItsDelay) {
    Set("attribution.report_delay", "2");
    Set("attribution.network", "Organic Search");
    StartManagers();
    // Half of the configured two seconds, so nothing may have been sent yet.
    Step(60);  // one second
    EXPECT_EQ(Requests(), 0u);
    ASSERT_TRUE(WaitForRequests(1));
    EXPECT_EQ(params.find("network_name")->second, "Organic Search");
    EXPECT_GE(engine::Time::unscaledTime(), 2.0f);
}

TEST_F(AttributionTest, WithoutAnAppTokenTheSdkDoesNotStart) {
    Set("attribution.app_token", "");
    StartManagers();
    EXPECT_FALSE(AttributionSdk::isStarted());
    // Reported all the same, to show that an SDK that has not started sends nothing.
    AttributionSdk::ReportAttribution(Attribution{});
    Step(30);
    EXPECT_EQ(Requests(), 0u);
}

TEST_F(AttributionTest, AFailedCallbackIsOnlyLogged) {
    status = 503;
    StartManagers();
    AttributionSdk::ReportAttribution(Attribution{});
    // WaitForRequests would not do here: it also needs the completion line, which a 503 must not
    // produce.
    ASSERT_TRUE(StepUntil([&] { return Logged("HTTP/1.1 503 Service Unavailable"); }, kFrameCap));
    EXPECT_FALSE(Logged("Form upload complete!"));
    // Ten seconds of frames, to give a retry time to appear.
    Step(600);
    EXPECT_EQ(Requests(), 1u);  // not retried
}

class SocialTest : public test::AnalyticsFixture {};

TEST_F(SocialTest, StartUpActivatesLogsTheOpenEventAndFreezesTimeWhileCovered) {
    Set("social.app_id", "1234567890");
    Set("social.init_delay", "0.5");
    Set("social.cover_seconds", "2");
    Make("Social")->AddComponent<FBinit>();
    // A time scale of zero is the sign that the screen covers the game.
    ASSERT_TRUE(StepUntil([] { return engine::Time::timeScale() == 0; }));
    float frozenAt = engine::Time::time();
    Step(60);  // one second of real time: game time stands still
    EXPECT_EQ(engine::Time::time(), frozenAt);
    ASSERT_TRUE(StepUntil([] { return engine::Time::timeScale() == 1; }));
    // The 0.5 s delay plus the 2 s cover. Unscaled time is used because game time stood still for
    // part of it.
    EXPECT_GE(engine::Time::unscaledTime(), 2.5f);
    std::vector<std::string> calls;
    for (auto& r : Records("social.ndjson"))
        calls.push_back(r["kind"].get<std::string>() + ":" + r["name"].get<std::string>());
    // The first two calls have no name, hence the bare colon; the order counts as well as the
    // content.
    EXPECT_EQ(calls, (std::vector<std::string>{"init:", "activate_app:", "log_app_event:ZezirirUroOpen"}));
}

TEST_F(SocialTest, AFailedInitialisationLeavesOnlyTheLogLine) {
    Set("social.app_id", "");
    Make("Social")->AddComponent<FBinit>();
    Step(60);
    EXPECT_TRUE(Logged("Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(Records("social.ndjson").size(), 1u);
    // The time scale is back at, or still at, 1, so a failed start does not leave the game frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
