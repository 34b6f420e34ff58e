// The default date text of a clock reading and its parse, and the fields of time intervals.
#include <gtest/gtest.h>

#include "engine/core/CivilCalendar.h"
#include "engine/core/DateText.h"

using engine::DateText;
using engine::TimeSpan;

namespace {

// Checks date text, interval fields and calendar arithmetic against literal values in both
// directions, so an error shared by a conversion and its inverse still shows. The text and
// interval cases are written in seconds and scaled by this constant, as the functions under test
// take ticks; the calendar cases count whole days. The tests share no state.
constexpr std::int64_t kSecond = TimeSpan::kTicksPerSecond;

TEST(DateText, FormatsAndParsesBack) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // 1798164157 is 20812 whole days and 7357 seconds, which make 02:02:37. The times before 1970
    // need division that rounds down: -1 is the last second of day -1, not part of day 0.
    for (const Case& c : {Case{0, "01/01/1970 00:00:00"}, Case{1798164157, "12/25/2026 02:02:37"},
                          Case{951782400, "02/29/2000 00:00:00"}, Case{-1, "12/31/1969 23:59:59"},
                          Case{-62135596800, "01/01/0001 00:00:00"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateText::Format(c.seconds * kSecond), c.text);
        EXPECT_EQ(DateText::Parse(c.text), c.seconds * kSecond);
    }
    EXPECT_EQ(DateText::Format(1798164157 * kSecond + 9'999'999), "12/25/2026 02:02:37");  // fraction dropped
    // Parsing takes one-digit fields, though Format pads them to two.
    EXPECT_EQ(DateText::Parse("1/2/2026 3:04:05"), DateText::Parse("01/02/2026 03:04:05"));
}

TEST(DateText, RefusesWhatItDoesNotWrite) {
    // The day limit depends on the year: 02/29 fails for 2026 but passes for 2000 above. Year 0 is
    // refused here although the calendar functions below accept it.
    for (const char* bad :
         {"", "12/25/2026", "12/25/2026 02:02:37 PM", "13/01/2026 00:00:00", "02/29/2026 00:00:00",
          "02/30/2000 00:00:00", "12/25/2026 24:00:00", "12/25/2026 23:60:00", "2026-12-25 02:02:37",
          "12/25/2026T02:02:37", "x2/25/2026 02:02:37", "12/25/0000 00:00:00"})
        EXPECT_FALSE(DateText::Parse(bad)) << bad;
}

TEST(TimeSpan, FieldsAreNotTheLength) {
    TimeSpan span = TimeSpan::Between(0, (2 * 86400 + 3 * 3600 + 4 * 60 + 37) * kSecond + 250 * 10'000);
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 3);
    EXPECT_EQ(span.Minutes(), 4);
    EXPECT_EQ(span.Seconds(), 37);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 2 * 86400 + 3 * 3600 + 4 * 60 + 37.25);
    // Between subtracts its first argument from its second, and the fields keep the sign.
    EXPECT_EQ(TimeSpan::Between(10 * kSecond, 0).Seconds(), -10);
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).ticks, 15'000'000);
}

}  // namespace

// The calendar the date text, the framework's DateTime and the localized dates share: day numbers and back
// across era and century boundaries, before 1970 and far past it, with the leap-year rule's exceptions.
TEST(CivilCalendar, DayNumbersAndDatesRoundTrip) {
    struct Case {
        engine::CivilDate date;
        std::int64_t days;
    };
    // Year 0 exists here and is a leap year: its first day, -719528, lies 366 days before that of
    // year 1.
    for (const Case& c :
         {Case{{1970, 1, 1}, 0}, Case{{1969, 12, 31}, -1}, Case{{2000, 2, 29}, 11016},
          Case{{2026, 12, 25}, 20812}, Case{{1600, 3, 1}, -135080}, Case{{1, 1, 1}, -719162},
          Case{{0, 1, 1}, -719528}, Case{{-1, 12, 31}, -719529}, Case{{9999, 12, 31}, 2932896}}) {
        EXPECT_EQ(engine::DaysFromCivil(c.date.year, static_cast<unsigned>(c.date.month),
                                        static_cast<unsigned>(c.date.day)),
                  c.days)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
        EXPECT_EQ(engine::CivilFromDays(c.days), c.date) << c.days;
    }
    // 997 shares no factor with the 146097 days of the 400-year cycle, so the 1605 samples all
    // fall on different places in it.
    for (std::int64_t day = -800'000; day <= 800'000; day += 997) {
        const engine::CivilDate d = engine::CivilFromDays(day);
        ASSERT_LE(d.day, engine::DaysInMonth(d.year, d.month));
        ASSERT_EQ(engine::DaysFromCivil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)),
                  day);
    }
    EXPECT_EQ(engine::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(engine::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(engine::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(engine::DaysInMonth(2023, 4), 30);
}
