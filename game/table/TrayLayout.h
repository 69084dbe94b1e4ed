#pragma once
// Where the pieces wait in the tray, worked out in one place for the puzzle
// table (which puts them there) and the puzzle scene (which centres the
// tray's rows): rows of slots going left and down from the origin
// ("CreateOrigin"), measured in tray units. Pure arithmetic, no scene.

#include "engine/core/Math.h"
#include "levels/model/Game.h"

namespace game::table {

// A tray slot is 6 x 6 tray units; the touch handle covers 5 x 5 of them.
inline constexpr int kSlotUnits = 6;
inline constexpr int kHandleUnits = 5;
// The tray's width holds 7 tray units per half column of the board.
inline constexpr int kTrayUnitsPerHalfColumn = 7;

// The tray unit (width, height) for a tray `trayWidth` wide and a board of
// `columns` columns whose cells are `cellSize`: the width from the tray, the
// height keeping the cells' proportions.
engine::Vec2 trayUnitSize(float trayWidth, int columns, engine::Vec2 cellSize);

// Pieces per tray row (columns / 1.5, cut toward zero), at least one.
int piecesPerRow(int columns);

// One piece's place at home, in tray units from the origin (x to the right,
// y up): piece i goes to row i div p, slot i mod p.
struct TraySlot {
    int row = 0;
    int slot = 0;
    // The centre of its touch handle: 6k + 9 units left of the origin for
    // slot k, 6 units down per row.
    engine::Vec2 handle;
    // Its start unit: halfway between the start unit's column and the
    // piece's rightmost column lies on the handle's centre line, and the
    // piece's topmost row at the handle's height.
    engine::Vec2 start;
};
TraySlot traySlot(const PlixData::Piece& piece, int index, int columns);

// How far across the level's pieces reach at home, every unit counted with
// its full width, in tray units from the origin (both 0 without pieces).
struct TraySpan {
    float left = 0;
    float right = 0;
};
TraySpan traySpan(const PlixData::Game& game);

// The height of the middle of a band of `rows` tray rows, in tray units from
// the origin: the band reaches 2.5 units above the first row's centre line
// (its handles) and 4.5 below the last one's (a piece five units tall).
float trayRowsMiddle(int rows);

}  // namespace game::table
