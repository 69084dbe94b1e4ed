#pragma once
// The figures of a size's levels as a campaign: how pre-filled, how often
// solved by deduction alone, how many guesses, and whether difficulty rises
// with the level number. `plix-levels stats`, the generator and the tests read
// the same figures.

#include <array>
#include <vector>

#include "levels/model/Game.h"
#include "levels/Difficulty.h"

namespace levels {

struct MeasuredLevel {
    int level = 0;          // 1 to 150
    SolveProfile profile;
    int preFilledPerMille = 0;
};

struct SizeFigures {
    int size = 0;
    int levels = 0;
    // Over levels 1-50, 51-100 and 101-150.
    std::array<double, 3> preFilledPercent{};   // mean
    std::array<double, 3> forcedOnlyPercent{};
    std::array<double, 3> bandPercent{};         // in the deduction band
    std::array<double, 3> medianGuesses{};
    double bandPercentAll = 0;
    double spearman = 0;                         // guesses against level number
    double medianFirst15 = 0;                    // levels 1-15
    double medianMiddle = 0;                     // levels 51-100
    int forcedOnlyPast30 = 0;                    // forced-only levels numbered 31 and up
    int preFilledPast10Above60 = 0;              // levels past 10 more than 60 % pre-filled
    int capped = 0;                              // levels whose guesses hit kGuessCap
    // Longest run of consecutive levels outside the deduction band, from level 31 on.
    int longestRunOutsideBand = 0;
};

double median(std::vector<double> values);

// The figures of one size; `levels` in any order.
SizeFigures sizeFigures(int size, const std::vector<MeasuredLevel>& levels);

// Solves every game like a player, on up to `threads` threads.
std::vector<SolveProfile> solveAllLikeAPlayer(const std::vector<const PlixData::Game*>& games, int threads);

}  // namespace levels
