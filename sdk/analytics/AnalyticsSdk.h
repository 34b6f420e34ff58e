#pragma once
// The analytics SDK stand-in: track events with properties, set user properties (always or once), add to
// a user property, and a distinct identifier that stays the same for an installation. Every call is
// appended as one JSON line to "analytics.ndjson" in the persistent data folder, so a developer reads
// exactly what would have been reported; the last calls of the run are kept in memory too.
//
//   sdk::analytics::Properties p;
//   p.Set("level", 3);
//   AnalyticsSdk::Track("level_start", p);
//   AnalyticsSdk::UserSetOnce(p);
//   std::string id = AnalyticsSdk::GetDistinctId();
//
// Calls name an app id ("" = the default instance); the record keeps it when it is not the default.
#include <cstdint>
#include <deque>
#include <string>

#include "sdk/analytics/AnalyticsProperties.h"
#include "sdk/common/CallRecord.h"

namespace sdk::analytics {

class AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.ndjson";

    static void Track(const std::string& eventName, const Properties& properties,
                      const std::string& appId = "");
    static void UserSet(const Properties& properties, const std::string& appId = "");
    static void UserSetOnce(const Properties& properties, const std::string& appId = "");
    static void UserAdd(const std::string& propertyName, double amount, const std::string& appId = "");
    // A whole dictionary as the added value: recorded as it is (what a backend makes of it is its matter).
    static void UserAdd(const std::string& propertyName, const Properties& value,
                        const std::string& appId = "");
    // Made once per installation and kept in the data folder ("analytics_id"); per run without one.
    static std::string GetDistinctId(const std::string& appId = "");

    // The calls of this run, newest last (at most CallRecord::kRecentCalls).
    static const std::deque<RecordedCall>& Recent();
    static std::string FilePath();
    // The SDK clock (UTC ticks; sdk::SetSdkClock replaces it in tests).
    static std::int64_t NowTicks() { return SdkNowTicks(); }
};

}  // namespace sdk::analytics
