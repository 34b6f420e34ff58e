#pragma once
// TimeUtil: Unix-time conversions, day boundaries and the clock text of a duration.
//
//   double sentAt = TimeUtil::GetUTCTimestamp();                  // seconds since 1970 UTC, with fraction
//   DateTime t = TimeUtil::FromUTCTimestamp(1.5);                  // 1970-01-01 00:00:01.500 UTC
//   std::string clock = TimeUtil::FormatTime(3725);                // "01:02:05"
//
// Errors: FromUTCTimestamp throws std::out_of_range for a value that is not finite or lies beyond the
// years 1 to 9999.
#include <cstdint>
#include <string>

#include "orbkit/utils/DateTime.h"

namespace OrbKit::Utils {

class TimeUtil {
public:
    static constexpr DateTime UTC_BASE{0, DateTimeKind::Utc};

    static double GetUTCTimestamp();
    static double GetUTCTimestamp(const DateTime& time);
    // UTC_BASE plus the seconds, rounded to the millisecond.
    static DateTime FromUTCTimestamp(double seconds);
    // The local clock since local 1970-01-01 00:00 (the zone offset is kept in), in whole seconds or
    // milliseconds, halves rounded to even.
    static std::int64_t GetTimeStamp(bool second);
    static DateTime GetDayStart(const DateTime& time);
    static DateTime GetDayEnd(const DateTime& time);  // 23:59:59
    static bool IsDayEnd(const DateTime& time);
    // "ss"-style clock text: "00:05", "01:02:05" (hours with two digits up to 9), "10:00:00".
    static std::string FormatTime(std::int64_t seconds);
};

}  // namespace OrbKit::Utils
