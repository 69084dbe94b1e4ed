#pragma once
// The level generator: cuts the board into pieces, keeps some of them fixed so
// that the movable ones fit their free cells in exactly one way, fixes more
// where a person would find the level too hard, colours them, and chooses and
// orders the levels of a size by both player models.

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "levels/model/Game.h"
#include "levels/CampaignFigures.h"

namespace levels {

// The seed of the shipped levels. Changing it, or changing the generator,
// changes the shipped files; tests regenerate a sample and compare bytes.
inline constexpr uint64_t kShippedSeed = 0x504C495831363530ull;

// Search rows a uniqueness proof may try while generating; a level that needs
// more gets another fixed piece instead. Larger boards need longer proofs to
// leave fewer pieces fixed.
inline constexpr uint64_t kGeneratorNodeLimit = 120000;

// Candidates grown for a size; its 150 levels are chosen among their versions.
int candidatesPerSize(int size);

struct GeneratedLevel {
    PlixData::Game game;
    int candidate = 0;         // which candidate of its size it grew from
    int eased = 0;             // pieces of the candidate fixed to make it easier
    LevelMeasure measure;      // both player models
};

// Rows the exact-cover search tries to prove that a level's movable pieces fit
// its free cells in one way only (most constrained cell or piece first, every
// branch to its end): each wrong turn the free cells allow adds to it.
uint64_t uniquenessSearchRows(const PlixData::Game& game);

// The difficulty figure: movable pieces plus the number of binary digits of
// the search rows, so one more piece weighs as much as a search twice as long.
// Integers only, so that it is the same on every platform.
int difficultyFigure(int movablePieces, uint64_t searchRows);

// Candidate `candidate` (0-based) of a size: the board cut into pieces, as many
// of them movable as keep the solution unique (`stage` in [0, 1] sets how many
// it starts from), then the versions a player can finish (the four
// conditions, tray limits, at most 60 % pre-filled, within the person limits
// of CampaignTargets.h in both player models), easiest last: each version has
// one more piece fixed than the one before, the piece whose shape has the most
// places left, down to two movable pieces or 60 % pre-filled. Deterministic in
// (size, candidate, seed).
std::vector<GeneratedLevel> generateCandidate(int size, int candidate, double stage, uint64_t seed);

// The stage a size's candidate is grown at: its number within each run of
// 150 candidates, from 0 (few pieces movable) to 1 (all of them).
double candidateStage(int candidate);

// The versions of the first `candidates` candidates of a size (all
// candidatesPerSize() of them by default), in candidate order, each grown at
// its candidateStage(). Uses up to `threads` threads; the result does not
// depend on them.
std::vector<GeneratedLevel> generatePool(int size, uint64_t seed, int threads, int candidates = -1);

// The 150 levels of a size, numbered 1 to 150, chosen among the versions in
// `pool` (one per candidate and per puzzle) and ordered so that the size meets
// the targets of CampaignTargets.h in both player models, joined to
// `previous`, the size before (nullptr for the smallest): levels along a
// rising curve of each model, a breather every ninth level from level 31,
// the capstone last; for the smallest size, the opener first. Throws when
// the pool has too few versions.
std::vector<GeneratedLevel> chooseLevels(int size, const SizeFigures* previous, const std::vector<GeneratedLevel>& pool);

// The figures of a size's levels as numbered.
SizeFigures generatedFigures(const std::vector<GeneratedLevel>& levels);

// The 150 levels of a size: its pool grown, then chosen and ordered. Each
// size joins the size before, so a size is generated after all the smaller
// ones. Uses up to `threads` threads; the result does not depend on them.
std::vector<GeneratedLevel> generateSize(int size, uint64_t seed, int threads);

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
