// The shipped levels as a campaign, measured by the solver that plays as a
// person does: difficulty rises within each size and carries over from one
// size to the next, deduction carries many levels partway, boards are not
// mostly pre-filled, and touching pieces stay apart for colour-blind players.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "levels/CampaignFigures.h"
#include "levels/ColourVision.h"
#include "levels/Difficulty.h"
#include "levels/Generator.h"
#include "levels/model/LevelCheck.h"
#include "levels/LevelFiles.h"
#include "levels/model/Palette.h"
#include "levels/Shapes.h"
#include "levels/Tiling.h"
#include "levels/model/TrayLimits.h"
#include "tests/levels/TestPaths.h"

namespace levels {
namespace {

using PlixData::Game;

Game parse(const std::string& text) {
    Game game;
    EXPECT_EQ(parseLevelText(text, game), std::nullopt);
    return game;
}

// --- the measure on small boards worked out by hand ----------------------

// A board drawn row by row: '#' a fixed cell, a letter the solved place of a
// movable piece of that name.
Game board(std::initializer_list<std::string_view> rows) {
    Game game;
    game.row = game.column = static_cast<int>(rows.size());
    std::map<char, Shape> pieces;
    Shape fixed;
    int r = 0;
    for (auto row : rows) {
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            if (row[static_cast<std::size_t>(c)] == '#') {
                fixed.push_back({r, c});
            } else {
                pieces[row[static_cast<std::size_t>(c)]].push_back({r, c});
            }
        }
        ++r;
    }
    auto add = [&](const Shape& cells, const std::string& name, bool isFixed) {
        PlixData::Piece piece;
        Shape sorted = cells;
        std::sort(sorted.begin(), sorted.end());
        piece.startIndex = sorted.front().row * game.column + sorted.front().column;
        for (std::size_t k = 1; k < sorted.size(); ++k) {
            piece.indexes.push_back(sorted[k].row * game.column + sorted[k].column);
            piece.indexesOffset.push_back({sorted.front().row - sorted[k].row, sorted.front().column - sorted[k].column});
        }
        piece.name = name;
        piece.fixedPiece = isFixed;
        (isFixed ? game.fixedPieces : game.pieces).push_back(piece);
    };
    for (const auto& [name, cells] : pieces) add(cells, std::string(1, name), false);
    for (std::size_t i = 0; i < fixed.size(); ++i) add({fixed[i]}, "#" + std::to_string(i), true);
    return game;
}

TEST(PlayerSolver, CountsForcedPiecesAndGuessesAsWorkedOutByHand) {
    struct Case {
        const char* what;
        Game game;
        uint64_t guesses;
        int forcedBeforeGuess;
    };
    const Case cases[] = {
        // Only the lying domino A covers the corner; then the two standing
        // dominoes have two places left, one each.
        {"a chain of forced pieces", board({"AAB", "#CB", "#C#"}), 0, 3},
        // Identical pieces are one shape with two copies.
        {"identical pieces", board({"AA#", "BB#", "###"}), 0, 2},
        // Every cell has two placements or more: a guess on the corner, whose
        // first placement (A across the top) leads to a solution.
        {"one guess", board({"AA#", "BC#", "BC#"}), 1, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(levelProblem(c.game, 0), std::nullopt) << c.what;
        const SolveProfile p = solveLikeAPlayer(c.game);
        EXPECT_TRUE(p.solved) << c.what;
        EXPECT_EQ(p.guesses, c.guesses) << c.what;
        EXPECT_EQ(p.forcedBeforeGuess, c.forcedBeforeGuess) << c.what;
        EXPECT_EQ(p.pieces, static_cast<int>(c.game.pieces.size())) << c.what;
    }
}

TEST(PlayerSolver, GuessesAreCappedAndTheProfileSaysSo) {
    PlixData::Game game;
    const std::string text = [] {
        std::string t;
        EXPECT_FALSE(readLevelFile(testing::shippedLevels() / "15x15_150.json", t));
        return t;
    }();
    game = parse(text);
    const SolveProfile full = solveLikeAPlayer(game);
    ASSERT_TRUE(full.solved);
    ASSERT_GE(full.guesses, 2u);
    const SolveProfile capped = solveLikeAPlayer(game, full.guesses - 1);
    EXPECT_TRUE(capped.capped);
    EXPECT_FALSE(capped.solved);
    EXPECT_EQ(capped.guesses, full.guesses - 1);
    EXPECT_EQ(capped.forcedBeforeGuess, full.forcedBeforeGuess);
    // The same level twice gives the same figures.
    const SolveProfile again = solveLikeAPlayer(game);
    EXPECT_EQ(again.guesses, full.guesses);
}

TEST(Spearman, RanksWithTiesShared) {
    EXPECT_DOUBLE_EQ(spearman({1, 2, 3, 4}, {10, 20, 30, 40}), 1.0);
    EXPECT_DOUBLE_EQ(spearman({1, 2, 3, 4}, {4, 3, 2, 1}), -1.0);
    EXPECT_DOUBLE_EQ(spearman({5, 5, 5}, {1, 2, 3}), 0.0);
    // Ties share the mean rank: ranks (1.5, 1.5, 3, 4) against (1, 2, 3, 4).
    EXPECT_NEAR(spearman({0, 0, 1, 2}, {1, 2, 3, 4}), 0.9486833, 1e-6);
}

// --- colour distances ------------------------------------------------------

TEST(ColourVision, Ciede2000MatchesPublishedPairs) {
    // From Sharma, Wu and Dalal's CIEDE2000 test data.
    struct Case {
        Lab x, y;
        double distance;
    };
    const Case cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    };
    for (const auto& c : cases) EXPECT_NEAR(ciede2000(c.x, c.y), c.distance, 5e-4);
}

TEST(ColourVision, SimulationsFindThePairsThatColourBlindPlayersConfuse) {
    auto colour = [](int r, int g, int b) { return PlixData::PlixColor{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)}; };
    const auto orange = colour(230, 159, 0), yellow = colour(240, 228, 66), blue = colour(0, 114, 178),
               purple = colour(204, 121, 167), sky = colour(86, 180, 233), vermilion = colour(213, 94, 0);
    auto seen = [](const PlixData::PlixColor& a, const PlixData::PlixColor& b, Vision v) {
        return ciede2000(seenAs(a, v), seenAs(b, v));
    };
    // Far apart for normal vision, close for one deficiency.
    EXPECT_GT(seen(orange, yellow, Vision::Normal), 20);
    EXPECT_NEAR(seen(orange, yellow, Vision::Deutan), 11.6, 0.1);
    EXPECT_NEAR(seen(blue, purple, Vision::Protan), 12.2, 0.1);
    EXPECT_NEAR(seen(orange, purple, Vision::Tritan), 10.9, 0.1);
    // Red and green look alike to a protan or deutan, not to a tritan.
    const auto red = colour(200, 60, 40), green = colour(90, 120, 40);
    EXPECT_LT(seen(red, green, Vision::Deutan), seen(red, green, Vision::Tritan));
    // The four colours that stay apart under every vision.
    const PlixData::PlixColor four[] = {sky, yellow, blue, vermilion};
    for (const auto& a : four) {
        for (const auto& b : four) {
            if (&a != &b) {
                EXPECT_GE(leastDifference(a, b), kMinTouchingDifference);
            }
        }
    }
}

