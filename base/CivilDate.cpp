/*
 * Converts between calendar dates and day numbers with integer arithmetic alone. The two
 * conversions are inverses, and the rest builds on them: writing a date splits a day number into
 * its fields, while parsing computes a number and converts it back to see whether the date exists.
 * Only the question of today's date reads the clock and the time zone.
 */
#include "base/CivilDate.h"

#include <chrono>
#include <ctime>

namespace base {

// Howard Hinnant's days_from_civil and civil_from_days: eras of 400 years,
// each of 146097 days, with the year starting in March so that the leap day
// comes last.
int64_t dayNumber(const CivilDate& date) {
    const int64_t y = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and year 399 of that era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (date.month + 9) % 12;  // March 0 ... February 11
    // The fraction yields the days before each month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080 and 584388 + 135080
    // - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

CivilDate civilDate(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far so that dividing by 365 gives the year. On the era's
    // last day, 146096 - 100 + 4 - 1 = 145999 still gives 399, not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int weekday(int64_t day) {
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const int64_t w = (day + 3) % 7;
    // The remainder is negative before 1969-12-29: day -4 gives -1, which becomes 6, a Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string isoDate(int64_t day) {
    // Clamping keeps the year within four digits, which the fixed buffer and the digit arithmetic
    // below rely on.
    if (day < kFirstIsoDay) day = kFirstIsoDay;
    if (day > kLastIsoDay) day = kLastIsoDay;
    const CivilDate d = civilDate(day);
    char text[11];
    text[0] = static_cast<char>('0' + d.year / 1000);
    text[1] = static_cast<char>('0' + d.year / 100 % 10);
    text[2] = static_cast<char>('0' + d.year / 10 % 10);
    text[3] = static_cast<char>('0' + d.year % 10);
    text[4] = '-';
    text[5] = static_cast<char>('0' + d.month / 10);
    text[6] = static_cast<char>('0' + d.month % 10);
    text[7] = '-';
    text[8] = static_cast<char>('0' + d.day / 10);
    text[9] = static_cast<char>('0' + d.day % 10);
    text[10] = '\0';
    return text;
}

std::optional<int64_t> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = digits(0, 4);
    const auto month = digits(5, 2);
    const auto day = digits(8, 2);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    const CivilDate date{*year, *month, *day};
    // For example, 2027-02-30 gets the number of 2027-03-02, so the comparison below rejects it.
    const int64_t n = dayNumber(date);
    // A day past the month's end comes back as another date.
    if (civilDate(n) != date) return std::nullopt;
    return n;
}

int64_t localDayToday() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // If the local time cannot be worked out, the UTC day stands in.
    if (!localtime_r(&now, &local)) return static_cast<int64_t>(now / 86400);
    return dayNumber({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

}  // namespace base
