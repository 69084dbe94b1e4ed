#include <gtest/gtest.h>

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

std::string shippedText(int size, int level) {
    std::string text;
    const auto problem = readLevelFile(testing::shippedLevels() / levelFileName(size, level), text);
    EXPECT_FALSE(problem) << levelFileName(size, level) << ": " << problem.value_or("");
    return text;
}

// Candidates (size, number) one of whose versions became a shipped level.
constexpr std::pair<int, int> kShippedCandidates[] = {{9, 30}, {12, 18}, {15, 12}};

TEST(Regeneration, SmallSizesRegenerateByteForByte) {
    const auto sizes = generateSizes(6, kShippedSeed, 4);
    ASSERT_EQ(sizes.size(), 2u);
    for (int size : {5, 6}) {
        const auto& levels = sizes[static_cast<std::size_t>(size - 5)];
        ASSERT_EQ(levels.size(), 150u);
        for (const auto& level : levels) {
            EXPECT_EQ(levelJsonText(level.game), shippedText(size, level.game.level))
                << levelFileName(size, level.game.level) << " no longer matches the generator";
        }
    }
}

TEST(Regeneration, SampledCandidatesOfLargerSizesMatchAShippedFile) {
    // A level's number comes from choosing and ordering the versions of its
    // size's candidates; one version of a single candidate must equal, byte
    // for byte, the shipped file it became.
    for (auto [size, candidate] : kShippedCandidates) {
        bool found = false;
        for (GeneratedLevel level : generateCandidate(size, candidate, (candidate % 150) / 149.0, kShippedSeed)) {
            for (int k = 1; k <= kLevelsPerSize && !found; ++k) {
                level.game.level = k;
                found = levelJsonText(level.game) == shippedText(size, k);
            }
        }
        EXPECT_TRUE(found) << "candidate " << candidate << " of size " << size << " matches no shipped file";
    }
}

TEST(Regeneration, ThreadCountDoesNotChangeTheVersions) {
    // Choosing runs on one thread; the versions a size chooses from are grown
    // on many. (SmallSizesRegenerateByteForByte covers the choice.)
    const auto one = generatePool(6, kShippedSeed, 1);
    const auto many = generatePool(6, kShippedSeed, 5);
    ASSERT_EQ(one.size(), many.size());
    for (std::size_t k = 0; k < one.size(); ++k) {
        EXPECT_EQ(one[k].game, many[k].game) << k;
        EXPECT_EQ(one[k].candidate, many[k].candidate) << k;
        EXPECT_EQ(one[k].measure.strong.seconds, many[k].measure.strong.seconds) << k;
        EXPECT_EQ(one[k].measure.casual.medianDrops, many[k].measure.casual.medianDrops) << k;
    }
}

TEST(Generator, AnotherSeedGivesOtherSoundVersionsAPersonCanFinish) {
    for (int size : {5, 11}) {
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
            limits.solutions = 2;
            EXPECT_EQ(levelTilings(level.game, limits).tilings, 1u);
            // What the generator measured is what the level's own pieces give.
            const LevelMeasure m = measureLevel(level.game);
            EXPECT_EQ(m.strong.seconds, level.measure.strong.seconds);
            EXPECT_EQ(m.casual.medianDrops, level.measure.casual.medianDrops);
            EXPECT_LE(m.strong.wrongGuesses, kMostWrongGuesses);
            EXPECT_LT(m.strong.minutes(), kMostMinutes);
            EXPECT_GE(m.casual.finishedShare(), kLeastFinishedShare);
            EXPECT_LE(m.preFilledPerMille, kMostPreFilledPerMille);
            // Each version fixes one more piece of the same cut than the one before.
            if (v > 0) {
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
    const int movable = 1 + number % 20, fixed = number / 20;
    for (int k = 0; k < movable + fixed; ++k) {
        const Shape cells = {{k / 7, 2 * (k % 7)}, {k / 7, 2 * (k % 7) + 1}};
        auto& list = k < movable ? c.game.pieces : c.game.fixedPieces;
        list.push_back(makePiece(cells, n, std::to_string(k), kPiecePalette[0], k >= movable));
    }
    auto& s = c.measure.strong;
    s.solved = true;
    s.pieces = movable;
    s.forcedSteps = movable;
    s.regionSteps = 1;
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
            const double u = 0.9 * j / 499.0 - 0.2 * v;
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
        EXPECT_EQ(l.game.level, static_cast<int>(candidates.size()));
    }
    std::string missed;
    for (const auto& p : sizeProblems(generatedFigures(levels), &before)) missed += p + "\n";
    EXPECT_EQ(missed, "");
}

TEST(Choosing, TooFewVersionsAreAnError) {
    std::vector<GeneratedLevel> pool;
    for (int j = 0; j < 100; ++j) pool.push_back(poolVersion(j, j, 2 + j / 50.0, 30 + j));
    const SizeFigures before = sizeBefore();
    EXPECT_THROW(chooseLevels(14, &before, pool), std::runtime_error);
}

void expectSoundAndUnique(const FolderReport& report) {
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
                for (auto [nr, nc] : {std::pair{r + 1, c}, {r, c + 1}}) {
                    if (nr >= game.row || nc >= game.column) continue;
                    const auto* b = owner[static_cast<std::size_t>(nr * game.column + nc)];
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
                const auto size = piece.indexes.size() + 1;
                EXPECT_GE(size, 2u) << level.name << " " << piece.name;
                EXPECT_LE(size, 7u) << level.name << " " << piece.name;
                EXPECT_LE(piece.name.size(), 2u) << level.name;
                ++shapes[normalized(pieceCells(piece, level.game.column))];
                ++pieces;
            }
        }
        for (const auto& [shape, count] : shapes) EXPECT_LE(count, std::max(2, pieces / 6)) << level.name;
    }
}

// One pass over the shipped set (proving 1650 levels is the slow part), then
// each design rule in turn.
TEST(ShippedSet, MeetsTheLevelDesignRules) {
    const FolderReport report = checkLevelFolder(testing::shippedLevels(), 4);
    {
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
        for (int level : {1, 77, 150}) {
            PlixData::Game game;
            ASSERT_EQ(parseLevelText(shippedText(size, level), game), std::nullopt);
            SearchLimits limits;
            limits.solutions = 2;
            limits.keep = 2;
            const auto links = levelTilings(game, limits, CoverEngine::Links);
            const auto bits = levelTilings(game, limits, CoverEngine::Bits);
            EXPECT_EQ(links.nodes, bits.nodes) << levelFileName(size, level);
            EXPECT_EQ(links.kept, bits.kept) << levelFileName(size, level);
            EXPECT_EQ(bits.tilings, 1u) << levelFileName(size, level);
        }
    }
}

}  // namespace
}  // namespace levels
