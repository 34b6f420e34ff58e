// The analytics stand-in's record: one JSON line per call with time, kind, name and the properties in the
// order given, and a distinct id that stays with the installation.
#include <fstream>

#include "sdk/analytics/AnalyticsSdk.h"
#include "tests/analytics/AnalyticsFixture.h"

using namespace sdk::analytics;

namespace {

class AnalyticsSdkTest : public test::AnalyticsFixture {};

TEST_F(AnalyticsSdkTest, EveryCallIsOneJsonLineInOrder) {
    Properties p;
    // Setting "level" again replaces 3 with 4 but keeps its place, so the expected line has it
    // between "zeta" and "cost".
    p.Set("zeta", "last letter").Set("level", 3).Set("cost", 0.5).Set("when", UtcTime{0}).Set("level", 4);
    AnalyticsSdk::Track("level_start", p);
    // The 1.25 seconds move the second record's time from 12:00:00.000 to 12:00:01.250.
    AdvanceClock(1.25);
    AnalyticsSdk::UserSet(Properties().Set("a", 1));
    AnalyticsSdk::UserSetOnce(Properties());
    // Properties given to UserAdd are nested under the name, {"logout":{"n":2}}, whereas the
    // number 5 is written as {"coins":5.0}.
    AnalyticsSdk::UserAdd("logout", Properties().Set("n", 2));
    AnalyticsSdk::UserAdd("coins", 5);
    AnalyticsSdk::Track("other_app", Properties(), "app2");

    // The first line is compared as raw text, which also pins the key order and number format that
    // a parsed comparison might hide.
    std::ifstream in(dataDir() + "/analytics.ndjson");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"time":"2026-12-25T12:00:00.000Z","kind":"track","name":"level_start","properties":)"
                     R"({"zeta":"last letter","level":4,"cost":0.5,"when":"1970-01-01T00:00:00.000Z"}})");
    auto records = Records();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1]["time"], "2026-12-25T12:00:01.250Z");
    EXPECT_EQ(records[1]["kind"], "user_set");
    EXPECT_EQ(records[2]["kind"], "user_set_once");
    EXPECT_EQ(records[3]["properties"], Json::parse(R"({"logout":{"n":2}})"));
    EXPECT_EQ(records[4]["properties"], Json::parse(R"({"coins":5.0})"));
    EXPECT_EQ(records[5]["properties"], Json::parse(R"({"app_id":"app2"})"));
    EXPECT_EQ(AnalyticsSdk::Recent().size(), 6u);
}

TEST_F(AnalyticsSdkTest, TextsThatAreNotUtf8StillMakeValidLines) {
    // 0xff cannot occur in UTF-8, and 0xc3 needs a continuation byte, which 0x28 is not. The line
    // must still parse, with the valid text after the bad bytes kept and its newline escaped so
    // that the record stays one line.
    AnalyticsSdk::Track("bad\xff", Properties().Set("v", std::string("\xc3\x28 \"quoted\"\n")));
    auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["properties"]["v"].get<std::string>().find("\"quoted\"\n") != std::string::npos,
              true);
}

TEST_F(AnalyticsSdkTest, TheDistinctIdStaysWithTheInstallation) {
    std::string id = AnalyticsSdk::GetDistinctId();
    EXPECT_EQ(id.size(), 36u);
    Reboot();
    EXPECT_EQ(AnalyticsSdk::GetDistinctId(), id);
}

}  // namespace
