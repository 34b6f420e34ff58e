/*
 * Turns clock ticks into month-first date text and back, leaving the calendar sums to
 * CivilFromDays and DaysFromCivil. Format rounds down to whole seconds and then to whole days.
 * Parse walks the text once through ReadField, which moves a shared position from field to field,
 * and checks the ranges after the six fields are read.
 */
#include "engine/core/DateText.h"

#include <charconv>
#include <cstdio>

#include "engine/core/CivilCalendar.h"

namespace engine {

namespace {

// Reads 1..maxDigits digits at pos, then expects `separator` (or the end when it is 0).
bool ReadField(std::string_view text, size_t& pos, int maxDigits, char separator, int& out) {
    size_t start = pos;
    while (pos < text.size() && pos - start < static_cast<size_t>(maxDigits) && text[pos] >= '0' &&
           text[pos] <= '9')
        ++pos;
    if (pos == start) return false;
    // At most four digits get here, so the number fits an int and the result needs no check.
    std::from_chars(text.data() + start, text.data() + pos, out);
    if (separator == 0) return pos == text.size();
    if (pos >= text.size() || text[pos] != separator) return false;
    ++pos;
    return true;
}

}  // namespace

std::string DateText::Format(std::int64_t ticks) {
    std::int64_t seconds = ticks / TimeSpan::kTicksPerSecond;
    // Division cuts towards zero, so times before 1970 need a step down: tick -1 gives second -1,
    // then day -1 with rest 86399, printed as 12/31/1969 23:59:59.
    if (ticks < 0 && ticks % TimeSpan::kTicksPerSecond != 0) --seconds;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const CivilDate date = CivilFromDays(days);
    const int year = static_cast<int>(date.year), month = date.month, day = date.day;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return buffer;
}

std::optional<std::int64_t> DateText::Parse(std::string_view text) {
    size_t pos = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadField(text, pos, 2, '/', month) || !ReadField(text, pos, 2, '/', day) ||
        !ReadField(text, pos, 4, ' ', year) || !ReadField(text, pos, 2, ':', hour) ||
        !ReadField(text, pos, 2, ':', minute) || !ReadField(text, pos, 2, 0, second))
        return std::nullopt;
    // ReadField accepts no sign, so the time fields need only upper limits. The month is checked
    // before DaysInMonth is asked about it.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return (days * 86400 + hour * 3600 + minute * 60 + second) * TimeSpan::kTicksPerSecond;
}

}  // namespace engine
