#pragma once
// The table's bookkeeping rule: a cell is covered exactly when a fixed piece
// or a piece lying on the board covers it, and no cell is covered twice.

#include <optional>
#include <string>

namespace game::table {

class PieceCreator;

// What breaks the rule, or none.
std::optional<std::string> coverageProblem(const PieceCreator& creator);

}  // namespace game::table
