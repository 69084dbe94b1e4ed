#pragma once
// The level generator: cuts the board into pieces, keeps some of them fixed so
// that the movable ones fit their free cells in exactly one way, colours them
// and orders the levels of a size from easy to hard.

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "levels/model/Game.h"
#include "levels/Difficulty.h"

namespace levels {

// The seed of the shipped levels. Changing it, or changing the generator,
// changes the shipped files; tests regenerate a sample and compare bytes.
inline constexpr uint64_t kShippedSeed = 0x504C495831363530ull;

// Search rows a uniqueness proof may try while generating; a level that needs
// more gets another fixed piece instead. Larger boards need longer proofs to
// leave fewer pieces fixed.
inline constexpr uint64_t kGeneratorNodeLimit = 120000;

// Candidates grown for a size; its 150 levels are chosen among them.
int candidatesPerSize(int size);

struct GeneratedLevel {
    PlixData::Game game;
    int difficulty = 0;        // difficultyFigure()
    uint64_t searchRows = 0;   // of the uniqueness proof
    int candidate = 0;         // which candidate of its size it grew from
    SolveProfile profile;      // solveLikeAPlayer()
    int preFilledPerMille = 0;
};

// The guesses the campaign aims at for the first level of a size, its level 100
// and its last; levels in between follow geometric curves. Each size starts at the median
// guesses of levels 51-100 of the size before (`previousMiddle`), so "Next
// Level" from a size's last level does not drop back to trivial.
struct GuessCurve {
    double first = 0;
    double middle = 0;  // at level 100
    double last = 0;
    uint64_t floor = 0;  // no level of the size needs fewer guesses
    double at(int level) const;  // level 1 to 150
};
GuessCurve guessCurve(int size, double previousMiddle);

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

// Every candidate of a size, measured, in candidate order
// (candidatesPerSize() of them). Uses up to `threads` threads.
std::vector<GeneratedLevel> generatePool(int size, uint64_t seed, int threads);

// The 150 levels of a size, numbered 1 to 150: candidates chosen along the
// size's guess curve, about half of them (from 8x8 on) levels where deduction
// places 30-70 % of the pieces before the first guess, ordered by guesses
// with a breather (the easiest of its block of eight) closing each block of
// eight from level 31 on.
// Uses up to `threads` threads; the result does not depend on them.
// Each size's curve follows from the size before, so a size is generated
// after all the smaller ones.
std::vector<GeneratedLevel> generateSize(int size, uint64_t seed, int threads);

// The 150 levels of a size chosen among its measured candidates `pool` along
// `curve` and ordered, as generateSize() does once it has grown them. Levels
// 1-50 come out at most 45 % pre-filled on average where the pool allows: should
// the easiest levels chosen be fuller, the fullest of them give way to free
// candidates at most 45 % pre-filled, the nearest to them in guesses.
std::vector<GeneratedLevel> chooseLevels(int size, const GuessCurve& curve, const std::vector<GeneratedLevel>& pool);

// Sizes 5 to `lastSize` in turn (generateSize of each, without repeating the
// work); `done`, when given, receives each size's levels as they are finished.
std::vector<std::vector<GeneratedLevel>> generateSizes(int lastSize, uint64_t seed, int threads,
                                                       const std::function<void(const std::vector<GeneratedLevel>&)>& done = {});

// Two levels pose the same puzzle when one board, turned or mirrored, has the
// same fixed cells and the same movable pieces in the same solved places,
// whatever their names and colours: the puzzle as the least of its eight
// images, each piece a (fixed, sorted cells) pair.
using Puzzle = std::set<std::pair<bool, std::vector<int>>>;
Puzzle puzzleOf(const PlixData::Game& game);

}  // namespace levels
