#pragma once
// The playing field: cuts the board object's drawn rectangle into the level's
// cells, makes a checkered tile per cell and hands the cell size to the piece
// creator on the same object.

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/table/BoardUnit.h"

namespace game::table {

class Board : public engine::Behaviour {
public:
    static constexpr int kDefaultSize = 15;

    engine::SceneObject* boardUnitGameObject = nullptr;

private:
    int32_t rowCount = kDefaultSize;
    int32_t columnCount = kDefaultSize;

public:
    // In cell-index order once the board has started; never resized after.
    std::vector<BoardUnit> boardUnits;

    void start() override;

    int32_t rows() const { return rowCount; }
    int32_t columns() const { return columnCount; }

private:
    void createPieces(engine::Vec3 size);
    static void scaleByWidthHeight(engine::SceneObject& object, float width, float height);
};

}  // namespace game::table
