/*
 * Works out from the pieces alone who should cover each cell, then compares that with the flags on
 * the board. Fixed pieces claim their cells first and movable ones follow, so a clash names the
 * earlier claimant as owner. The first disagreement found ends the check and is returned as text.
 */
#include "tests/table/TableInvariant.h"

#include <vector>

#include "game/table/Board.h"
#include "game/table/PieceCreator.h"

namespace table_test {

using game::table::Board;
using game::table::BoardUnit;
using game::table::PieceCreator;
using game::table::PieceGameObject;

std::optional<std::string> coverageProblem(const PieceCreator& creator) {
    const Board* board = creator.table();
    const PlixData::Game* game = creator.level();
    // Without a board or a level there is nothing to compare, which counts as no problem.
    if (!board || !game) return std::nullopt;
    const auto cells = static_cast<int32_t>(board->boardUnits.size());
    std::vector<std::string> coveredBy(static_cast<size_t>(cells));

    // Claims one cell for a piece. An empty name marks a free cell, so the names passed in must
    // not be empty.
    auto cover = [&](int32_t index, const std::string& who) -> std::optional<std::string> {
        if (index < 0 || index >= cells) return who + " covers cell " + std::to_string(index) + ", off the board";
        auto& owner = coveredBy[static_cast<size_t>(index)];
        if (!owner.empty()) return "cell " + std::to_string(index) + " is covered by both " + owner + " and " + who;
        owner = who;
        return std::nullopt;
    };

    for (const auto& f : game->fixedPieces) {
        if (auto p = cover(f.startIndex, "fixed piece " + f.name)) return p;
        for (int32_t k : f.indexes) {
            if (auto p = cover(k, "fixed piece " + f.name)) return p;
        }
    }
    for (const PieceGameObject* piece : creator.piecesInLevelOrder()) {
        const std::string who = "piece " + piece->piece.name;
        // The first occupied cell must be the start unit's. A piece that occupies no cells claims
        // none.
        if (!piece->ocupiedBoardUnits.empty() && piece->ocupiedBoardUnits.front()->index != piece->currentStartIndex) {
            return who + " covers cells from " + std::to_string(piece->ocupiedBoardUnits.front()->index) +
                   " but its start unit lies on " + std::to_string(piece->currentStartIndex);
        }
        for (const BoardUnit* cell : piece->ocupiedBoardUnits) {
            if (auto p = cover(cell->index, who)) return p;
        }
    }
    // Checks both directions: a claimed cell must be flagged and an unclaimed one must not.
    for (int32_t k = 0; k < cells; ++k) {
        const bool expected = !coveredBy[static_cast<size_t>(k)].empty();
        if (board->boardUnits[static_cast<size_t>(k)].fff != expected) {
            return "cell " + std::to_string(k) + (expected ? " is not marked covered though " + coveredBy[static_cast<size_t>(k)] + " covers it"
                                                           : " is marked covered though nothing covers it");
        }
    }
    return std::nullopt;
}

}  // namespace table_test