// --- the shipped campaign --------------------------------------------------

struct ShippedLevel {
    int size = 0;
    int level = 0;
    Game game;
    SolveProfile profile;
};

const std::vector<ShippedLevel>& shipped() {
    static const std::vector<ShippedLevel> levels = [] {
        std::vector<ShippedLevel> all;
        for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
            for (int k = 1; k <= kLevelsPerSize; ++k) {
                std::string text;
                EXPECT_FALSE(readLevelFile(testing::shippedLevels() / levelFileName(n, k), text));
                all.push_back({n, k, parse(text), {}});
            }
        }
        std::vector<const Game*> games;
        for (const auto& l : all) games.push_back(&l.game);
        const auto profiles = solveAllLikeAPlayer(games, 4);
        for (std::size_t i = 0; i < all.size(); ++i) all[i].profile = profiles[i];
        return all;
    }();
    return levels;
}

std::map<int, SizeFigures> figuresBySize() {
    std::map<int, std::vector<MeasuredLevel>> bySize;
    for (const auto& l : shipped()) bySize[l.size].push_back({l.level, l.profile, preFilledPerMille(l.game)});
    std::map<int, SizeFigures> figures;
    for (const auto& [n, levels] : bySize) figures[n] = sizeFigures(n, levels);
    return figures;
}

