// The shipped levels as a campaign, measured by both player models: every
// size climbs and joins the next, a person can finish every level, the opener
// is short, and touching pieces stay apart for colour-blind players. The
// models' figures of every level come from the file beside the levels, which
// must be of the levels as they are and, on a sample measured again, the
// models' own output.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/BoundedFile.h"
#include "levels/CampaignTargets.h"
#include "levels/ColourVision.h"
#include "levels/FiguresFile.h"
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
    std::string text;
    Game game;
};

const std::vector<ShippedLevel>& shipped() {
    static const std::vector<ShippedLevel> levels = [] {
        std::vector<ShippedLevel> all;
        for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
            for (int k = 1; k <= kLevelsPerSize; ++k) {
                std::string text;
                EXPECT_FALSE(readLevelFile(testing::shippedLevels() / levelFileName(n, k), text));
                Game game = parse(text);
                all.push_back({n, k, std::move(text), std::move(game)});
            }
        }
        return all;
    }();
    return levels;
}

// Both player models' figures of every shipped level, as plix-levels figures
// wrote them beside the levels (measuring all 1650 again is a job for
// `plix-levels figures --check`, not for every test run).
const std::vector<LevelFigures>& shippedFigures() {
    static const std::vector<LevelFigures> figures = [] {
        const base::BoundedRead read = base::readBoundedFile(testing::campaignFigures(), kMaxFiguresFileBytes);
        EXPECT_TRUE(read.text) << testing::campaignFigures() << ": " << read.problem;
        std::string problem;
        auto parsed = parseFiguresFile(read.text.value_or(""), &problem);
        EXPECT_TRUE(parsed) << testing::campaignFigures() << ": " << problem;
        return parsed.value_or(std::vector<LevelFigures>{});
    }();
    return figures;
}

const LevelFigures* figuresOf(const ShippedLevel& l) {
    static const std::map<std::string, const LevelFigures*> byName = [] {
        std::map<std::string, const LevelFigures*> m;
        for (const auto& f : shippedFigures()) m.emplace(f.name, &f);
        return m;
    }();
    const auto it = byName.find(levelFileName(l.size, l.level));
    return it == byName.end() ? nullptr : it->second;
}

TEST(ShippedCampaign, TheFiguresFileHoldsEveryLevelAsItIsNow) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& l : shipped()) files.emplace_back(levelFileName(l.size, l.level), l.text);
    std::string stale;
    for (const auto& p : staleFigures(files, shippedFigures())) stale += p + "\n";
    EXPECT_EQ(stale, "") << "the levels changed since their figures were measured: run plix-levels figures";
}

// Levels measured again in every test run, to prove that the file holds what
// the models make of them today: from every size, one from each third, the
// first and the capstone, each third's level spread over the sizes.
std::vector<const ShippedLevel*> remeasuredSample() {
    std::vector<const ShippedLevel*> sample;
    for (const auto& l : shipped()) {
        const int inThird = (l.level - 1) % kLevelsPerThird, third = (l.level - 1) / kLevelsPerThird;
        if (l.level == 1 || l.level == kLevelsPerSize || inThird == (7 * l.size + 17 * third) % kLevelsPerThird) {
            sample.push_back(&l);
        }
    }
    return sample;
}

TEST(ShippedCampaign, ASampleOfEverySizeMeasuresAsTheFiguresFileSays) {
    const auto sample = remeasuredSample();
    ASSERT_EQ(sample.size(), 5u * (kMaxBoardSize - kMinBoardSize + 1));
    for (const ShippedLevel* l : sample) {
        const std::string name = levelFileName(l->size, l->level);
        const LevelFigures* kept = figuresOf(*l);
        ASSERT_NE(kept, nullptr) << name;
        const LevelMeasure now = measureLevel(l->game);
        EXPECT_EQ(figuresLine({name, kept->key, now}), figuresLine(*kept)) << "measured again, then as the file has it";
    }
}

// The figures of each size, from the file.
std::vector<SizeFigures> campaignFigures() {
    std::map<int, std::vector<MeasuredLevel>> bySize;
    for (const auto& l : shipped()) {
        const LevelFigures* kept = figuresOf(l);
        if (kept) bySize[l.size].push_back({l.level, kept->measure});
    }
    std::vector<SizeFigures> figures;
    for (const auto& [n, levels] : bySize) figures.push_back(sizeFigures(n, levels));
    return figures;
}

TEST(ShippedCampaign, MeetsEveryTargetInBothPlayerModels) {
    const auto figures = campaignFigures();
    ASSERT_EQ(figures.size(), 11u);
    for (const auto& f : figures) {
        SCOPED_TRACE(std::to_string(f.size) + "x" + std::to_string(f.size));
        EXPECT_EQ(f.levels, kLevelsPerSize);
        for (Model m : kModels) {
            SCOPED_TRACE(modelName(m));
            const ModelFigures& x = f.of(m);
            // A steady climb through every third, and difficulty that follows the level number.
            EXPECT_GE(x.thirdMedian[1], kThirdClimb * x.thirdMedian[0]);
            EXPECT_GE(x.thirdMedian[2], kThirdClimb * x.thirdMedian[1]);
            EXPECT_GE(x.spearman, kLeastSpearman);
            // Level 150 among the hardest, breathers on time, no spikes.
            EXPECT_LE(x.aboveCapstone, kMostAboveCapstone);
            EXPECT_TRUE(x.breathersMissed.empty());
            EXPECT_TRUE(x.spikes.empty());
        }
        // A person can finish every level.
        EXPECT_EQ(f.unsolved, 0);
        EXPECT_EQ(f.capped, 0);
        EXPECT_LE(f.mostWrongGuesses, kMostWrongGuesses);
        EXPECT_LT(f.mostMinutes, kMostMinutes);
        EXPECT_GE(f.leastFinishedShare, kLeastFinishedShare);
    }
    EXPECT_LT(figures.back().of(Model::Strong).endMedian, kMostLastThirdMinutes);
    // Every target, the joins between sizes and the opener included, as the
    // campaign's own check words it.
    std::string missed;
    for (const auto& p : campaignProblems(figures)) missed += p + "\n";
    EXPECT_EQ(missed, "");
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
