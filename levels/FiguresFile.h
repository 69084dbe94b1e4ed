#pragma once
// What both player models measure on each shipped level, kept beside the
// levels in a text file of a line a level:
//
//     # comment
//     5x5_1.json ce5a5a9be843b055 1 0 4 4 0 0 0 0 0 0 21.066666666666666 -1 -1 201 201 4 4 280
//
// the level file's name; a key of the file's bytes, so that a level changed
// in any way no longer matches its line; the strong player's report (solved,
// capped, pieces, forced, region and lookahead steps, moves tried, longest
// chain, guesses, wrong guesses, seconds, first stuck cell, first guess
// cell), the casual player's (runs, finished, median drops, least drops) and
// the pre-filled share per mille. Measuring all 1650 levels is slow in the
// sanitised test build: the tests hold the campaign's targets over this file
// and measure a sample of levels again to prove that its lines are the
// models' own output; `plix-levels figures` writes it, and with --check
// measures every level again and compares.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "levels/CampaignFigures.h"

namespace levels {

// The file of the shipped levels' figures, from the source tree's root.
inline constexpr const char* kCampaignFiguresFile = "levels/campaign-figures.txt";
// The largest figures file read (the shipped one is about a sixth of it).
inline constexpr std::size_t kMaxFiguresFileBytes = 1024 * 1024;

// A level file's key: 64-bit FNV-1a of its bytes.
uint64_t levelTextKey(std::string_view text);

struct LevelFigures {
    std::string name;  // the level file's name
    uint64_t key = 0;  // levelTextKey() of its text
    LevelMeasure measure;
};

// One level's line, without its end of line. Every figure is written so that
// it reads back as the same number.
std::string figuresLine(const LevelFigures& level);

// One line's figures, or nullopt and why.
std::optional<LevelFigures> parseFiguresLine(std::string_view line, std::string* problem = nullptr);

// A whole file: a comment naming the tool, then a line a level in the order given.
std::string figuresFileText(const std::vector<LevelFigures>& levels);

// Every line of a file's text (comments and empty lines skipped), or nullopt
// and why: a line that does not read ("line 7: ...") or a level named twice.
std::optional<std::vector<LevelFigures>> parseFiguresFile(std::string_view text, std::string* problem = nullptr);

// What makes `figures` stale for these level files (name, text): a file
// without a line, a line whose key is not its file's, a line of no file
// given. One text each, in the files' order, then the lines' order.
std::vector<std::string> staleFigures(const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::vector<LevelFigures>& figures);

}  // namespace levels
