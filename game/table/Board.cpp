/*
 * Lays the Manager's current level out as a grid of tiles over the board's drawn area. start
 * derives the cell size, makes a tile and a BoardUnit per cell and sorts the units by index. The
 * pieces come last, when boardUnits is complete.
 */
#include "game/table/Board.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "game/data/Manager.h"
#include "game/table/PieceCreator.h"
#include "game/table/ScaleToSize.h"

namespace game::table {

using engine::Vec3;

void Board::start() {
    PlixData::Manager& manager = PlixData::Manager::Instance();
    if (!manager.game) {
        // Only reachable when the scene is opened without a level: nothing to build.
        engine().log().line("The puzzle board has no level to show");
        // On this path the counts keep their default of 15 while boardUnits stays empty.
        return;
    }
    rowCount = manager.game->row;
    columnCount = manager.game->column;

    auto* renderer = object().get<engine::Renderer>();
    Vec3 field = renderer ? renderer->bounds().size() : Vec3{};
    const float W = field.x;
    const float H = field.y;
    const Vec3 B = object().position();
    const float w = columnCount > 0 ? W / static_cast<float>(columnCount) : 0;
    const float h = rowCount > 0 ? H / static_cast<float>(rowCount) : 0;

    std::vector<BoardUnit> made;
    made.reserve(static_cast<size_t>(std::max(0, rowCount * columnCount)));
    for (int32_t i = 0; i < rowCount; ++i) {  // creation rows count from the bottom
        for (int32_t j = 0; j < columnCount; ++j) {
            engine::SceneObject& tile = scene().instantiate(*boardUnitGameObject);
            scaleByWidthHeight(tile, w, h);
            // Indexes run from the top row down, while i counts from the bottom: with 3 rows of 4,
            // i = 0 and j = 1 give 2 * 4 + 1 = 9.
            const int32_t k = (rowCount - 1 - i) * columnCount + j;
            tile.setName(std::to_string(k));
            tile.setRotation(object().rotation());
            // Adding 0.5 aims at the cell's middle: for W = 6, three columns and B.x = 0 the
            // centres are -2, 0 and 2.
            tile.setPosition({B.x - W / 2 + w * (static_cast<float>(j) + 0.5f),
                              B.y - H / 2 + h * (static_cast<float>(i) + 0.5f), B.z - 0.001f});

            BoardUnit unit;
            const Vec3 c = tile.position();
            // Starts with the cell's centre, not a corner.
            unit.rect = {c.x, c.y, w, h};
            unit.y = j;
            unit.index = k;
            unit.x = rowCount - 1 - i;
            unit.fff = false;
            made.push_back(unit);

            if (auto* r = tile.get<engine::Renderer>()) {
                r->material().setColor("_Color", (i + j) % 2 == 0 ? manager.boardUnitColor1 : manager.boardUnitColor2);
            }
        }
    }
    // Tiles are made bottom row first, so a 3 by 3 board yields 6, 7, 8, 3, 4, 5, 0, 1, 2; sorting
    // makes boardUnits[k] the unit with index k.
    std::stable_sort(made.begin(), made.end(), [](const BoardUnit& a, const BoardUnit& b) { return a.index < b.index; });
    boardUnits = std::move(made);

    createPieces({w, h, 0});
}

void Board::createPieces(Vec3 size) {
    // Without a PieceCreator on this object the tiles stand without pieces.
    if (auto* creator = object().get<PieceCreator>()) creator->createPieces(size);
}

void Board::scaleByWidthHeight(engine::SceneObject& object, float width, float height) {
    scaleToSize(object, width, height, HeightAxis::Z);
}

}  // namespace game::table
