#pragma once
// What the daily puzzle's Share hands the share sheet: the game's name, the
// day, the time, the hints and the streak in the player's language, and a
// small picture of the board in coloured squares that shows its outline and
// the cells that were pre-filled, never where a piece goes.
//
//     Plix · Daily 2027-01-04
//     Time 3:12 · Hints used 0 · Streak 5
//     🟩🟩🟩⬛🟩🟩🟩🟩
//     ...

#include <cstdint>
#include <string>

#include "levels/model/Game.h"

namespace game::screens {

inline constexpr const char* kGameName = "Plix";
// The picture's squares: a cell the player filled, and a pre-filled one.
inline constexpr const char* kFilledSquare = "\U0001F7E9";   // green square
inline constexpr const char* kPreFilledSquare = "\u2B1B";    // black square

struct DailyResultFacts {
    int64_t day = 0;
    double seconds = 0;
    int hints = 0;
    int streak = 0;
};

// The board as rows of squares, one line a row.
std::string dailyBoardPicture(const PlixData::Game& game);

std::string dailyShareText(const DailyResultFacts& facts, const PlixData::Game& game, const std::string& langCode);

}  // namespace game::screens
