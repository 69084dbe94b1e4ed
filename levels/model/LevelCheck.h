#pragma once
// Checks of a level file. Every function returns std::nullopt when the level is
// sound, else one human-readable reason (the first problem found).

#include <optional>
#include <string>
#include <string_view>

#include "levels/model/Game.h"

namespace levels {

// The rules the game relies on without checking:
//  1. the board is expectedSize x expectedSize (expectedSize <= 0: any square board);
//  2. every index matches its offset, and every unit lies on the board without a
//     row or column running past an edge;
//  3. names are unique across movable and fixed pieces;
//  4. the solved places of all pieces cover every cell exactly once.
std::optional<std::string> levelProblem(const PlixData::Game& game, int expectedSize);

// Parses a level file's text into `game`: valid JSON, one object, all six keys,
// every value of its proper type (integers within 32 bits).
std::optional<std::string> parseLevelText(std::string_view text, PlixData::Game& game);

// parseLevelText, then levelProblem.
std::optional<std::string> levelTextProblem(std::string_view text, int expectedSize);

// Every movable piece fits a tray slot and the tray has enough rows for them.
std::optional<std::string> trayProblem(const PlixData::Game& game);

// Rules of our generated levels beyond the game's needs: connected pieces, the
// start unit topmost then leftmost, non-empty names, `fixedPiece` flags that agree
// with the lists, and `level`/`totalPoint` as the generator writes them.
std::optional<std::string> styleProblem(const PlixData::Game& game);

// "7x7_12.json" for (7, 12).
std::string levelFileName(int size, int level);

struct LevelFileName {
    int size = 0;
    int level = 0;
};
// The size and level of a level file name, or nullopt when the name is not one:
// sizes 5 to 15 and levels 1 to 150 only.
std::optional<LevelFileName> parseLevelFileName(std::string_view name);

}  // namespace levels
