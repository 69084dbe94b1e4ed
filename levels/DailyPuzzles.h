#pragma once
// The daily puzzles: one level a day, the same for every player on that date,
// of a size and difficulty a person finishes in about three to six minutes
// (by the strong player's estimate), gentler early in the week and harder on
// Sunday. Each day is grown from the shipped seed and its date alone, so a
// day comes out the same whenever and with whatever other days it is made.
// The campaign's candidate growth (levels/Generator.h) makes the levels; this
// file picks among them for each day and checks the days shipped.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levels/Generator.h"
#include "levels/model/DailyFile.h"

namespace levels {

// The seed of the shipped days, and the days shipped: from 1 December 2026
// to 31 December 2028.
inline constexpr uint64_t kDailySeed = 0x504C495844415931ull;
inline constexpr const char* kShippedDailyFrom = "2026-12-01";
inline constexpr int kShippedDailyDays = 762;

// What a weekday asks for: the board's size and the band of the strong
// player's minutes the day's level must fall in.
struct DailyPlan {
    int size = 0;
    double leastMinutes = 0;
    double mostMinutes = 0;
};
// Monday 0 to Sunday 6.
const DailyPlan& dailyPlan(int weekday);
// Every day's band lies within these minutes.
inline constexpr double kDailyLeastMinutes = 3;
inline constexpr double kDailyMostMinutes = 6;

struct DailyPuzzle {
    int64_t day = 0;
    GeneratedLevel level;  // its game, measured by both player models
};

// The level of that day: the first candidate of the day's size, grown from
// the seed and the day, with a version whose strong-player minutes lie in
// the weekday's band (the one nearest the band's middle). Throws when none
// is found within the candidates tried.
DailyPuzzle generateDailyPuzzle(int64_t day, uint64_t seed = kDailySeed);

// Days first to first + count - 1, on up to `threads` threads (the days do
// not depend on them); `done`, when given, is told how many are done.
std::vector<DailyPuzzle> generateDailyPuzzles(int64_t first, int count, uint64_t seed, int threads,
                                              const std::function<void(int)>& done = {});

// Every check a shipped day must pass, as for a campaign level: a square
// board of the weekday's size and the game's four conditions, the tray's
// limits, the generator's style, colours from the palette with touching
// pieces apart (any two touching pieces differ, two touching movable pieces
// stay apart for every vision), and exactly one tiling within the verify
// search limit. Nullopt when the day is good.
std::optional<std::string> dailyPuzzleProblem(int64_t day, const PlixData::Game& game);

// The problems of a whole file's text, one line each ("2027-01-04: ..."),
// checked on up to `threads` threads; empty when every day is good.
std::vector<std::string> dailyFileProblems(const std::string& text, int threads);

// The strong player's minutes for each day of the file, in day order.
std::vector<double> dailyMinutes(const DailyFile& file, int threads);

// The file's text for these days: a comment naming the tool, then a line a day.
std::string dailyFileText(const std::vector<DailyPuzzle>& days);

}  // namespace levels
