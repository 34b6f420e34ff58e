/*
 * Converts between DateTime ticks and Unix seconds, finds day boundaries and writes durations as
 * clock text. The Unix conversions count from UTC_BASE, while GetTimeStamp divides the local
 * clock's ticks without a zone conversion.
 */
#include "orbkit/utils/TimeUtil.h"

#include <cmath>
#include <stdexcept>

namespace OrbKit::Utils {

namespace {

// The platform's "00" custom format: at least two digits, a minus sign before them.
std::string TwoDigits(std::int64_t value) {
    const std::int64_t magnitude = value < 0 ? -value : value;
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, "0");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

double TimeUtil::GetUTCTimestamp() {
    return GetUTCTimestamp(DateTime::UtcNow());
}

double TimeUtil::GetUTCTimestamp(const DateTime& time) {
    // The cast comes before the division so that the fraction of a second is kept.
    return static_cast<double>(time.ToUniversalTime().ticks - UTC_BASE.ticks) / DateTime::kTicksPerSecond;
}

DateTime TimeUtil::FromUTCTimestamp(double seconds) {
    // Years 1 to 9999 as seconds from 1970; the platform refuses anything outside them.
    constexpr double kEarliest = -62135596800.0;
    constexpr double kLatest = 253402300800.0;
    // NaN would pass both comparisons, hence the separate finite test. The upper bound is the
    // first moment of year 10000 and is itself refused.
    if (!std::isfinite(seconds) || seconds < kEarliest || seconds >= kLatest) {
        throw std::out_of_range("TimeUtil.FromUTCTimestamp: time outside the calendar range");
    }
    // The cast cuts toward zero, so half a millisecond is first added away from zero: 1.0006 gives
    // 1001 and -1.0006 gives -1001.
    const auto milliseconds = static_cast<std::int64_t>(seconds * 1000 + (seconds >= 0 ? 0.5 : -0.5));
    return {UTC_BASE.ticks + milliseconds * DateTime::kTicksPerMillisecond, DateTimeKind::Utc};
}

std::int64_t TimeUtil::GetTimeStamp(bool second) {
    const DateTime now = DateTime::Now();
    const double unit = second ? DateTime::kTicksPerSecond : DateTime::kTicksPerMillisecond;
    // Rounds to the nearest unit, so the result can run up to half a unit ahead of the clock.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(now.ticks) / unit));
}

DateTime TimeUtil::GetDayStart(const DateTime& time) {
    return {time.DaysSinceEpoch() * DateTime::kTicksPerDay, time.kind};
}

DateTime TimeUtil::GetDayEnd(const DateTime& time) {
    // The start of the day's last second, 86399 seconds after midnight; moments later within that
    // second lie after it.
    return {time.DaysSinceEpoch() * DateTime::kTicksPerDay + (86400 - 1) * DateTime::kTicksPerSecond,
            time.kind};
}

bool TimeUtil::IsDayEnd(const DateTime& time) {
    return time.Hour() == 23 && time.Minute() == 59 && time.Second() == 59;
}

std::string TimeUtil::FormatTime(std::int64_t seconds) {
    std::int64_t h = 0, r = seconds;
    // For 3725: h = 1 and r = 125, then m = 2 and s = 5. Below an hour h stays 0 and the hour part
    // is left out.
    if (seconds >= 3600) {
        h = seconds / 3600;
        r = seconds % 3600;
    }
    std::int64_t m = 0, s = r;
    if (r >= 60) {
        m = r / 60;
        s = r % 60;
    }
    std::string text;
    if (h > 9)
        text = std::to_string(h) + ":";
    else if (h >= 1)
        text = "0" + std::to_string(h) + ":";
    return text + TwoDigits(m) + ":" + TwoDigits(s);
}

}  // namespace OrbKit::Utils
