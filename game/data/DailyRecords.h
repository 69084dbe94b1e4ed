#pragma once
// The daily puzzle's records, each under a key of its own beside the
// campaign's (which the daily never touches):
//
//   "DailyResults"   the days solved, with the time taken and the hints used:
//                    {"2027-01-04":{"seconds":184,"hints":0},...}
//   "DailyStreak"    the days solved in a row up to the last one solved, and
//                    the longest run: {"current":3,"longest":7,"lastSolved":"2027-01-04"}
//   "DailyProgress"  the half-done puzzle of one day, its time so far and its
//                    pieces as a level's progress keeps them:
//                    {"date":"2027-01-04","seconds":95,"userMoves":[...],"usedHints":[...]}
//
// Read defensively: a record that is too long, does not parse or holds a
// value out of bounds counts as absent (an entry of the results: that entry),
// with one log line for the record. A streak that does not read is worked out
// again from the results.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/PlixRecords.h"

namespace PlixData {

inline constexpr const char* kDailyResultsKey = "DailyResults";
inline constexpr const char* kDailyStreakKey = "DailyStreak";
inline constexpr const char* kDailyProgressKey = "DailyProgress";

// Bounds of what a stored record may hold.
inline constexpr std::size_t kMostDailyRecordBytes = 2 << 20;
inline constexpr int32_t kMostDailySeconds = 7 * 24 * 3600;
inline constexpr int32_t kMostDailyHints = 1000;
inline constexpr int32_t kMostStreak = 1000000;

struct DailyResult {
    int32_t seconds = 0;
    int32_t hints = 0;
    bool operator==(const DailyResult&) const = default;
};
// By day number (days since 1970-01-01).
using DailyResults = std::map<int64_t, DailyResult>;

struct DailyStreak {
    int32_t current = 0;  // days solved in a row, ending on lastSolved
    int32_t longest = 0;
    std::optional<int64_t> lastSolved;
    bool operator==(const DailyStreak&) const = default;
};

// The streak after solving `day`: a day solved again changes nothing; the day
// after the last one solved carries the streak on; any later day starts a new
// one; an earlier day (a clock set back) leaves the streak as it is.
DailyStreak streakAfterSolving(const DailyStreak& streak, int64_t day);
// The streak as it stands on `today`: alive while the last day solved is
// today or yesterday (today is not missed before it is over), else broken.
int32_t streakOn(const DailyStreak& streak, int64_t today);
// The streak that the results alone tell of.
DailyStreak streakOfResults(const DailyResults& results);

struct DailyProgress {
    int64_t day = 0;
    int32_t seconds = 0;
    PlixUserGameDetail detail;
};

std::string dailyResultsText(const DailyResults& results);
std::string dailyStreakText(const DailyStreak& streak);
std::string dailyProgressText(const DailyProgress& progress);

// What a stored text holds; `problems` gets what was wrong with it. An empty
// text is an absent record, with no problem.
DailyResults parseDailyResults(const std::string& text, std::vector<std::string>& problems);
std::optional<DailyStreak> parseDailyStreak(const std::string& text, std::vector<std::string>& problems);
std::optional<DailyProgress> parseDailyProgress(const std::string& text, std::vector<std::string>& problems);

}  // namespace PlixData
