#pragma once
// Whole folders of level files: checking them all, and the figures per size.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "levels/model/Game.h"
#include "levels/model/LevelFile.h"

namespace levels {

// Search rows `verify` allows a uniqueness proof; well above what the generator allows.
inline constexpr uint64_t kVerifyNodeLimit = 300000;

struct LevelReport {
    std::string name;                   // file name
    std::optional<std::string> problem;  // nullopt: the level is good
    PlixData::Game game;                 // as read, when it parsed
    uint64_t tilings = 0;                // up to 2
    uint64_t searchRows = 0;             // of the uniqueness proof
    int difficulty = 0;                  // difficultyFigure()
};

// Every check of one level file: what the game checks before it plays a level
// (openLevelFile: its name, the four rules, tray fit, its level number), then
// our generator's rules and exactly one tiling.
LevelReport checkLevelFile(const std::filesystem::path& path);

struct FolderReport {
    std::vector<LevelReport> levels;  // every expected level, then stray files, sorted by size and level
    int bad() const;
};

// Checks the 1650 expected files of a folder (a missing one is bad) and any
// other file in it (a stray file is bad too). A level that poses a puzzle an
// earlier file of the folder poses already (puzzleOf: turned or mirrored,
// whatever the names, colours and level number) is bad as well, and names
// that file.
FolderReport checkLevelFolder(const std::filesystem::path& folder, int threads);

}  // namespace levels
