#pragma once
// A casual player: trial and error with undo, no deduction.
//
// The player looks for the tightest nook on the board (the free cell with the
// most closed sides) and drops there a piece of the tray that fits over it,
// chosen at random, a snug fit more often than a loose one. When no piece fits the nook, or a drop
// leaves a gap smaller than every piece left, the player takes the last piece
// back and tries another one there; once every piece has been tried at a
// spot, the piece before goes back too. Many such runs, each with its own
// random choices, make up the figures: the median number of drops, and the
// share of runs that finish before the player gives up.
//
// The random choices are seeded by the puzzle itself (its free cells and the
// pieces' shapes and places), not by its name or number, so a level measures
// the same on every machine and wherever it is numbered.

#include "levels/LevelMoves.h"
#include "levels/model/Game.h"

namespace levels {

// Runs per level: one run's drops spread widely (a wrong piece early can cost
// dozens), so it takes this many for the median to move by about 5 % only
// between two independent sets of runs (see the README); an odd number, so
// that the median is one run's figure.
inline constexpr int kCasualRuns = 201;
// Drops after which a casual player gives up: well over an hour and a half of
// play at a drop every three seconds. A level most runs finish costs little
// at this cap; only the runs that give up run to it.
inline constexpr int kCasualDropCap = 2000;

struct CasualPlayerReport {
    int runs = 0;
    int finished = 0;          // runs that filled the board within the cap
    double medianDrops = 0;    // over all runs, a run given up counting as the cap
    int leastDrops = 0;        // the luckiest run

    double finishedShare() const { return runs == 0 ? 0 : static_cast<double>(finished) / runs; }
    bool operator==(const CasualPlayerReport&) const = default;
};

struct CasualPlayerOptions {
    int runs = kCasualRuns;
    int dropCap = kCasualDropCap;
    int firstRun = 0;  // another set of runs (the spread between sets shows how stable the figures are)
    // Stop once this many runs have given up (the figures then cover the runs
    // played); for the generator, which only wants to know whether enough finish.
    int stopAfterGivingUp = 1 << 30;
};

// The level must meet levelProblem().
CasualPlayerReport playLikeACasualPlayer(const PlixData::Game& game, const CasualPlayerOptions& options = {});
CasualPlayerReport playLikeACasualPlayer(const LevelMoves& moves, const CasualPlayerOptions& options = {});

}  // namespace levels
