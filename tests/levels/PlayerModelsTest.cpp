// The two player models on small boards whose answers are worked out by hand.

#include <gtest/gtest.h>

#include <set>

#include "levels/CasualPlayer.h"
#include "levels/StrongPlayer.h"
#include "levels/Tiling.h"
#include "levels/model/LevelCheck.h"
#include "tests/levels/Boards.h"

namespace levels {
namespace {

using testing::board;

// Two dominoes and a corner: only the lying domino A covers the top-left
// corner, only a standing domino the bottom cell; then the standing dominoes
// have two places left, as many as copies.
PlixData::Game forcedChain() { return board({"AAB", "#CB", "#C#"}); }

// A pocket of seven cells where every cell has two moves or more and nothing
// is forced, but only one tiling fits: the long bar B must stand on the
// bottom three cells of the left column (at the top it would strand the
// corner below it), so the domino A lies across the top and C stands beside B.
PlixData::Game pocket() { return board({"AA##", "BC##", "BC##", "B###"}); }

// Nothing is forced and no pocket is closed off, but the cell above the
// bottom-right corner takes only a standing domino, at one of two places.
// Lower down, it would leave the lying domino F one place, (4,2)-(4,3),
// which strands (4,1): that one lookahead settles the level, and the rest
// is forced.
PlixData::Game oneLookahead() { return board({"AABBB", "A#BCC", "A##CD", "E###D", "EEEFF"}); }

// A ring of single cells: every cell has two moves, and the only two ways
// round the ring differ in how many dominoes lie (9 lying, 5 standing here;
// the other way 7 and 7). That shows only once a kind runs short, further
// on than a person follows in the mind: the player guesses at the corner,
// and a wrong first try fails by forced play alone.
PlixData::Game ring() {
    return board({"AABB#####", "N##CCDDEE", "N#######F", "M#######F", "M#######G", "L#######G", "LKKJJIIHH",
                  "#########", "#########"});
}

TEST(PlayerModelBoards, AreSoundLevelsWithOneSolution) {
    for (const auto& game : {forcedChain(), pocket(), oneLookahead(), ring()}) {
        ASSERT_EQ(levelProblem(game, 0), std::nullopt);
        SearchLimits limits;
        limits.solutions = 2;
        EXPECT_EQ(levelTilings(game, limits).tilings, 1u);
    }
}

TEST(StrongPlayer, UsesTheTechniqueEachBoardNeeds) {
    struct Case {
        const char* what;
        PlixData::Game game;
        int forced, region, lookahead, guesses;
        double wrong;
    };
    const Case cases[] = {
        {"a chain of forced pieces", forcedChain(), 3, 0, 0, 0, 0},
        {"a pocket filled one way", pocket(), 0, 1, 0, 0, 0},
        {"one lookahead", oneLookahead(), 6, 0, 1, 0, 0},
        // Two ways at the corner, one wrong: tried first half the time.
        {"a guess", ring(), 13, 0, 0, 1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StrongPlayerReport r = solveLikeAStrongPlayer(c.game);
        EXPECT_TRUE(r.solved);
        EXPECT_FALSE(r.capped);
        EXPECT_EQ(r.pieces, static_cast<int>(c.game.pieces.size()));
        EXPECT_EQ(r.forcedSteps, c.forced);
        EXPECT_EQ(r.regionSteps, c.region);
        EXPECT_EQ(r.lookaheadSteps, c.lookahead);
        EXPECT_EQ(r.guesses, c.guesses);
        EXPECT_DOUBLE_EQ(r.wrongGuesses, c.wrong);
        EXPECT_EQ(r.allForced(), c.region + c.lookahead + c.guesses == 0);
    }
}

TEST(StrongPlayer, LookaheadFollowsOnlyWhatAPersonHoldsInMind) {
    const StrongPlayerReport r = solveLikeAStrongPlayer(oneLookahead());
    // Both standing places of the domino tried; the wrong one fails after one
    // forced placement (F), well within the chain a person follows.
    EXPECT_EQ(r.lookaheadTrials, 2);
    EXPECT_EQ(r.longestChain, 1);
    EXPECT_LE(r.longestChain, kLookaheadChain);
    // On the ring a wrong start shows only after more placements than that:
    // the trials find nothing and the player guesses at the top-left corner.
    const StrongPlayerReport g = solveLikeAStrongPlayer(ring());
    EXPECT_GT(g.lookaheadTrials, 0);
    EXPECT_EQ(g.lookaheadSteps, 0);
    EXPECT_EQ(g.firstGuessCell, 0);
}

TEST(StrongPlayer, TimeAddsUpTheHandAndEachStepOfThought) {
    namespace sec = strong_player_seconds;
    // forcedChain(): six free cells, two forced at the start (the corner and
    // the bottom cell); after the lying domino, four free cells, each forced,
    // and the standing dominoes' shape with as many places as copies; then
    // two cells and that shape once more.
    const double scan = sec::kScanPerCell * (6.0 / 3 + 4.0 / 6 + 2.0 / 4);
    EXPECT_NEAR(solveLikeAStrongPlayer(forcedChain()).seconds,
                sec::kStart + 3 * sec::kStartPerPiece + 3 * (sec::kDrop + sec::kForced) + scan, 1e-9);
    // pocket(): one region step places the three pieces.
    EXPECT_NEAR(solveLikeAStrongPlayer(pocket()).seconds, sec::kStart + 3 * sec::kStartPerPiece + sec::kRegion + 3 * sec::kDrop,
                1e-9);
    // A guess costs more than the forced play around it, and half of its wrong branch.
    const StrongPlayerReport g = solveLikeAStrongPlayer(ring());
    EXPECT_GT(g.seconds, sec::kStart + 14 * (sec::kStartPerPiece + sec::kDrop + sec::kForced) + sec::kGuess);
    EXPECT_DOUBLE_EQ(minutesForAPerson(ring()), g.minutes());
}

TEST(StrongPlayer, WrongBranchesStopAtTheirLimits) {
    StrongPlayerLimits limits;
    limits.wrongGuesses = 0.25;  // the ring's guess costs 0.5
    const StrongPlayerReport r = solveLikeAStrongPlayer(ring(), limits);
    EXPECT_TRUE(r.capped);
    EXPECT_FALSE(r.solved);
    limits = {};
    limits.wrongBranches = 0;
    EXPECT_TRUE(solveLikeAStrongPlayer(ring(), limits).capped);
}

// Each run of a level on its own.
std::vector<CasualPlayerReport> runByRun(const PlixData::Game& game, int cap) {
    std::vector<CasualPlayerReport> runs;
    for (int run = 0; run < kCasualRuns; ++run) {
        CasualPlayerOptions one;
        one.runs = 1;
        one.firstRun = run;
        one.dropCap = cap;
        runs.push_back(playLikeACasualPlayer(game, one));
    }
    return runs;
}

TEST(CasualPlayer, WhereEveryNookTakesOnePieceEachPieceIsDroppedOnce) {
    // forcedChain(): the tightest nooks (the top-left corner and the bottom
    // cell, three closed sides each) take one piece each, whichever the player
    // looks at first, and so does every nook after them.
    const CasualPlayerReport r = playLikeACasualPlayer(forcedChain());
    EXPECT_EQ(r.runs, kCasualRuns);
    EXPECT_EQ(r.finished, kCasualRuns);
    EXPECT_EQ(r.medianDrops, 3);
    for (const auto& run : runByRun(forcedChain(), kCasualDropCap)) EXPECT_EQ(run.medianDrops, 3);
    // pocket(): its one tight nook, the bottom of the left column, takes the
    // long bar or a domino; the domino there leaves the bar no way to fit,
    // which the player sees two drops later and takes back.
    std::set<double> seen;
    for (const auto& run : runByRun(pocket(), kCasualDropCap)) seen.insert(run.medianDrops);
    EXPECT_EQ(seen, (std::set<double>{3, 5}));
}

TEST(CasualPlayer, AWrongStartCostsDropsUntilItIsUndone) {
    // On the ring a run that starts the right way round drops each of the 14
    // pieces once; one that starts the wrong way runs short of a kind, takes
    // pieces back and goes round again.
    std::set<double> seen;
    for (const auto& run : runByRun(ring(), kCasualDropCap)) seen.insert(run.medianDrops);
    EXPECT_EQ(*seen.begin(), 14);
    EXPECT_GT(*seen.rbegin(), 14);
    const CasualPlayerReport r = playLikeACasualPlayer(ring());
    EXPECT_EQ(r.finished, kCasualRuns);
    EXPECT_EQ(r.leastDrops, 14);
    EXPECT_GE(r.medianDrops, 14);
    // The same puzzle gives the same runs; another set of runs is another sample.
    EXPECT_EQ(playLikeACasualPlayer(ring()).medianDrops, r.medianDrops);
    CasualPlayerOptions other;
    other.firstRun = 1000;
    EXPECT_EQ(playLikeACasualPlayer(ring(), other).runs, kCasualRuns);
}

TEST(CasualPlayer, ARunGivesUpAtTheCapAndCountsAsTheCap) {
    CasualPlayerOptions capped;
    capped.dropCap = 14;  // only a run that never goes wrong finishes
    int finishing = 0;
    for (const auto& run : runByRun(ring(), capped.dropCap)) finishing += run.finished;
    EXPECT_GT(finishing, 0);
    const CasualPlayerReport r = playLikeACasualPlayer(ring(), capped);
    EXPECT_EQ(r.finished, finishing);
    EXPECT_LT(r.finished, kCasualRuns);
    EXPECT_DOUBLE_EQ(r.medianDrops, 14);  // finished or given up, every run counts 14
    EXPECT_LT(r.finishedShare(), 1.0);
    // The generator stops as soon as too many runs have given up.
    capped.stopAfterGivingUp = 1;
    EXPECT_LT(playLikeACasualPlayer(ring(), capped).runs, kCasualRuns);
}

TEST(PlayerModels, MeasureThePuzzleNotItsNamesOrTrayOrder) {
    PlixData::Game game = ring();
    const StrongPlayerReport strong = solveLikeAStrongPlayer(game);
    const CasualPlayerReport casual = playLikeACasualPlayer(game);
    std::reverse(game.pieces.begin(), game.pieces.end());
    for (auto& piece : game.pieces) piece.name += "x";
    game.level = 77;
    EXPECT_DOUBLE_EQ(solveLikeAStrongPlayer(game).seconds, strong.seconds);
    EXPECT_DOUBLE_EQ(playLikeACasualPlayer(game).medianDrops, casual.medianDrops);
}

}  // namespace
}  // namespace levels
