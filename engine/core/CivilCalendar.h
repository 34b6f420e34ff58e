#pragma once
// The proleptic Gregorian calendar as day numbers: days since 1970-01-01 of a date and back, exact for
// every year an int64 day count can reach (H. Hinnant's civil-day algorithms). The one calendar of the
// engine and of everything above it (the date text here, the framework's DateTime, localized dates).
//
//   std::int64_t days = engine::DaysFromCivil(2026, 12, 25);   // 20812
//   engine::CivilDate date = engine::CivilFromDays(days);      // {2026, 12, 25}
//   int february = engine::DaysInMonth(2024, 2);                // 29
#include <cstdint>

namespace engine {

struct CivilDate {
    std::int64_t year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Days since 1970-01-01 (negative before it). A month outside 1..12 or a day past the month's end counts on
// past the month, as the formula does; callers that need a real date check it with DaysInMonth first.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
CivilDate CivilFromDays(std::int64_t days);

bool IsLeapYear(std::int64_t year);
// 28..31; month is 1..12.
int DaysInMonth(std::int64_t year, int month);

}  // namespace engine
