#pragma once
// The table's bookkeeping rule: a cell is covered exactly when a fixed piece
// or a piece lying on the board covers it, and no cell is covered twice.

#include <optional>
#include <string>

namespace game::table {
class PieceCreator;
}

namespace table_test {

// What breaks the rule, or none.
std::optional<std::string> coverageProblem(const game::table::PieceCreator& creator);

}  // namespace table_test
