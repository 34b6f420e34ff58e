#pragma once
// DateUtil: calendar counters of "today", computed once from the local clock when first asked for and
// then fixed for the life of the process (a session that runs past midnight keeps its start day).
//
//   int day = DateUtil::currentDay();       // days since 1970-01-01, local
//   int week = DateUtil::currentWeek();     // (day + 4) / 7: turns over between Saturday and Sunday
//   int month = DateUtil::currentMonth();   // January 1970 is 1
#include "orbkit/utils/DateTime.h"

namespace OrbKit::Utils {

class DateUtil {
public:
    struct Values {
        int currentDay = 0;
        int currentWeek = 0;
        int currentMonth = 0;
        DateTime the1stOfThisMonth;
        DateTime thelast7DayOfLastMonth;
    };

    static int currentDay() { return Current().currentDay; }
    static int currentWeek() { return Current().currentWeek; }
    static int currentMonth() { return Current().currentMonth; }
    static DateTime the1stOfThisMonth() { return Current().the1stOfThisMonth; }
    static DateTime thelast7DayOfLastMonth() { return Current().thelast7DayOfLastMonth; }

    // The values of the first call, fixed from then on.
    static const Values& Current();
    // The values as they would be computed at a given local time.
    static Values ComputeFrom(const DateTime& localNow);
};

}  // namespace OrbKit::Utils
