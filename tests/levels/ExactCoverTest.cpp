#include <gtest/gtest.h>

#include "levels/ExactCover.h"

namespace levels {
namespace {

// The classic example: columns A..G, six rows, one exact cover {rows 0, 3, 4}.
ExactCover classic() {
    ExactCover cover(7, {});
    const std::vector<std::vector<int>> rows = {{2, 4, 5}, {0, 3, 6}, {1, 2, 5}, {0, 3}, {1, 6}, {3, 4, 6}};
    for (const auto& r : rows) cover.addRow(r);
    return cover;
}

TEST(ExactCover, FindsTheOnlyCoverOfTheClassicExample) {
    ExactCover cover = classic();
    const auto found = cover.search({});
    EXPECT_EQ(found.solutions, 1u);
    EXPECT_TRUE(found.complete);
    ASSERT_EQ(found.kept.size(), 1u);
    auto rows = found.kept.front();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{0, 3, 4}));
}

TEST(ExactCover, ForcedRowsShapeTheSearch) {
    struct Case {
        std::vector<int> forced;
        bool accepted;
        uint64_t solutions;
    };
    const Case cases[] = {
        {{0}, true, 1},      // part of the answer
        {{1}, true, 0},      // not part of it: nothing is left
        {{0, 3}, true, 1},
        {{3, 1}, false, 0},  // rows 3 and 1 share column 0
    };
    for (const auto& c : cases) {
        ExactCover cover = classic();
        bool accepted = true;
        for (int r : c.forced) accepted = cover.forceRow(r) && accepted;
        EXPECT_EQ(accepted, c.accepted);
        const auto found = cover.search({});
        EXPECT_EQ(found.solutions, c.solutions);
        if (c.solutions) {
            EXPECT_EQ(found.kept.front().front(), c.forced.front()) << "forced rows come first";
        }
    }
}

TEST(ExactCover, SecondaryCapacityBoundsHowOftenAColumnIsUsed) {
    // Two cells, each covered by its own row; both rows use one shared secondary
    // column. Capacity 2 allows the cover, capacity 1 does not.
    for (int capacity : {1, 2}) {
        ExactCover cover(2, {capacity});
        cover.addRow(std::vector<int>{0, 2});
        cover.addRow(std::vector<int>{1, 2});
        EXPECT_EQ(cover.search({}).solutions, capacity == 2 ? 1u : 0u) << "capacity " << capacity;
    }
}

TEST(ExactCover, IdenticalRowsThroughASecondaryColumnAreNotPermuted) {
    // Four cells in a row covered by dominoes of one kind with count 2: one cover,
    // not two (the two dominoes are interchangeable).
    ExactCover cover(4, {2});
    cover.addRow(std::vector<int>{0, 1, 4});
    cover.addRow(std::vector<int>{1, 2, 4});
    cover.addRow(std::vector<int>{2, 3, 4});
    EXPECT_EQ(cover.search({}).solutions, 1u);
}

TEST(ExactCover, LimitsStopTheSearch) {
    // Every subset of the single-cell rows over 3 columns twice over: 2^3 covers.
    ExactCover cover(3, {});
    for (int c = 0; c < 3; ++c) {
        cover.addRow(std::vector<int>{c});
        cover.addRow(std::vector<int>{c});
    }
    SearchLimits limits;
    limits.solutions = 3;
    limits.keep = 5;
    const auto found = cover.search(limits);
    EXPECT_EQ(found.solutions, 3u);
    EXPECT_FALSE(found.complete);
    EXPECT_FALSE(found.nodeLimitHit);
    EXPECT_EQ(found.kept.size(), 3u);

    ExactCover again(3, {});
    for (int c = 0; c < 3; ++c) {
        again.addRow(std::vector<int>{c});
        again.addRow(std::vector<int>{c});
    }
    EXPECT_EQ(again.search({}).solutions, 8u);
}

}  // namespace
}  // namespace levels
