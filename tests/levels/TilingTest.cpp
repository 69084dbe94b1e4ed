/*
 * Checks the tiling counter against counts that are published or can be worked out by hand, and
 * the shape helpers that feed it. A test describes a board as open and closed cells, adds kinds of
 * piece with their allowed orientations and number of copies, and passes the problem to
 * countTilings. The result holds the number of tilings, some kept examples and whether the search
 * ran to its end; the options choose limits, engine and use of symmetry.
 */
#include <gtest/gtest.h>

#include "levels/Shapes.h"
#include "levels/Tiling.h"

namespace levels {
namespace {

// Cells are numbered row by row as r * columns + c, so the hole {3, 4} on an 8x8 board closes cell
// 28. Holes must lie on the board. The kinds are left empty for the caller to add.
TilingProblem board(int rows, int columns, std::vector<std::pair<int, int>> holes = {}) {
    TilingProblem p;
    p.rows = rows;
    p.columns = columns;
    p.open.assign(static_cast<std::size_t>(rows * columns), true);
    for (auto [r, c] : holes) p.open[static_cast<std::size_t>(r * columns + c)] = false;
    return p;
}

// Adds one copy of each of the twelve, turned and mirrored freely. Together they cover 12 * 5 = 60
// cells, so only a board with 60 open cells can have a tiling.
TilingProblem withPentominoes(TilingProblem p) {
    for (const auto& s : pentominoes()) p.kinds.push_back({orientations(s, true), 1});
    return p;
}

TEST(PentominoTilings, SixByTenHas9356TilingsThatIs2339UpToSymmetry) {
    const auto all = countTilings(withPentominoes(board(6, 10)));
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.tilings, 9356u);
    // The rectangle has four symmetries and no tiling of it is symmetric.
    EXPECT_EQ(all.tilings, 2339u * 4);
    ASSERT_EQ(all.kept.size(), 1u);
    EXPECT_EQ(all.kept.front().size(), 12u);
}

TEST(PentominoTilings, PublishedCountsOfBoardsWithHoles) {
    struct Case {
        int rows, columns;
        std::vector<std::pair<int, int>> holes;
        uint64_t tilings;   // every tiling counted
    };
    const Case cases[] = {
        {3, 20, {}, 8},                                 // 2 up to symmetry
        {8, 8, {{3, 3}, {3, 4}, {4, 3}, {4, 4}}, 520},  // 65 up to its eight symmetries
    };
    for (const auto& c : cases) {
        const auto p = withPentominoes(board(c.rows, c.columns, c.holes));
        TilingOptions plain;
        plain.useSymmetry = false;
        EXPECT_EQ(countTilings(p).tilings, c.tilings) << c.rows << "x" << c.columns;
        // Symmetry may shorten the search but not change the answer: both ways must give the full
        // count, not the count up to symmetry.
        EXPECT_EQ(countTilings(p, plain).tilings, c.tilings) << c.rows << "x" << c.columns;
    }
}

TEST(CoverEngines, LinksAndBitsWalkTheSameTree) {
    struct Case {
        const char* what;
        TilingProblem problem;
    };
    TilingProblem dominoes = board(3, 4);
    dominoes.kinds = {{orientations(shapeFromPicture({"##"}), true), 6}};
    TilingProblem mixed = board(4, 4, {{0, 0}});
    mixed.kinds = {{{shapeFromPicture({"##"})}, 3}, {{shapeFromPicture({"#", "#"})}, 2}, {{shapeFromPicture({".#", "##"})}, 1},
                   {{shapeFromPicture({"###"})}, 1}};
    const Case cases[] = {
        {"pentominoes on 3x20", withPentominoes(board(3, 20))},
        {"pentominoes on 8x8 with a centre hole", withPentominoes(board(8, 8, {{3, 3}, {3, 4}, {4, 3}, {4, 4}}))},
        {"dominoes with copies", dominoes},
        {"translation only with copies", mixed},
    };
    for (const auto& c : cases) {
        // The 3x20 board has 8 tilings, so limits of 1 and 3 cut its search short, and both
        // engines must then stop at the same point.
        for (uint64_t limit : {uint64_t{1}, uint64_t{3}, SearchLimits{}.solutions}) {
            TilingOptions links, bits;
            links.engine = CoverEngine::Links;
            bits.engine = CoverEngine::Bits;
            links.limits.solutions = bits.limits.solutions = limit;
            links.limits.keep = bits.limits.keep = 3;
            const auto a = countTilings(c.problem, links);
            const auto b = countTilings(c.problem, bits);
            EXPECT_EQ(a.tilings, b.tilings) << c.what;
            // Equal totals could come from different searches; equal node counts and the same kept
            // tilings in the same order show that the engines branch alike.
            EXPECT_EQ(a.nodes, b.nodes) << c.what;
            EXPECT_EQ(a.kept, b.kept) << c.what;
            EXPECT_EQ(a.complete, b.complete) << c.what;
        }
    }
}

TEST(PentominoTilings, OrientationsOfTheTwelveNumber63) {
    std::size_t total = 0;
    for (const auto& s : pentominoes()) total += orientations(s, true).size();
    // The same 63 as the fixed polyominoes of size 5 further down, since each of those is one
    // orientation of one of the twelve.
    EXPECT_EQ(total, 63u);
}

TEST(Tilings, SmallCountsByHand) {
    const Shape flat = shapeFromPicture({"##"});
    const Shape upright = shapeFromPicture({"#", "#"});
    const Shape monomino = shapeFromPicture({"#"});
    struct Case {
        const char* what;
        int rows, columns;
        std::vector<PieceKind> kinds;
        uint64_t tilings;
    };
    // Copies of a kind are interchangeable, so swapping two gives no new tiling. On 2x4 the two
    // flat dominoes must stack into a block at the left, in the middle or at the right, which
    // gives 3; turned freely, all flat and all upright add one each, which gives 5.
    const Case cases[] = {
        {"monomino on 1x1", 1, 1, {{{monomino}, 1}}, 1},
        {"two identical flat dominoes on 2x2 are one tiling", 2, 2, {{{flat}, 2}}, 1},
        {"flat and upright domino on 2x2", 2, 2, {{{flat}, 1}, {{upright}, 1}}, 0},
        {"two upright dominoes on 2x2", 2, 2, {{{upright}, 2}}, 1},
        {"2x4 by two flat and two upright dominoes", 2, 4, {{{flat}, 2}, {{upright}, 2}}, 3},
        {"2x4 by four dominoes turned freely", 2, 4, {{orientations(flat, true), 4}}, 5},
        {"3x4 by six dominoes turned freely", 3, 4, {{orientations(flat, true), 6}}, 11},
        {"area mismatch", 2, 2, {{{flat}, 1}}, 0},
        {"four monominoes on 2x2", 2, 2, {{{monomino}, 4}}, 1},
        {"monomino and flat tromino on 1x4", 1, 4, {{{monomino}, 1}, {{shapeFromPicture({"###"})}, 1}}, 2},
    };
    for (const auto& c : cases) {
        TilingProblem p = board(c.rows, c.columns);
        p.kinds = c.kinds;
        const auto found = countTilings(p);
        EXPECT_EQ(found.tilings, c.tilings) << c.what;
        // Finding no tiling still counts as a complete search; only a limit makes it incomplete.
        EXPECT_TRUE(found.complete) << c.what;
        EXPECT_EQ(found.kept.size(), c.tilings ? 1u : 0u) << c.what;
    }
}

TEST(Tilings, SolutionLimitStopsEarlyAndKeepsDistinctTilings) {
    TilingProblem p = board(3, 4);
    p.kinds = {{orientations(shapeFromPicture({"##"}), true), 6}};
    TilingOptions options;
    // The board has 11 tilings, as in the table above, so a limit of 2 must end the search early.
    options.limits.solutions = 2;
    options.limits.keep = 2;
    const auto found = countTilings(p, options);
    EXPECT_EQ(found.tilings, 2u);
    EXPECT_FALSE(found.complete);
    ASSERT_EQ(found.kept.size(), 2u);
    EXPECT_NE(found.kept[0], found.kept[1]);
    for (const auto& tiling : found.kept) {
        std::vector<int> cells;
        for (const auto& placed : tiling) cells.insert(cells.end(), placed.cells.begin(), placed.cells.end());
        std::sort(cells.begin(), cells.end());
        // Twelve sorted cells equal to 0 to 11 rule out both overlaps and gaps.
        EXPECT_EQ(cells, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }
}

TEST(Tilings, NodeLimitIsReportedAsIncomplete) {
    TilingOptions options;
    options.limits.nodes = 100;
    options.useSymmetry = false;
    const auto found = countTilings(withPentominoes(board(6, 10)), options);
    EXPECT_TRUE(found.nodeLimitHit);
    EXPECT_FALSE(found.complete);
    // Leaves room for the node that goes over the limit to be counted itself.
    EXPECT_LE(found.nodes, 101u);
}

TEST(Polyominoes, FixedCountsBySize) {
    const std::size_t published[] = {1, 2, 6, 19, 63, 216, 760};
    for (int size = 1; size <= 7; ++size) {
        const auto shapes = fixedPolyominoes(size);
        EXPECT_EQ(shapes.size(), published[size - 1]) << "size " << size;
        for (const auto& s : shapes) {
            ASSERT_EQ(static_cast<int>(s.size()), size);
            EXPECT_TRUE(isConnected(s));
            // Shapes come back already in normal form, so they can be compared directly without
            // being moved first.
            EXPECT_EQ(s, normalized(s));
        }
    }
}

TEST(Polyominoes, OrientationsAreDistinct) {
    struct Case {
        std::initializer_list<std::string_view> picture;
        std::size_t orientations;
    };
    // A shape's own symmetry lowers the number from the eight turns and mirrorings: the L has none
    // and keeps 8, the T has one mirror line and gives 4, the square and the plus give 1.
    const Case cases[] = {{{"#"}, 1}, {{"##"}, 2}, {{"##", "##"}, 1}, {{"###", ".#."}, 4},
                          {{"##.", ".##"}, 4}, {{"###", "#.."}, 8}, {{".#.", "###", ".#."}, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(orientations(shapeFromPicture(c.picture), true).size(), c.orientations);
        EXPECT_EQ(orientations(shapeFromPicture(c.picture), false).size(), 1u);
    }
}

}  // namespace
}  // namespace levels
