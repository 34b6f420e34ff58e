#include "orbkit/utils/DateUtil.h"

namespace OrbKit::Utils {

const DateUtil::Values& DateUtil::Current() {
    static const Values values = ComputeFrom(DateTime::Now());
    return values;
}

DateUtil::Values DateUtil::ComputeFrom(const DateTime& localNow) {
    Values values;
    // Whole days of the elapsed time, truncated as the platform's day count of a time span is.
    const std::int64_t ticks = localNow.ticks;
    values.currentDay = static_cast<int>(ticks / DateTime::kTicksPerDay);
    // Day 0 (1970-01-01) was a Thursday, so with the 4 added the count turns over on Sundays. Stored week
    // numbers depend on this exact formula.
    values.currentWeek = (values.currentDay + 4) / 7;
    values.currentMonth = localNow.Year() * 12 + localNow.Month() - 23640;
    values.the1stOfThisMonth = DateTime::FromParts(localNow.Year(), localNow.Month(), 1);
    values.thelast7DayOfLastMonth = values.the1stOfThisMonth.AddDays(-7);
    return values;
}

}  // namespace OrbKit::Utils
