/*
 * Builds a piece's record in the tray state, measures its reach from the level offsets once, and
 * answers which cells it covers.
 */
#include "game/table/PieceGameObject.h"

#include <algorithm>
#include <cstdlib>

namespace game::table {

PieceGameObject::PieceGameObject(engine::SceneObject* object, PlixData::Piece levelPiece)
    : gameObject(object), piece(std::move(levelPiece)) {
    currentStartIndex = -1;
    detectHandlePosition();
}

void PieceGameObject::detectHandlePosition() {
    int32_t minH = 0;
    int32_t maxH = 0;
    int32_t minV = 0;
    for (const auto& o : piece.indexesOffset) {
        minH = std::min(-o.y, minH);
        maxH = std::max(-o.y, maxH);
        minV = std::min(o.x, minV);
    }
    // The two sides are netted: reaching 2 columns right and 1 left gives 2 + -1 = 1, and equal
    // reach gives 0.
    horizontalUnitCount = maxH + minH;
    verticalUnitCount = -std::abs(minV);
}

bool PieceGameObject::isOcupied(const BoardUnit* boardUnit) const {
    return std::find(ocupiedBoardUnits.begin(), ocupiedBoardUnits.end(), boardUnit) != ocupiedBoardUnits.end();
}

}  // namespace game::table
