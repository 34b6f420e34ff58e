/*
 * Converts clock ticks to date text and back. Format splits the ticks into whole days and seconds
 * of the day and turns the days into a date with CivilFromDays. Parse reads the six fields in
 * order through ReadField, checks their ranges and goes back through DaysFromCivil. Both calendar
 * helpers count years from March, which puts the leap day last.
 */
#include "engine/core/DateText.h"

#include <charconv>
#include <cstdio>

namespace engine {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's civil calendar).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year. 1970-01-01 becomes year 1969:
    // era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Subtracting 146096 first makes the division round down for negative days, so doe stays
    // within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads 1..maxDigits digits at pos, then expects `separator` (or the end when it is 0).
bool ReadField(std::string_view text, size_t& pos, int maxDigits, char separator, int& out) {
    size_t start = pos;
    // A digit beyond maxDigits is left unread and then fails the separator or end check.
    while (pos < text.size() && pos - start < static_cast<size_t>(maxDigits) && text[pos] >= '0' &&
           text[pos] <= '9')
        ++pos;
    if (pos == start) return false;
    std::from_chars(text.data() + start, text.data() + pos, out);
    if (separator == 0) return pos == text.size();
    if (pos >= text.size() || text[pos] != separator) return false;
    ++pos;
    return true;
}

}  // namespace

std::string DateText::Format(std::int64_t ticks) {
    std::int64_t seconds = ticks / TimeSpan::kTicksPerSecond;
    // Division truncates toward zero, but times before 1970 must round down. For -1 tick, seconds
    // becomes -1, then rest 86399 and days -1: 12/31/1969 23:59:59.
    if (ticks < 0 && ticks % TimeSpan::kTicksPerSecond != 0) --seconds;
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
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
    // The month is checked before DaysInMonth runs, because that uses it as a table index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The 64-bit days widens the sum: "01/02/1970 00:00:01" gives 86401 seconds, or 864010000000
    // ticks.
    return (days * 86400 + hour * 3600 + minute * 60 + second) * TimeSpan::kTicksPerSecond;
}

}  // namespace engine
