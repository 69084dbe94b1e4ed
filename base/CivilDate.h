#pragma once
// Calendar dates as day numbers: days since 1970-01-01 in the proleptic
// Gregorian calendar, the ISO form "YYYY-MM-DD", the weekday, and the local
// date now. The daily puzzle, its records and the level tool count days so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct CivilDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    bool operator==(const CivilDate&) const = default;
};

// Days since 1970-01-01 (negative before it).
int64_t dayNumber(const CivilDate& date);
CivilDate civilDate(int64_t dayNumber);

// Monday 0 to Sunday 6, as ISO 8601 counts the week.
int weekday(int64_t dayNumber);

// "2027-01-04". Years 0 to 9999 only.
std::string isoDate(int64_t dayNumber);
// The day of an ISO date of exactly that form: four-digit year, two-digit
// month and day, a date that exists; anything else is nullopt.
std::optional<int64_t> parseIsoDate(std::string_view text);

// The first and last day that isoDate() writes and parseIsoDate() reads.
inline constexpr int64_t kFirstIsoDay = -719528;   // 0000-01-01
inline constexpr int64_t kLastIsoDay = 2932896;    // 9999-12-31

// Today in the system's time zone.
int64_t localDayToday();

}  // namespace base
