#pragma once
// The daily puzzles' file: one line a day, a few hundred bytes at most, so
// that years of days ship in the game (and in the page) at little cost.
//
//     # comment
//     2027-01-04 8 11 AABBCCDD...  0314...
//
// A line holds the date, the board's size N, the number M of movable
// pieces, the N x N cells row by row as the code of the piece that covers
// each (A-Z, a-z, 0-9: piece 0 to 61), and one palette colour (0-6) per
// piece. Pieces 0 to M-1 are the tray's pieces in tray order, the others the
// fixed ones; piece k is named A, B, ... Z, AA, AB ... as the level
// generator names them. The lines run day after day from the first date,
// with no gaps. plix-levels writes the file; the game and the tool read it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/model/Game.h"

namespace levels {

// The asset file of the shipped days, under the asset root.
inline constexpr const char* kDailyFileName = "daily-puzzles.txt";
// The largest daily file read; anything bigger is refused unread.
inline constexpr std::size_t kMaxDailyFileBytes = 4 << 20;
// Pieces a line can name.
inline constexpr int kMostDailyPieces = 62;

// One day as its line, or nullopt and why when the game cannot be written so:
// a board that is not square or outside 5 to 15, too many pieces, names
// other than pieceName (levels/model/PieceNames.h) in order, colours outside the palette, cells
// covered twice or not at all.
std::optional<std::string> dailyLine(int64_t day, const PlixData::Game& game, std::string* problem = nullptr);

struct DailyLine {
    int64_t day = 0;
    PlixData::Game game;
};
// One line's day and puzzle, or nullopt and why. The puzzle is built as
// written; whether it is a sound level is levelProblem's to say.
std::optional<DailyLine> parseDailyLine(std::string_view line, std::string* problem = nullptr);

// A whole file: its days in order, each line kept as text until it is asked for.
class DailyFile {
public:
    // Nullopt and why when the text is not a daily file: no day at all, a
    // line that does not read, or dates that do not follow day after day.
    // Every line is read through once; only its text is kept.
    static std::optional<DailyFile> parse(std::string_view text, std::string* problem = nullptr);

    int64_t firstDay() const { return firstDay_; }
    int64_t lastDay() const { return firstDay_ + static_cast<int64_t>(lines_.size()) - 1; }
    int dayCount() const { return static_cast<int>(lines_.size()); }

    // The day whose puzzle is shown on `day`: the day itself while the file
    // has it; past its last day (or before its first) the days come round
    // again from the first, so every date has a puzzle.
    int64_t shippedDayFor(int64_t day) const;
    // The puzzle shown on `day` (see shippedDayFor).
    PlixData::Game puzzleFor(int64_t day) const;
    const std::string& lineFor(int64_t day) const;

private:
    int64_t firstDay_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace levels
