#pragma once
// Two records kept beside the catalogue, one entry per board size (by its
// title): the levels of the size the player has solved, and the level of the
// size played last. The catalogue's solved count is the level solved last,
// so a replayed level would take a size's progress back; these records keep
// what the player has done.
//
// Stored as JSON objects: "SolvedLevels" holds runs of consecutive levels,
// {"5x5":[[1,24]],"7x7":[[1,3],[5,5]]}; "LastPlayedLevels" holds a level
// number per size, {"5x5":24}. Read defensively: an entry that is not what it
// should be (a level outside 1 to the size's count, a run that runs
// backwards, a value of the wrong kind) makes that size's entry count as
// absent, with one line for the whole record.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/PlixRecords.h"

namespace PlixData {

using LevelSet = std::set<int32_t>;

struct SizeRecords {
    std::map<std::string, LevelSet> solved;
    std::map<std::string, int32_t> lastPlayed;
};

inline constexpr const char* kSolvedLevelsKey = "SolvedLevels";
inline constexpr const char* kLastPlayedLevelsKey = "LastPlayedLevels";
// Their longest stored texts, with a wide margin (every other level of every
// size solved is some 8 kB); a longer one counts as absent, with one line.
inline constexpr size_t kMaxSolvedLevelsBytes = 256 * 1024;
inline constexpr size_t kMaxLastPlayedLevelsBytes = 64 * 1024;

std::string solvedLevelsText(const std::map<std::string, LevelSet>& solved);
std::string lastPlayedLevelsText(const std::map<std::string, int32_t>& lastPlayed);

// What a stored text holds, size by size; `problems` gets what was wrong with
// it (nothing when all is well). Levels are 1 to `levelsPerSize`. A text that
// is not a JSON object at all gives no entries and one problem.
std::map<std::string, LevelSet> parseSolvedLevels(const std::string& text, int32_t levelsPerSize,
                                                  std::vector<std::string>& problems);
std::map<std::string, int32_t> parseLastPlayedLevels(const std::string& text, int32_t levelsPerSize,
                                                     std::vector<std::string>& problems);

// The solved levels that a size's stored list and count tell of, for a size
// the record does not speak of (progress made before the record was kept):
// solving a level is what unlocks the next, so a level is solved when the one
// after it is open; the last level counts when it is the one solved last.
LevelSet solvedFromUnlocks(const PlixLevels& levels, const PlixLevelType& type);

}  // namespace PlixData
