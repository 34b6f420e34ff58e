#pragma once
// Calendar times as text and the intervals between them. A time here is a reading of a clock in 100 ns
// ticks since 1970-01-01 00:00 of that clock (the framework's DateTime carries the same ticks).
//
//   std::string text = DateText::Format(ticks);          // "12/25/2026 02:01:50"
//   std::optional<int64_t> back = DateText::Parse(text);  // the same ticks, whole seconds
//   TimeSpan online = TimeSpan::Between(loginTicks, nowTicks);
//   int s = online.Seconds();                             // 0..59: the seconds field, not the length
//
// The engine's default date text is the culture-neutral general form "MM/dd/yyyy HH:mm:ss" (24-hour
// clock, no zone): stored texts read back the same on every device whatever its language.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TimeSpan {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    std::int64_t ticks = 0;

    static TimeSpan Between(std::int64_t fromTicks, std::int64_t toTicks) { return {toTicks - fromTicks}; }
    static TimeSpan FromSeconds(double seconds) {
        return {static_cast<std::int64_t>(seconds * kTicksPerSecond)};
    }

    // The fields of the interval (negative for a negative interval): days, then hours 0..23, minutes 0..59,
    // seconds 0..59, milliseconds 0..999.
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks / 10'000 % 1000); }
    // The whole length.
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }

    friend bool operator==(TimeSpan a, TimeSpan b) { return a.ticks == b.ticks; }
};

class DateText {
public:
    // The default date text of a clock reading; fractions of a second are dropped.
    static std::string Format(std::int64_t ticks);
    // The matching parse: the reading of a text made by Format (leading zeros may be missing); none for
    // anything else, including impossible dates such as 02/30.
    static std::optional<std::int64_t> Parse(std::string_view text);
};

}  // namespace engine