TEST(ShippedCampaign, DifficultyRisesWithinASizeAndCarriesOverToTheNext) {
    const auto figures = figuresBySize();
    ASSERT_EQ(figures.size(), 11u);
    const SizeFigures* previous = nullptr;
    for (const auto& [n, f] : figures) {
        EXPECT_EQ(f.levels, kLevelsPerSize) << n;
        EXPECT_GE(f.spearman, 0.95) << n << "x" << n;
        EXPECT_EQ(f.capped, 0) << n << "x" << n;
        if (previous) {
            EXPECT_GE(f.medianFirst15, previous->medianMiddle)
                << n << "x" << n << " starts easier than the middle of " << previous->size << "x" << previous->size;
        }
        previous = &f;
    }
}

TEST(ShippedCampaign, OnlyTheFirstLevelsOfTheSmallestSizesNeedNoGuess) {
    for (const auto& l : shipped()) {
        EXPECT_TRUE(l.profile.solved) << levelFileName(l.size, l.level);
        if (l.profile.forcedOnly()) {
            EXPECT_TRUE(l.size <= 7 && l.level <= 30) << levelFileName(l.size, l.level) << " needs no guess";
        }
    }
}

TEST(ShippedCampaign, DeductionCarriesManyLevelsPartwaySpreadThroughEachSize) {
    for (const auto& [n, f] : figuresBySize()) {
        if (n < 8) continue;
        EXPECT_GE(f.bandPercentAll, 40.0) << n << "x" << n;
        for (int t = 0; t < 3; ++t) EXPECT_GE(f.bandPercent[static_cast<std::size_t>(t)], 25.0) << n << "x" << n << " third " << t + 1;
    }
    // From level 31 on, never ten levels in a row that climb (each harder than
    // the one before) without a level that deduction carries partway.
    std::map<int, std::vector<const ShippedLevel*>> bySize;
    for (const auto& l : shipped()) bySize[l.size].push_back(&l);
    for (const auto& [n, levels] : bySize) {
        if (n < 8) continue;
        int run = 0;
        for (std::size_t k = 30; k < levels.size(); ++k) {
            const bool rest = levels[k]->profile.inDeductionBand() || levels[k]->profile.guesses <= levels[k - 1]->profile.guesses;
            run = rest ? 0 : run + 1;
            EXPECT_LT(run, 10) << levelFileName(n, levels[k]->level) << " ends a long climb without a breather";
        }
    }
}

TEST(ShippedCampaign, BoardsAreNotMostlyPreFilled) {
    for (const auto& [n, f] : figuresBySize()) EXPECT_LE(f.preFilledPercent[0], 45.0) << n << "x" << n;
    for (const auto& l : shipped()) {
        if (l.level > 10) {
            EXPECT_LE(preFilledPerMille(l.game), 600) << levelFileName(l.size, l.level);
        }
    }
}

TEST(ShippedCampaign, TouchingMovablePiecesStayApartForEveryVision) {
    for (const auto& l : shipped()) {
        const Game& game = l.game;
        std::vector<const PlixData::Piece*> owner(static_cast<std::size_t>(game.row * game.column), nullptr);
        for (const auto& piece : game.pieces) {
            for (const auto& c : pieceCells(piece, game.column)) owner[static_cast<std::size_t>(c.row * game.column + c.column)] = &piece;
        }
        std::set<std::pair<const PlixData::Piece*, const PlixData::Piece*>> seen;
        for (int r = 0; r < game.row; ++r) {
            for (int c = 0; c < game.column; ++c) {
                const auto* a = owner[static_cast<std::size_t>(r * game.column + c)];
                for (auto [nr, nc] : {std::pair{r + 1, c}, {r, c + 1}}) {
                    if (!a || nr >= game.row || nc >= game.column) continue;
                    const auto* b = owner[static_cast<std::size_t>(nr * game.column + nc)];
                    if (!b || a == b || !seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
                    EXPECT_GE(leastDifference(a->color, b->color), kMinTouchingDifference)
                        << levelFileName(l.size, l.level) << ": " << a->name << " and " << b->name;
                }
            }
        }
    }
}

TEST(ShippedCampaign, NoTwoLevelsOfASizeAreAlikeUnderTheBoardSymmetries) {
    // A level's puzzle: its fixed cells and its movable pieces' solved places,
    // as the least of its eight images (the generator's own rule).
    std::map<std::pair<int, Puzzle>, int> first;
    for (const auto& l : shipped()) {
        auto [it, added] = first.emplace(std::pair{l.size, puzzleOf(l.game)}, l.level);
        EXPECT_TRUE(added) << levelFileName(l.size, l.level) << " poses the puzzle of level " << it->second;
    }
}

}  // namespace
}  // namespace levels
