/*
 * Checks duration text, conversion between Unix seconds and DateTime, day boundaries, and the day,
 * week and month counters. Most expectations are fixed dates, so they do not depend on when the
 * tests run; the clock is read just for a plausibility check and for the cached current day. Times
 * before 1970 are included because rounding toward zero would go wrong there.
 */
#include "orbkit/utils/TimeUtil.h"

#include <gtest/gtest.h>

#include "orbkit/utils/DateUtil.h"

namespace OrbKit::Utils {
namespace {

TEST(TimeUtil, FormatTime) {
    // Hours appear from 3600 seconds on, so 3725 gives 01:02:05. A negative value is not specially
    // treated: -5 leaves zero minutes and a signed remainder.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"},       {5, "00:05"},       {59, "00:59"},       {60, "01:00"},         {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}, {-5, "00:-05"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeUtil::FormatTime(seconds), text) << seconds;
}

TEST(TimeUtil, UnixTimestampsRoundTripToTheMillisecond) {
    EXPECT_EQ(TimeUtil::GetUTCTimestamp(TimeUtil::FromUTCTimestamp(1.5)), 1.5);
    // Fractions round to the nearest millisecond: 1.0004 falls back to 1.000 and 1.0005 rises to
    // 1.001.
    EXPECT_EQ(TimeUtil::GetUTCTimestamp(TimeUtil::FromUTCTimestamp(1.0004)), 1.0);
    EXPECT_EQ(TimeUtil::GetUTCTimestamp(TimeUtil::FromUTCTimestamp(1.0005)), 1.001);
    const DateTime t = TimeUtil::FromUTCTimestamp(1709294400.25);  // 2024-03-01 12:00:00.250 UTC
    EXPECT_EQ(t.kind, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 3);
    EXPECT_EQ(t.Day(), 1);
    EXPECT_EQ(t.Hour(), 12);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_EQ(TimeUtil::GetUTCTimestamp(DateTime::FromParts(1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc)),
              -1.0);
    EXPECT_THROW(TimeUtil::FromUTCTimestamp(1e300), std::out_of_range);
}

TEST(TimeUtil, LocalTimesConvertThroughTheZone) {
    const DateTime utc = TimeUtil::FromUTCTimestamp(1709294400);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    // The local time must be taken back to UTC before counting seconds, or the result would be off
    // by the zone's offset.
    EXPECT_EQ(TimeUtil::GetUTCTimestamp(local), 1709294400.0);
    const double now = TimeUtil::GetUTCTimestamp();
    EXPECT_GT(now, 1.7e9);  // after 2023: the clock is read, not a constant
}

TEST(TimeUtil, DayBoundariesKeepTheKind) {
    const DateTime t = DateTime::FromParts(2024, 2, 29, 13, 45, 10, 500, DateTimeKind::Local);
    const DateTime start = TimeUtil::GetDayStart(t);
    const DateTime end = TimeUtil::GetDayEnd(t);
    EXPECT_EQ(start, DateTime::FromParts(2024, 2, 29));
    EXPECT_EQ(start.kind, DateTimeKind::Local);
    // The end of a day is its last whole second, without milliseconds, yet IsDayEnd also accepts
    // 23:59:59.999.
    EXPECT_EQ(end, DateTime::FromParts(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(end.kind, DateTimeKind::Local);
    EXPECT_TRUE(TimeUtil::IsDayEnd(end));
    EXPECT_TRUE(TimeUtil::IsDayEnd(DateTime::FromParts(2024, 2, 29, 23, 59, 59, 999)));
    EXPECT_FALSE(TimeUtil::IsDayEnd(t));
    // Before 1970 the start must still be the earlier midnight, not the one nearer the epoch.
    EXPECT_EQ(TimeUtil::GetDayStart(DateTime::FromParts(1969, 12, 31, 6, 0, 0, 0, DateTimeKind::Utc)),
              DateTime::FromParts(1969, 12, 31));
}

TEST(DateUtil, CountersOfAGivenDay) {
    // 2024-03-06 was a Wednesday. The week counter turns over between Saturday and Sunday: (day + 4) / 7
    // with day 0 a Thursday.
    const auto at = [](int month, int day) {
        return DateUtil::ComputeFrom(DateTime::FromParts(2024, month, day, 18, 0, 0, 0, DateTimeKind::Local));
    };
    const DateUtil::Values wednesday = at(3, 6);
    EXPECT_EQ(wednesday.currentDay, 19788);
    // Sunday 3 March is day 19785, and (19785 + 4) / 7 is exactly 2827; the Saturday before gives
    // 2826.
    EXPECT_EQ(at(3, 3).currentWeek, wednesday.currentWeek);      // Sunday
    EXPECT_EQ(at(3, 2).currentWeek, wednesday.currentWeek - 1);  // Saturday
    EXPECT_EQ(at(3, 9).currentWeek, wednesday.currentWeek);      // Saturday after
    EXPECT_EQ(DateUtil::ComputeFrom(DateTime::FromParts(1970, 1, 1)).currentMonth, 1);
    // 23640 is 1970 * 12, so January 1970 is month 1 and March 2024 is 651.
    EXPECT_EQ(wednesday.currentMonth, 2024 * 12 + 3 - 23640);
    EXPECT_EQ(wednesday.the1stOfThisMonth, DateTime::FromParts(2024, 3, 1));
    // Seven days before 1 March, which is the 23rd because February 2024 has 29 days.
    EXPECT_EQ(wednesday.thelast7DayOfLastMonth, DateTime::FromParts(2024, 2, 23));
    EXPECT_EQ(DateUtil::currentDay(), DateUtil::currentDay());  // fixed once computed
}

}  // namespace
}  // namespace OrbKit::Utils
