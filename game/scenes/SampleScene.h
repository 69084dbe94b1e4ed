#pragma once
// The puzzle scene "SampleScene": the board with the puzzle table, the tray,
// the camera with the game screen, the clips and the interface, laid out on
// the portrait canvas. World units are canvas pixels, with world y = -canvas y.

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "levels/model/Game.h"

namespace game::scenes {

struct PuzzleLayout {
    // Canvas rectangles (reference pixels, origin top left).
    engine::Rect titleBar{0, 0, 1080, 140};
    engine::Rect board{120, 160, 840, 840};
    engine::Rect tray{60, 1020, 960, 600};
    engine::Rect buttons{0, 1630, 1080, 130};
    // Kept free for the banner advertisement.
    engine::Rect banner{0, 1770, 1080, 150};
    // "CreateOrigin" in world units; by default it follows the level's size.
    std::optional<engine::Vec3> origin;
};

// World point of a canvas point on the puzzle plane.
inline engine::Vec3 canvasToWorld(float x, float y, float z = 0) { return {x, -y, z}; }

// Tray unit size (width, height) of a board of that many columns and rows in
// this layout: the same rule the piece creator uses.
engine::Vec2 trayUnitSize(const PuzzleLayout& layout, int columns, int rows);

// Where "CreateOrigin" stands for a level: its pieces' rows run left and down
// from this point. The pieces at home are centred across the tray (a row of
// slots can be wider than the tray, the pieces in it are not), and the rows
// that the tray holds for the size are centred down it.
engine::Vec3 trayOrigin(const PuzzleLayout& layout, const PlixData::Game& game);

// The tray as it is drawn for a level: the layout's tray, widened (and
// lengthened) as far as needed for every piece at home to lie inside it with
// some room, never past the canvas's sides.
engine::Rect trayPanelRect(const PuzzleLayout& layout, const PlixData::Game& game);

// Builds the scene for the manager's current level.
void buildSampleScene(engine::Scene& scene);
void buildSampleScene(engine::Scene& scene, const PuzzleLayout& layout);

}  // namespace game::scenes
