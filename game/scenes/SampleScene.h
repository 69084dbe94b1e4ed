#pragma once
// The puzzle scene "SampleScene": the board with the puzzle table, the tray,
// the camera with the game screen, the clips and the interface, laid out on
// the portrait canvas. World units are canvas pixels, with world y = -canvas y.

#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"

namespace game {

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

// Where "CreateOrigin" stands: the tray's rows of slots (as many rows as the
// tray holds for that size) are centred in the tray area, and run left and
// down from this point.
engine::Vec3 trayOrigin(const PuzzleLayout& layout, int columns, int rows);

// Builds the scene for the manager's current level.
void buildSampleScene(engine::Scene& scene);
void buildSampleScene(engine::Scene& scene, const PuzzleLayout& layout);

}  // namespace game
