#pragma once
// A strong player: how a practised solver works through a level, and how long
// that takes a person.
//
// The player places what is forced (an empty cell that only one move still
// covers; a shape with as many places left as copies). When nothing is
// forced, it reasons about regions: an enclosed pocket of free cells with
// exactly one tiling by the pieces left is filled that way, and a move that
// would leave a pocket no remaining pieces can fill (its area no sum of their
// sizes, or no tiling of it) is ruled out. When that is stuck too, it looks
// one move ahead: it tries a move in its mind, follows the placements that
// become forced (a few only, as a person can), and rules the move out when it
// runs into a contradiction. Region reasoning and lookahead look at the few
// tightest cells only (fewest moves left, then the most closed-in), as a
// person's attention does, and lookahead only where a cell has few moves. Only when all of that is stuck does it guess, on
// the most constrained cell.
//
// A guess's options are taken in a random order: each wrong option comes
// before the right one half the time, and a wrong option costs all the work
// of playing it until it fails (every option of a guess within it is wrong).
// Wrong guesses and time are those expectations, worked out exactly, so the
// figures are the same on every machine.

#include <cstdint>

#include "levels/LevelMoves.h"
#include "levels/model/Game.h"

namespace levels {

// The time weights, in seconds. A drop is the hand's work; the rest is
// thought. See the README ("Levels and the level tool") for their grounds.
namespace strong_player_seconds {
inline constexpr double kStart = 5;            // reading the board before the first move
inline constexpr double kStartPerPiece = 0.5;  // ... and each piece of the tray
inline constexpr double kDrop = 2;             // taking a piece from the tray to its cells
inline constexpr double kUndo = 1;             // taking a piece back
inline constexpr double kForced = 1;           // seeing that a move is the only one left
inline constexpr double kScanPerCell = 0.1;    // looking over free cells for a forced move
inline constexpr double kRegion = 6;           // working out what a pocket allows
inline constexpr double kExamine = 0.5;        // asking of one move whether it leaves a dead pocket
inline constexpr double kTrial = 3;            // trying one move in the mind
inline constexpr double kChain = 1.5;          // following one forced placement in the mind
inline constexpr double kGuess = 5;            // deciding to commit to a guess
}  // namespace strong_player_seconds

// Placements a person follows in the mind after the move tried.
inline constexpr int kLookaheadChain = 4;
// Cells a person's attention takes in at a time when nothing is forced.
inline constexpr int kAttentionCells = 4;
// Moves at a cell a person weighs one by one in the mind; a cell with more is
// left to a guess.
inline constexpr int kLookaheadOptions = 3;
// Largest pocket a person tiles in the mind.
inline constexpr int kPocketCells = 12;

struct StrongPlayerReport {
    bool solved = false;       // reached the solution
    bool capped = false;       // wrong branches too deep to follow to their end
    int pieces = 0;            // movable pieces
    // On the way to the solution:
    int forcedSteps = 0;       // pieces placed because a cell or a shape had no other move
    int regionSteps = 0;       // insights from enclosed regions (a pocket tiled, moves ruled out)
    int lookaheadSteps = 0;    // lookahead rounds that ruled a move out
    int lookaheadTrials = 0;   // moves tried in the mind
    int longestChain = 0;      // forced placements followed in the longest trial that ruled a move out
    int guesses = 0;           // guesses
    double wrongGuesses = 0;   // expected wrong guesses, including those within wrong branches
    double seconds = 0;        // expected time for a person, wrong branches included
    int firstStuckCell = -1;   // where the player first found nothing forced (row * columns + column)
    int firstGuessCell = -1;   // where it first guessed

    bool allForced() const { return solved && regionSteps == 0 && lookaheadSteps == 0 && guesses == 0; }
    bool needsRegion() const { return regionSteps > 0; }
    bool needsLookahead() const { return lookaheadSteps > 0; }
    double minutes() const { return seconds / 60; }
    bool operator==(const StrongPlayerReport&) const = default;
};

// How far wrong branches are followed. Past either limit the report is
// capped, its wrong guesses and time a lower bound.
struct StrongPlayerLimits {
    int wrongBranches = 4000;      // wrong guesses followed in all
    double wrongGuesses = 1e9;     // stop once the expected wrong guesses pass this
};

// The level must meet levelProblem() and have exactly one solution.
StrongPlayerReport solveLikeAStrongPlayer(const PlixData::Game& game, const StrongPlayerLimits& limits = {});
StrongPlayerReport solveLikeAStrongPlayer(const LevelMoves& moves, const StrongPlayerLimits& limits = {});

// Minutes a person needs for the level, as the strong player estimates them:
// the figure to pick levels by expected playing time.
double minutesForAPerson(const PlixData::Game& game);

}  // namespace levels
