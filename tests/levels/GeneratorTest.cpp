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

namespace PlixLevelKit {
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
}  // namespace PlixLevelKit

namespace PlixLevelKit {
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
}  // namespace PlixLevelKit
