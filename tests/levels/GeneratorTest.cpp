/*
 * Checks the level generator from both ends: what it grows and what it has shipped. Sample
 * candidates are grown again from their seed and compared with the shipped files as text, and
 * versions from another seed must be sound, unique and within the limits on difficulty. Choosing
 * levels for a size is tried on made-up pools, which need no growing and have figures known in
 * advance. At the end one report on the shipped folder is passed through the design rules, and two
 * cover engines must agree on a sample of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "levels/CampaignTargets.h"
#include "levels/Generator.h"
#include "levels/model/LevelCheck.h"
#include "levels/LevelFiles.h"
#include "levels/LevelWriter.h"
#include "levels/model/Palette.h"
#include "levels/Tiling.h"
#include "levels/model/TrayLimits.h"
#include "tests/levels/TestPaths.h"

namespace levels {
namespace {

// A file that can't be read is recorded as a failure here but doesn't stop the caller. ASSERT
// can't be used in a function that returns a value.
std::string shippedText(int size, int level) {
    std::string text;
    const auto problem = readLevelFile(testing::shippedLevels() / levelFileName(size, level), text);
    EXPECT_FALSE(problem) << levelFileName(size, level) << ": " << problem.value_or("");
    return text;
}

// Shipped levels and the candidates they grew from, as `plix-levels generate
// --origins` lists them: from every size, a level of each third, the one
// whose candidate grows quickest. (The whole of 5x5 comes out of the tool in
// GenerateCommand; the whole set, by hand, out of `plix-levels generate --check`.)
struct Origin {
    // One candidate can give several versions, so its number alone doesn't name a level; eased
    // picks the version. {14, 8, 335, 7} says that 14x14_8.json is the version of candidate 335
    // eased by 7.
    int size, level, candidate, eased;
};
// Three rows a size, one from each third of its levels: for 5x5, levels 49, 58 and 107 fall in
// thirds 0, 1 and 2. The test below counts this, so a replaced row must stay in its third.
constexpr Origin kShippedOrigins[] = {
    {5, 49, 751, 0},
    {5, 58, 24, 0},
    {5, 107, 960, 0},
    {6, 12, 161, 0},
    {6, 95, 28, 0},
    {6, 103, 839, 0},
    {7, 48, 156, 0},
    {7, 85, 913, 0},
    {7, 148, 477, 0},
    {8, 42, 185, 0},
    {8, 85, 462, 0},
    {8, 148, 788, 0},
    {9, 3, 1, 0},
    {9, 58, 918, 1},
    {9, 137, 926, 1},
    {10, 26, 322, 1},
    {10, 94, 617, 1},
    {10, 113, 1066, 0},
    {11, 49, 310, 1},
    {11, 68, 302, 0},
    {11, 133, 456, 0},
    {12, 36, 5, 0},
    {12, 86, 333, 3},
    {12, 107, 311, 2},
    {13, 14, 10, 3},
    {13, 77, 157, 4},
    {13, 121, 304, 0},
    {14, 8, 335, 7},
    {14, 76, 5, 2},
    {14, 137, 466, 3},
    {15, 48, 611, 2},
    {15, 83, 151, 0},
    {15, 120, 601, 0},
};

TEST(Regeneration, ASampleOfEverySizesLevelsComesOutOfItsCandidateByteForByte) {
    std::map<int, std::set<int>> thirds;
    for (const Origin& o : kShippedOrigins) {
        const std::string name = levelFileName(o.size, o.level);
        thirds[o.size].insert((o.level - 1) / kLevelsPerThird);
        // Size, candidate number, the stage derived from that number and the seed are the whole
        // input. A change to how the generator draws its random choices therefore shows up here as
        // a different text.
        const auto versions = generateCandidate(o.size, o.candidate, candidateStage(o.candidate), kShippedSeed);
        const auto it = std::find_if(versions.begin(), versions.end(), [&](const GeneratedLevel& v) { return v.eased == o.eased; });
        // Stops before the iterator is used, since there is nothing to compare when the version is
        // gone.
        ASSERT_NE(it, versions.end()) << name << ": candidate " << o.candidate << " has no version eased by " << o.eased;
        PlixData::Game game = it->game;
        // The level number belongs to the place a version was chosen for, not to its candidate,
        // and it is part of the JSON, so it must be set before the texts are compared.
        game.level = o.level;
        EXPECT_EQ(levelJsonText(game), shippedText(o.size, o.level)) << name << " no longer comes out of candidate " << o.candidate;
    }
    // Guards the table itself: a size without a row would otherwise go untested unnoticed.
    ASSERT_EQ(thirds.size(), static_cast<std::size_t>(kMaxBoardSize - kMinBoardSize + 1));
    for (const auto& [size, seen] : thirds) EXPECT_EQ(seen.size(), 3u) << size;
}

TEST(Regeneration, ThreadCountDoesNotChangeTheVersions) {
    // Candidates are grown on many threads, each into its own place in the
    // pool; a size's choice among them runs on one (GenerateCommand covers a
    // whole size on two threads against the shipped files).
    const auto one = generatePool(6, kShippedSeed, 1, 24);
    const auto many = generatePool(6, kShippedSeed, 3, 24);
    // More versions than the 24 candidates means that some candidate gave several, so the order of
    // versions within a candidate is compared as well.
    ASSERT_GT(one.size(), 24u);
    ASSERT_EQ(one.size(), many.size());
    for (std::size_t k = 0; k < one.size(); ++k) {
        EXPECT_EQ(one[k].game, many[k].game) << k;
        EXPECT_EQ(one[k].candidate, many[k].candidate) << k;
        EXPECT_EQ(one[k].eased, many[k].eased) << k;
        EXPECT_EQ(one[k].measure, many[k].measure) << k;
    }
    // Candidates are numbered from 0, and the pool keeps their order whichever thread finishes
    // first.
    EXPECT_EQ(one.back().candidate, 23);
}

TEST(Generator, AnotherSeedGivesOtherSoundVersionsAPersonCanFinish) {
    for (int size : {5, 11}) {
        // Size, candidate and stage are the same in both calls, so the seed alone accounts for the
        // different boards.
        const auto versions = generateCandidate(size, 10, 0.5, 12345);
        const auto shipped = generateCandidate(size, 10, 0.5, kShippedSeed);
        ASSERT_FALSE(versions.empty());
        ASSERT_FALSE(shipped.empty());
        EXPECT_NE(versions.front().game, shipped.front().game);
        for (std::size_t v = 0; v < versions.size(); ++v) {
            const auto& level = versions[v];
            EXPECT_EQ(levelProblem(level.game, size), std::nullopt);
            EXPECT_EQ(trayProblem(level.game), std::nullopt);
            SearchLimits limits;
            // Two is the smallest limit that can tell a unique tiling from an ambiguous one; with
            // a limit of 1 the count below would be 1 either way.
            limits.solutions = 2;
            EXPECT_EQ(levelTilings(level.game, limits).tilings, 1u);
            // What the generator measured is what the level's own pieces give.
            const LevelMeasure m = measureLevel(level.game);
            // Compared without a tolerance: measuring the same level again has to give the very
            // same figures.
            EXPECT_EQ(m.strong.seconds, level.measure.strong.seconds);
            EXPECT_EQ(m.casual.medianDrops, level.measure.casual.medianDrops);
            EXPECT_LE(m.strong.wrongGuesses, kMostWrongGuesses);
            EXPECT_LT(m.strong.minutes(), kMostMinutes);
            EXPECT_GE(m.casual.finishedShare(), kLeastFinishedShare);
            EXPECT_LE(m.preFilledPerMille, kMostPreFilledPerMille);
            // Each version fixes one more piece of the same cut than the one before.
            if (v > 0) {
                // Just a rise is asked for, not steps of one, so a candidate may lack the version
                // for some value of eased. That is why the sample above searches by eased instead
                // of using it as an index.
                EXPECT_GT(level.eased, versions[v - 1].eased);
                EXPECT_LT(level.game.pieces.size(), versions[v - 1].game.pieces.size());
            }
        }
    }
}

// A made-up version of a 14x14 pool, told apart from the others by how many
// movable and fixed dominoes it lays out, with the figures given.
GeneratedLevel poolVersion(int candidate, int number, double minutes, double drops) {
    constexpr int n = 14;
    GeneratedLevel c;
    c.candidate = candidate;
    c.game.row = c.game.column = n;
    // Each number gives its own pair of counts: 47 gives 8 movable and 2 fixed dominoes. The
    // largest number used here, 1499, gives 20 and 74, and these 94 still fit the 98 places of the
    // board.
    const int movable = 1 + number % 20, fixed = number / 20;
    for (int k = 0; k < movable + fixed; ++k) {
        // Seven dominoes lie side by side in each row of 14 columns: k = 93 goes to row 13,
        // columns 4 and 5. Cells may stay bare, since these boards are there to be chosen from,
        // not solved.
        const Shape cells = {{k / 7, 2 * (k % 7)}, {k / 7, 2 * (k % 7) + 1}};
        auto& list = k < movable ? c.game.pieces : c.game.fixedPieces;
        list.push_back(makePiece(cells, n, std::to_string(k), kPiecePalette[0], k >= movable));
    }
    auto& s = c.measure.strong;
    s.solved = true;
    s.pieces = movable;
    s.forcedSteps = movable;
    s.regionSteps = 1;
    // In the rich pool below the number is 3 * j + v, so this gives a guess to the first version
    // of each candidate and none to the two easier ones.
    s.guesses = number % 3 == 0;
    s.wrongGuesses = s.guesses ? 0.5 : 0;
    s.seconds = 60 * minutes;
    c.measure.casual.runs = c.measure.casual.finished = kCasualRuns;
    c.measure.casual.medianDrops = drops;
    c.measure.preFilledPerMille = 400;
    return c;
}

// Made-up figures of a 13x13 before it: a start of 2.5 minutes and 33 drops,
// a middle of about 3.1 and 41, an end of about 3.8 and 50.
SizeFigures sizeBefore() {
    std::vector<MeasuredLevel> levels;
    for (int l = 1; l <= kLevelsPerSize; ++l) {
        // The factor is 1 at level 8 and about 1.86 at level 150, so the minutes climb from about
        // 2.4 to 4.6 and the drops from 32 to 61.
        const double f = std::exp(0.65 * (l - 8) / 149.0);
        const GeneratedLevel v = poolVersion(0, 0, 2.5 * f, 33 * f);
        levels.push_back({l, v.measure});
    }
    return sizeFigures(13, levels);
}

TEST(Choosing, ARichPoolGivesASizeThatMeetsTheTargetsOneVersionPerCandidate) {
    // 500 candidates of three versions each, easier one after another, over a
    // spread of two and a half times; the casual player's drops follow the
    // minutes loosely.
    std::vector<GeneratedLevel> pool;
    for (int j = 0; j < 500; ++j) {
        for (int v = 0; v < 3; ++v) {
            // u climbs from 0 to 0.9 over the candidates, and exp(0.9) is about 2.46. Each further
            // version takes off 0.2, which makes it about 18 percent quicker than the one before.
            const double u = 0.9 * j / 499.0 - 0.2 * v;
            // Moves the drops by up to about 8 percent without touching the minutes, so sorting by
            // one figure doesn't sort the other. A sine keeps the pool the same on every run.
            const double wobble = 0.08 * std::sin(j * 2.3 + v);
            pool.push_back(poolVersion(j, 3 * j + v, 2.2 * std::exp(u), 30 * std::exp(u + wobble)));
        }
    }
    const SizeFigures before = sizeBefore();
    const auto levels = chooseLevels(14, &before, pool);
    ASSERT_EQ(levels.size(), 150u);
    std::set<int> candidates;
    for (const auto& l : levels) {
        EXPECT_TRUE(candidates.insert(l.candidate).second) << "candidate " << l.candidate << " chosen twice";
        // The set grows by one with each new candidate, so its size is the place in the list:
        // levels must be numbered 1 to 150 in order.
        EXPECT_EQ(l.game.level, static_cast<int>(candidates.size()));
    }
    std::string missed;
    for (const auto& p : sizeProblems(generatedFigures(levels), &before)) missed += p + "\n";
    EXPECT_EQ(missed, "");
}

TEST(Choosing, TooFewVersionsAreAnError) {
    std::vector<GeneratedLevel> pool;
    // One version each from 100 candidates can't fill 150 levels when a candidate may be used
    // once.
    for (int j = 0; j < 100; ++j) pool.push_back(poolVersion(j, j, 2 + j / 50.0, 30 + j));
    const SizeFigures before = sizeBefore();
    EXPECT_THROW(chooseLevels(14, &before, pool), std::runtime_error);
}

void expectSoundAndUnique(const FolderReport& report) {
    // Eleven sizes of 150 levels. The assertion leaves this helper but not the test, so the other
    // rules are still checked after a wrong count.
    ASSERT_EQ(report.levels.size(), 1650u);
    for (const auto& level : report.levels) {
        EXPECT_FALSE(level.problem) << level.name << ": " << level.problem.value_or("");
        EXPECT_EQ(level.tilings, 1u) << level.name;
    }
}

void expectTouchingPiecesDifferInColour(const FolderReport& report) {
    for (const auto& level : report.levels) {
        const auto& game = level.game;
        std::vector<const PlixData::Piece*> owner(static_cast<std::size_t>(game.row * game.column), nullptr);
        for (const auto* list : {&game.pieces, &game.fixedPieces}) {
            for (const auto& piece : *list) {
                EXPECT_NE(std::find(kPiecePalette.begin(), kPiecePalette.end(), piece.color), kPiecePalette.end())
                    << level.name << " " << piece.name;
                for (const auto& c : pieceCells(piece, game.column)) {
                    owner[static_cast<std::size_t>(c.row * game.column + c.column)] = &piece;
                }
            }
        }
        for (int r = 0; r < game.row; ++r) {
            for (int c = 0; c < game.column; ++c) {
                const auto* a = owner[static_cast<std::size_t>(r * game.column + c)];
                // Looking down and right is enough: the borders above and to the left were
                // compared from the neighbouring cell.
                for (auto [nr, nc] : {std::pair{r + 1, c}, {r, c + 1}}) {
                    if (nr >= game.row || nc >= game.column) continue;
                    const auto* b = owner[static_cast<std::size_t>(nr * game.column + nc)];
                    // Pieces are told apart by address, so two cells of one piece are not taken
                    // for a border.
                    if (a != b) {
                        EXPECT_NE(a->color, b->color) << level.name << ": " << a->name << " and " << b->name;
                    }
                }
            }
        }
    }
}

void expectSmallVariedShortlyNamedPieces(const FolderReport& report) {
    for (const auto& level : report.levels) {
        std::map<Shape, int> shapes;
        int pieces = 0;
        for (const auto* list : {&level.game.pieces, &level.game.fixedPieces}) {
            for (const auto& piece : *list) {
                // The list of indexes leaves out the start cell, hence the one more.
                const auto size = piece.indexes.size() + 1;
                EXPECT_GE(size, 2u) << level.name << " " << piece.name;
                EXPECT_LE(size, 7u) << level.name << " " << piece.name;
                EXPECT_LE(piece.name.size(), 2u) << level.name;
                ++shapes[normalized(pieceCells(piece, level.game.column))];
                ++pieces;
            }
        }
        // A shape may make up a sixth of the pieces, rounded down, but two of a kind are always
        // allowed: 30 pieces allow 5 alike, 11 pieces allow 2.
        for (const auto& [shape, count] : shapes) EXPECT_LE(count, std::max(2, pieces / 6)) << level.name;
    }
}

// One pass over the shipped set (proving 1650 levels is the slow part), then
// each design rule in turn.
TEST(ShippedSet, MeetsTheLevelDesignRules) {
    const FolderReport report = checkLevelFolder(testing::shippedLevels(), 4);
    {
        // The trace adds the rule's name to failures reported inside the helper, and the block
        // ends it before the next rule.
        SCOPED_TRACE("every level sound, exactly one tiling");
        expectSoundAndUnique(report);
    }
    {
        SCOPED_TRACE("colours from the palette, touching pieces apart");
        expectTouchingPiecesDifferInColour(report);
    }
    {
        SCOPED_TRACE("pieces of 2 to 7 units, varied shapes, short names");
        expectSmallVariedShortlyNamedPieces(report);
    }
}

}  // namespace
}  // namespace levels

namespace levels {
namespace {

TEST(CoverEngines, AgreeOnASampleOfShippedLevels) {
    for (int size = kMinBoardSize; size <= kMaxBoardSize; ++size) {
        // One level from each third of a size.
        for (int level : {1, 77, 150}) {
            PlixData::Game game;
            ASSERT_EQ(parseLevelText(shippedText(size, level), game), std::nullopt);
            SearchLimits limits;
            limits.solutions = 2;
            limits.keep = 2;
            const auto links = levelTilings(game, limits, CoverEngine::Links);
            const auto bits = levelTilings(game, limits, CoverEngine::Bits);
            // Equal node counts ask for more than the same answer: both engines must branch alike,
            // so a change to the choice of column or row order in one has to be made in the other.
            EXPECT_EQ(links.nodes, bits.nodes) << levelFileName(size, level);
            EXPECT_EQ(links.kept, bits.kept) << levelFileName(size, level);
            EXPECT_EQ(bits.tilings, 1u) << levelFileName(size, level);
        }
    }
}

}  // namespace
}  // namespace levels
