/*
 * Opens a level through the table harness, drops one piece on a cell and checks the coverage rule.
 */
#include <gtest/gtest.h>

#include "tests/table/TableHarness.h"

namespace table_test {
namespace {

TEST(TableSmoke, OpensAndPlacesAPiece) {
    Table t;
    ASSERT_TRUE(t.open("5x5_1.json"));
    EXPECT_EQ(t.board().boardUnits.size(), 25u);
    t.dropOnCell("A", 0);
    EXPECT_EQ(t.piece("A").currentStartIndex, 0);
    EXPECT_FALSE(t.invariant());
}

}  // namespace
}  // namespace table_test
