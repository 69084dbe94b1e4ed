#include <gtest/gtest.h>

#include <map>
#include <set>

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

// Candidates (size, number) that became shipped levels, one seeking deduction.
constexpr std::pair<int, int> kShippedCandidates[] = {{9, 9}, {12, 81}, {15, 14}};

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
    // A level's number comes from choosing and ordering the candidates of its
    // size; a single candidate must equal, byte for byte, the shipped file it became.
    for (auto [size, candidate] : kShippedCandidates) {
        GeneratedLevel level = generateCandidate(size, candidate, (candidate % 150) / 149.0, kShippedSeed);
        bool found = false;
        for (int k = 1; k <= kLevelsPerSize && !found; ++k) {
            level.game.level = k;
            found = levelJsonText(level.game) == shippedText(size, k);
        }
        EXPECT_TRUE(found) << "candidate " << candidate << " of size " << size << " matches no shipped file";
    }
}

TEST(Regeneration, ThreadCountDoesNotChangeTheLevels) {
    const auto one = generateSize(7, kShippedSeed, 1);
    const auto many = generateSize(7, kShippedSeed, 6);
    ASSERT_EQ(one.size(), many.size());
    for (std::size_t k = 0; k < one.size(); ++k) EXPECT_EQ(one[k].game, many[k].game) << k;
}

TEST(Generator, AnotherSeedGivesOtherSoundLevels) {
    for (int size : {5, 11}) {
        const GeneratedLevel level = generateCandidate(size, 10, 0.5, 12345);
        const GeneratedLevel shipped = generateCandidate(size, 10, 0.5, kShippedSeed);
        EXPECT_NE(level.game, shipped.game);
        EXPECT_EQ(levelProblem(level.game, size), std::nullopt);
        EXPECT_EQ(trayProblem(level.game), std::nullopt);
        SearchLimits limits;
        limits.solutions = 2;
        EXPECT_EQ(levelTilings(level.game, limits).tilings, 1u);
    }
}

// A measured candidate of a 14x14 pool, told apart from the others by how
// many movable and fixed dominoes it lays out.
GeneratedLevel poolCandidate(int number, uint64_t guesses, int preFilledPerMille, bool inBand) {
    constexpr int n = 14;
    GeneratedLevel c;
    c.candidate = number;
    c.game.row = c.game.column = n;
    const int movable = 1 + number % 20, fixed = number / 20;
    for (int k = 0; k < movable + fixed; ++k) {
        const Shape cells = {{k / 7, 2 * (k % 7)}, {k / 7, 2 * (k % 7) + 1}};
        auto& list = k < movable ? c.game.pieces : c.game.fixedPieces;
        list.push_back(makePiece(cells, n, std::to_string(k), kPiecePalette[0], k >= movable));
    }
    c.profile.solved = true;
    c.profile.guesses = guesses;
    c.profile.pieces = 10;
    c.profile.forcedBeforeGuess = inBand ? 5 : 0;
    c.preFilledPerMille = preFilledPerMille;
    return c;
}

TEST(Choosing, FullEasyLevelsGiveWayToLighterOnesUntilLevels1To50AverageAtMost45Percent) {
    // 60 easy candidates 56 % pre-filled, then 240 harder ones: 40 % pre-filled,
    // or as full as the easy ones when the pool has nothing lighter to offer.
    struct Case {
        const char* name;
        int harderPreFilled;
        bool lightEnough;  // levels 1-50 can reach 45 %
    };
    const Case cases[] = {{"lighter candidates further up", 400, true}, {"nothing lighter", 560, false}};
    const GuessCurve curve = guessCurve(14, 38);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<GeneratedLevel> pool;
        for (int j = 0; j < 60; ++j) pool.push_back(poolCandidate(j, 38 + static_cast<uint64_t>(j), 560, j % 2 == 0));
        for (int j = 60; j < 300; ++j) {
            pool.push_back(poolCandidate(j, 100 + 3 * static_cast<uint64_t>(j - 60), test.harderPreFilled, j % 3 == 0));
        }
        const auto levels = chooseLevels(14, curve, pool);
        ASSERT_EQ(levels.size(), 150u);
        std::set<int> candidates;
        int firstThird = 0;
        for (const auto& l : levels) {
            EXPECT_TRUE(candidates.insert(l.candidate).second) << "candidate " << l.candidate << " chosen twice";
            EXPECT_EQ(l.game.level, static_cast<int>(candidates.size()));
            if (l.game.level <= 50) firstThird += l.preFilledPerMille;
        }
        if (test.lightEnough) {
            EXPECT_LE(firstThird, 450 * 50);
            // Each swap lowers the sum by at most 56 % - 40 %: no easy level
            // is given up once the target is met.
            EXPECT_GT(firstThird, 450 * 50 - (560 - 400));
        } else {
            EXPECT_EQ(firstThird, 560 * 50);
        }
        // Still ordered by guesses once the swaps are done: each level needs at
        // least as many as the level eight before it (breathers step back
        // within their block of eight only).
        for (std::size_t k = 8; k < levels.size(); ++k) {
            EXPECT_GE(levels[k].profile.guesses, levels[k - 8].profile.guesses) << "level " << k + 1;
        }
    }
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
