/*
 * Turns tick counts into calendar fields and back, and moves readings between UTC and the
 * process's local zone. Each field getter works from the reading alone: the date part goes through
 * a floored day number and CivilFromDays, the time part through the ticks left within that day.
 * Both zone conversions rest on LocalSecondsOf, so they follow the C library's zone rules and
 * carry the fraction of a second around the whole-second lookup.
 */
#include "orbkit/utils/DateTime.h"

#include <chrono>
#include <ctime>

#include "engine/core/CivilCalendar.h"

namespace OrbKit::Utils {

namespace {

using engine::CivilFromDays;
using engine::DaysFromCivil;

// C++ division truncates toward zero, which would put times before 1970 on the wrong day:
// FloorDiv(-1, 86400) is -1, not 0. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Stays within 0 to kTicksPerDay - 1 even for negative ticks, so the time getters need no sign
// handling.
std::int64_t TicksOfDay(std::int64_t ticks) {
    return ticks - FloorDiv(ticks, DateTime::kTicksPerDay) * DateTime::kTicksPerDay;
}

// The local wall-clock reading of a UTC instant given in whole seconds.
std::int64_t LocalSecondsOf(std::time_t utcSeconds) {
    std::tm local{};
    localtime_r(&utcSeconds, &local);
    // Reads the local fields as if they were UTC, so the result minus utcSeconds is the zone
    // offset.
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday)) *
               86400 +
           local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

DateTime DateTime::UtcNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100, DateTimeKind::Utc};
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Parts are summed without range checks, so hour 24 carries into the next day.
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return {seconds * kTicksPerSecond + millisecond * kTicksPerMillisecond, kind};
}

std::int64_t DateTime::DaysSinceEpoch() const {
    return FloorDiv(ticks, kTicksPerDay);
}
int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(DaysSinceEpoch()).year);
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(DaysSinceEpoch()).month);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(DaysSinceEpoch()).day);
}
int DateTime::Hour() const {
    return static_cast<int>(TicksOfDay(ticks) / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>(TicksOfDay(ticks) / (60 * kTicksPerSecond) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TicksOfDay(ticks) / kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(TicksOfDay(ticks) / kTicksPerMillisecond % 1000);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The zone offset in force at the local reading: guess with the reading taken as UTC, then correct
    // once, which settles on the offset of the instant itself except inside a transition.
    const std::int64_t localSeconds = FloorDiv(ticks, kTicksPerSecond);
    const std::int64_t subSecond = ticks - localSeconds * kTicksPerSecond;
    std::int64_t utcSeconds =
        localSeconds - (LocalSecondsOf(static_cast<std::time_t>(localSeconds)) - localSeconds);
    // Example: the offset goes from -5 h to -4 h at 07:00 UTC and the reading is 04:00. The first
    // guess uses -5 h and gives 09:00; the offset there is -4 h, giving 08:00.
    utcSeconds = localSeconds - (LocalSecondsOf(static_cast<std::time_t>(utcSeconds)) - utcSeconds);
    return {utcSeconds * kTicksPerSecond + subSecond, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // One lookup is enough here, since a UTC instant has exactly one local offset.
    const std::int64_t utcSeconds = FloorDiv(ticks, kTicksPerSecond);
    const std::int64_t subSecond = ticks - utcSeconds * kTicksPerSecond;
    return {LocalSecondsOf(static_cast<std::time_t>(utcSeconds)) * kTicksPerSecond + subSecond,
            DateTimeKind::Local};
}

}  // namespace OrbKit::Utils
