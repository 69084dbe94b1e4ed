#pragma once
// What the campaign promises a player, by both player models, and the check
// of a size's figures against it. The generator chooses and orders levels to
// meet these; `plix-levels stats` and the tests report what a set misses.

#include <string>
#include <vector>

#include "levels/CampaignFigures.h"
#include "levels/model/TrayLimits.h"

namespace levels {

inline constexpr int kLevelsPerThird = kLevelsPerSize / 3;
inline constexpr int kStartLevels = 15;  // a size's start: levels 1-15

// Every size climbs: each third's median this much above the one before, and
// difficulty follows the level number at least this closely, in both models.
inline constexpr double kThirdClimb = 1.15;
inline constexpr double kLeastSpearman = 0.85;

// A person can finish every level.
inline constexpr double kMostWrongGuesses = 2;
inline constexpr double kMostMinutes = 15;
inline constexpr double kMostLastThirdMinutes = 8;  // median of the largest size's last third
inline constexpr double kLeastFinishedShare = 0.9;  // of the casual player's runs

// The opener: a few levels of forced placements only, all at the start of
// the smallest size; then region reasoning and lookahead, each first met in a
// level that needs nothing newer, by this level of the smallest size.
inline constexpr int kMostAllForced = 8;
inline constexpr int kTechniquesBy = 20;

// Level 150 is a capstone: no more than this many levels of its size are
// harder, in either model (the top 5 %).
inline constexpr int kMostAboveCapstone = kLevelsPerSize * 5 / 100;

// Breathers: from level 31, every ninth level is easier than the median of
// its third and than the levels either side, in both models.
inline constexpr int kFirstBreather = 31;
inline constexpr int kBreatherEvery = 9;
constexpr bool isBreather(int level) { return level >= kFirstBreather && (level - kFirstBreather) % kBreatherEvery == 0; }

// No level is more than this many times harder than the median of its ten
// nearest levels, in either model, but the capstone.
inline constexpr double kSpikeFactor = 3;
inline constexpr int kSpikeNeighbours = 10;

// Boards stay mostly the player's to fill.
inline constexpr int kMostPreFilledPerMille = 600;

// The targets one size misses, one line each ("12x12: ..."). `previous` is the
// size before (nullptr for the smallest): a size's start lies between its
// middle and its end, and its level 1 no harder than its middle.
std::vector<std::string> sizeProblems(const SizeFigures& size, const SizeFigures* previous);

// What the opener misses, for the smallest size; for the others, any level
// of forced placements only.
std::vector<std::string> openerProblems(const SizeFigures& size);

// Every size's problems, sizes in order, and the opener's.
std::vector<std::string> campaignProblems(const std::vector<SizeFigures>& sizes);

}  // namespace levels
