#pragma once
// Software pictures for the window: board tiles, icons and rounded corners,
// drawn with signed distances so their edges are smooth at any pixel size.
// Pure pixels, no SDL: the painter uploads them as textures and caches them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace platform::sdl {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint8_t alphaAt(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    engine::Color colorAt(int x, int y) const;
};

// How a unit square of the board looks.
enum class TileLook {
    Piece,       // raised, bevelled, lit from the top left
    Fixed,       // flat, filling its cell, sunk along the top and left, engraved
                 // with faint diagonals: part of the board, not a thing on it
    Hint,        // a piece placed by a hint: raised in its colour, with a dotted inner outline
    Cell,        // an empty board cell, slightly sunk
    HintMarked,  // as Hint, with a small bulb in the middle (the piece's start unit)
    Landing,     // a see-through outline: where a held piece would land
};

// The tile for a square of `size` pixels, with the colour baked in.
Pixels rasterTile(TileLook look, int size, engine::Color color);

// A white quarter disc of radius `radius`: its round side at the top left.
// Four of them, mirrored, make the corners of a rounded panel.
Pixels rasterCorner(int radius);

// A white icon filling a w x h box (kept square, centred); false when the
// name is not one we draw. Names: icon_sound_on, icon_sound_off, icon_share,
// icon_rate, icon_hint, icon_lock, icon_back, icon_undo, icon_reset,
// icon_close, icon_tray; the same without "icon_" ("hint", "undo") name them
// too, and any of them with "_dim" ("undo_dim") is the faint one of a
// control that has nothing to do.
bool rasterIcon(const std::string& name, int width, int height, Pixels& out);
bool knownIcon(const std::string& name);
// The full icon name a picture stands for ("hint" -> "icon_hint"), or empty.
std::string iconName(const std::string& picture);

}  // namespace platform::sdl
