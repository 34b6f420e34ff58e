#pragma once
// DateTime: a calendar time as the framework's helpers pass it around: a reading of a clock in 100 ns
// ticks since 1970-01-01 00:00 of that clock, and which clock it is (UTC, the local zone, or unspecified).
// Calendar fields are those of the reading itself; converting between kinds uses the process's time zone.
// An unspecified time counts as local when converted to UTC and as UTC when converted to local.
//
//   DateTime now = DateTime::Now();
//   DateTime noon = DateTime::FromParts(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
//   int hour = noon.ToLocalTime().Hour();
#include <cstdint>

namespace OrbKit::Utils {

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime UtcNow();
    static DateTime Now();
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // Whole days since 1970-01-01 of the reading (earlier times give negative days).
    std::int64_t DaysSinceEpoch() const;

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime AddDays(int days) const { return {ticks + days * kTicksPerDay, kind}; }

    // Like the platform: equal readings are equal whatever their kinds.
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
};

}  // namespace OrbKit::Utils
