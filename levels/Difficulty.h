#pragma once
// How hard a level is for a person: a solver that plays as a player does.
//
// It places every forced piece first. A piece is forced when it is the only
// placement left that can cover some empty cell, or when its shape has exactly
// as many legal placements left as copies. Only when nothing is forced does it
// guess: it branches on the empty cell with the fewest placements (the lowest
// cell number among equals), trying that cell's placements in a fixed order,
// depth-first, with the same deductions after every placement. Pieces move by
// translation only, and identical shapes are interchangeable.
//
// "Guesses" are the branching points met before the first solution; a level
// solved without any is "forced-only". Everything here is integer arithmetic in
// a fixed order, so the figures are the same on every platform.

#include <cstdint>
#include <vector>

#include "levels/model/Game.h"

namespace levels {

// Guesses are counted up to this many; a level that needs more stops there and
// is reported as capped, so no level can stall verify or stats.
inline constexpr uint64_t kGuessCap = 200000;

struct SolveProfile {
    uint64_t guesses = 0;          // branching points before the first solution, up to the cap
    bool capped = false;           // stopped at kGuessCap before a solution
    bool solved = false;           // a solution was found
    int pieces = 0;                // movable pieces
    int forcedBeforeGuess = 0;     // pieces placed by deduction before the first guess
    bool forcedOnly() const { return solved && guesses == 0; }
    // Per mille of the pieces that deduction places before the first guess.
    int deductionPerMille() const { return pieces == 0 ? 1000 : forcedBeforeGuess * 1000 / pieces; }
    // Deduction carries the player partway (30 % to 70 % of the pieces), then a guess is needed.
    bool inDeductionBand() const {
        return !forcedOnly() && deductionPerMille() >= 300 && deductionPerMille() <= 700;
    }
};

// The level must meet levelProblem().
SolveProfile solveLikeAPlayer(const PlixData::Game& game, uint64_t guessCap = kGuessCap);

// Spearman's rank correlation, tied values sharing their mean rank; 0 when
// either side has no spread.
double spearman(const std::vector<double>& x, const std::vector<double>& y);

// Cells covered by fixed pieces, per mille of the board.
int preFilledPerMille(const PlixData::Game& game);

}  // namespace levels
