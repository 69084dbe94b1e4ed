#pragma once
// The run-time record of one piece on screen: its start unit (the root of the
// piece's objects), where it glides, its size, its level record, its home in
// the tray, the cells it covers and its touch handle.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "levels/model/Game.h"
#include "game/table/BoardUnit.h"

namespace game::table {

class PieceGameObject {
public:
    engine::SceneObject* gameObject = nullptr;
    engine::Vec3 targetPosition;
    bool scaled = false;
    PlixData::Piece piece;
    engine::Vec3 firstPosition;
    int32_t currentStartIndex = -1;
    std::vector<BoardUnit*> ocupiedBoardUnits;
    std::vector<engine::SceneObject*> pieceUnits;
    engine::SceneObject* touchHandleGameObject = nullptr;
    int32_t verticalUnitCount = 0;
    int32_t horizontalUnitCount = 0;
    PieceGameObject* hintObject = nullptr;

    PieceGameObject(engine::SceneObject* gameObject, PlixData::Piece piece);

    // How far the piece reaches sideways and below its start unit, so that a
    // dragged piece hangs beside the finger rather than under it.
    void detectHandlePosition();
    bool isOcupied(const BoardUnit* boardUnit) const;
};

}  // namespace game::table
