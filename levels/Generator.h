#pragma once
// The level generator: cuts the board into pieces, keeps some of them fixed so
// that the movable ones fit their free cells in exactly one way, colours them
// and orders the levels of a size from easy to hard.

#include <cstdint>
#include <vector>

#include "game/data/Game.h"

namespace PlixLevelKit {

// The seed of the shipped levels. Changing it, or changing the generator,
// changes the shipped files; tests regenerate a sample and compare bytes.
inline constexpr uint64_t kShippedSeed = 0x504C495831363530ull;

// Search rows a uniqueness proof may try while generating; a level that needs
// more gets another fixed piece instead.
inline constexpr uint64_t kGeneratorNodeLimit = 30000;

struct GeneratedLevel {
    PlixData::Game game;
    int difficulty = 0;        // difficultyFigure()
    uint64_t searchRows = 0;   // of the uniqueness proof
    int candidate = 0;         // which candidate of its size it grew from
};

// Rows the exact-cover search tries to prove that a level's movable pieces fit
// its free cells in one way only (most constrained cell or piece first, every
// branch to its end): each wrong turn the free cells allow adds to it.
uint64_t uniquenessSearchRows(const PlixData::Game& game);

// The difficulty figure: movable pieces plus the number of binary digits of
// the search rows, so one more piece weighs as much as a search twice as long.
// Levels of a size are ordered by it (then by search rows). Integers only, so
// that the order is the same on every platform.
int difficultyFigure(int movablePieces, uint64_t searchRows);

// Candidate `candidate` (0-based) of a size; `stage` in [0, 1] sets how many of
// its pieces are movable. Deterministic in (size, candidate, seed).
GeneratedLevel generateCandidate(int size, int candidate, double stage, uint64_t seed);

// The 150 levels of a size, easiest first, numbered 1 to 150.
// Uses up to `threads` threads; the result does not depend on them.
std::vector<GeneratedLevel> generateSize(int size, uint64_t seed, int threads);

}  // namespace PlixLevelKit
