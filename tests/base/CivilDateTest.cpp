// Day numbers, ISO dates and weekdays, checked against dates whose numbers
// and weekdays are known, the leap rules, and texts that are not dates.

#include "base/CivilDate.h"

#include <gtest/gtest.h>

namespace {

TEST(CivilDate, KnownDaysHaveTheirNumbersWeekdaysAndTexts) {
    struct Case {
        const char* iso;
        int64_t day;
        int weekday;  // Monday 0
    };
    const Case cases[] = {
        {"1970-01-01", 0, 3},        {"1969-12-31", -1, 2},     {"2000-02-29", 11016, 1},
        {"2026-12-25", 20812, 4},    {"2027-01-04", 20822, 0},  {"2028-12-31", 21549, 6},
        {"0000-01-01", base::kFirstIsoDay, 5}, {"9999-12-31", base::kLastIsoDay, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(base::parseIsoDate(c.iso), c.day);
        EXPECT_EQ(base::isoDate(c.day), c.iso);
        EXPECT_EQ(base::weekday(c.day), c.weekday);
    }
}

TEST(CivilDate, EveryDayOfFourCenturiesGoesThereAndBack) {
    // 1900 and 2100 are no leap years, 2000 is: 400 years hold every rule.
    const int64_t first = *base::parseIsoDate("1900-01-01");
    const int64_t last = *base::parseIsoDate("2299-12-31");
    EXPECT_EQ(last - first + 1, 146097);
    base::CivilDate before = base::civilDate(first - 1);
    for (int64_t d = first; d <= last; ++d) {
        const base::CivilDate date = base::civilDate(d);
        ASSERT_EQ(base::dayNumber(date), d);
        // The next day: the day after, or the first of the next month or year.
        const bool nextDay = date.year == before.year && date.month == before.month && date.day == before.day + 1;
        const bool nextMonth = date.day == 1 && ((date.year == before.year && date.month == before.month + 1) ||
                                                 (date.year == before.year + 1 && date.month == 1 && before.month == 12));
        ASSERT_TRUE(nextDay || nextMonth) << base::isoDate(d);
        before = date;
    }
}

TEST(CivilDate, TextsThatAreNotDatesAreRefused) {
    for (const char* text : {"", "2027-1-04", "2027-01-4", "27-01-04", "2027/01/04", "2027-13-01", "2027-00-10",
                             "2027-01-00", "2027-02-29", "2100-02-29", "2027-04-31", " 2027-01-04", "2027-01-04 ",
                             "2027-01-04x", "+027-01-04", "２０２７-01-04"}) {
        EXPECT_EQ(base::parseIsoDate(text), std::nullopt) << text;
    }
    EXPECT_EQ(base::parseIsoDate("2028-02-29"), *base::parseIsoDate("2028-03-01") - 1);
}

}  // namespace
