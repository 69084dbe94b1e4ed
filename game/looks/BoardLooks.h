#pragma once
// The puzzle board's colours and the looks of everything on it, in one
// place: the board and its cells, the tray, fixed pieces, the pieces (with a
// symbol per palette colour when the player asks for shapes on pieces),
// pieces placed by a hint, and the outline of a held piece's landing cells.
// Data only: the platform draws them (engine/render/Look.h).

#include "engine/core/Math.h"
#include "engine/render/Look.h"
#include "levels/model/Game.h"

namespace game::looks {

constexpr engine::Color rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// The board: a dark frame between quiet cells; the cells' own two colours
// (the manager's) show only as a trace over their ground, a checker. Fixed
// pieces are a flat, raised slate of the board, lighter than the page and
// the cells, so that they never read as holes; the pieces, in their level
// colours, are the brightest and most saturated things on it.
inline constexpr engine::Color kBoardFrame{0.05f, 0.055f, 0.07f, 1};
inline constexpr engine::Color kCellGround{0.15f, 0.17f, 0.21f, 1};
inline constexpr float kCellTint = 0.07f;
inline constexpr engine::Color kFixedFace{0.27f, 0.29f, 0.35f, 1};
inline constexpr engine::Color kTrayFace{0.16f, 0.18f, 0.22f, 1};
inline constexpr engine::Color kLandingOutline{1, 1, 1, 0.9f};
// The page behind every screen, top to bottom.
inline constexpr engine::Color kPageTop{0.13f, 0.16f, 0.27f, 1};
inline constexpr engine::Color kPageBottom{0.06f, 0.07f, 0.13f, 1};
// The keyboard's focus ring, and the ring round the piece the keys have
// selected: a warm light that stands apart from the page, the buttons and
// every piece colour.
inline constexpr engine::Color kFocusRing{1.0f, 0.86f, 0.32f, 1};

const engine::Look& boardLook();
const engine::Look& trayLook();
const engine::Look& cellLook();
const engine::Look& fixedLook();
const engine::Look& landingLook();
// A piece, and a piece placed by a hint; with a symbol (0 to kSymbols - 1)
// on every square, or none (-1).
const engine::Look& pieceLook(int symbol = -1);
const engine::Look& hintLook(int symbol = -1);
// The start square of a piece placed by a hint: a bulb in the middle.
const engine::Look& hintStartLook();

// The same look with the symbol on it, for the looks that carry one (pieces
// and hinted pieces); any other look as it is.
const engine::Look& withSymbol(const engine::Look& look, int symbol);

// One symbol per colour of the piece palette (levels/model/Palette.h): a
// dot, a square, a triangle, a diamond, a plus, a star and a ring.
inline constexpr int kSymbols = 7;
const engine::VectorShape& symbolShape(int symbol);
// The symbol of a piece colour: that of the nearest palette colour.
int symbolOf(const PlixData::PlixColor& colour);

// The bulb: the hint button's icon, and the mark of a hinted piece.
const engine::VectorShape& bulbShape();

}  // namespace game::looks
