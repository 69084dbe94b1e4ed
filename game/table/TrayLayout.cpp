/*
 * Places the tray's pieces using only a piece's offsets, its index and the board's column count,
 * so the same input gives the same place. traySlot() splits the index into row and slot and
 * derives the handle and start unit from them; traySpan() repeats that for a whole game to find
 * its extent. Positions are in tray units, and trayUnitSize() gives the length of one.
 */
#include "game/table/TrayLayout.h"

#include <algorithm>

#include "levels/model/TrayLimits.h"

namespace game::table {

engine::Vec2 trayUnitSize(float trayWidth, int columns, engine::Vec2 cellSize) {
    const int halfColumns = columns / 2 + 1;
    const float m = trayWidth / static_cast<float>(kTrayUnitsPerHalfColumn * halfColumns);
    return {m, cellSize.x != 0 ? m * (cellSize.y / cellSize.x) : m};
}

// The floor of one also keeps traySlot() from dividing by zero.
int piecesPerRow(int columns) { return std::max(1, levels::piecesPerTrayRow(columns)); }

TraySlot traySlot(const PlixData::Piece& piece, int index, int columns) {
    const int p = piecesPerRow(columns);
    int maxOffsetY = 0;  // rows reached above the start unit
    int maxOffsetX = 0;  // columns reached to its right
    for (const auto& o : piece.indexesOffset) {
        maxOffsetY = std::max(maxOffsetY, o.x);
        // Offsets count columns to the left, hence the minus sign; units left of the start unit
        // leave the maximum at 0.
        maxOffsetX = std::max(maxOffsetX, -o.y);
    }
    TraySlot place;
    place.row = index / p;
    place.slot = index % p;
    place.handle = {-static_cast<float>(kSlotUnits * place.slot + kSlotUnits + kSlotUnits / 2),
                    -static_cast<float>(kSlotUnits * place.row)};
    // In slot 1 the handle is at x = -15; a piece reaching two columns right starts at -16 and
    // ends at -14, centred on it.
    place.start = {place.handle.x - static_cast<float>(maxOffsetX) / 2,
                   place.handle.y - static_cast<float>(maxOffsetY)};
    return place;
}

TraySpan traySpan(const PlixData::Game& game) {
    TraySpan span;
    bool any = false;
    auto reach = [&](float x) {
        // The first unit replaces the initial 0, which would otherwise count as part of the span.
        span.left = any ? std::min(span.left, x - 0.5f) : x - 0.5f;
        span.right = any ? std::max(span.right, x + 0.5f) : x + 0.5f;
        any = true;
    };
    for (size_t i = 0; i < game.pieces.size(); ++i) {
        const PlixData::Piece& piece = game.pieces[i];
        const TraySlot place = traySlot(piece, static_cast<int>(i), game.column);
        reach(place.start.x);
        for (const auto& o : piece.indexesOffset) reach(place.start.x - static_cast<float>(o.y));
    }
    return span;
}

float trayRowsMiddle(int rows) {
    // Three rows: top 2.5, bottom -12 - 4.5 = -16.5, middle -7.
    const float top = static_cast<float>(kHandleUnits) / 2;
    // The tallest piece hangs from its top row, which lies on the handle's line.
    const float bottom = -static_cast<float>(kSlotUnits * (rows - 1)) -
                         (static_cast<float>(levels::kMaxPieceExtent) - 0.5f);
    return (top + bottom) / 2;
}

}  // namespace game::table
