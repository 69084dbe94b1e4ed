#pragma once
// Software pictures for the window: board tiles, icons and rounded corners,
// drawn with signed distances so their edges are smooth at any pixel size.
// Pure pixels, no SDL: the painter uploads them as textures and caches them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Look.h"

namespace platform::sdl {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint8_t alphaAt(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    engine::Color colorAt(int x, int y) const;
};

// The picture of a square of a board of `size` pixels in `look`, its face
// in `face` (baked in), with no edge towards the neighbours in `joins`
// (engine::Join bits), so that squares of one shape draw as one.
Pixels rasterTile(const engine::Look& look, int size, engine::Color face, unsigned joins);

// A white quarter disc of radius `radius`: its round side at the top left.
// Four of them, mirrored, make the corners of a rounded panel.
Pixels rasterCorner(int radius);

// A white quarter ring of outer radius `radius`, `width` wide: the corners
// of a rounded outline, as rasterCorner's are of a panel.
Pixels rasterRingCorner(int radius, int width);

// A white icon filling a w x h box (kept square, centred), turned the other
// way round when mirrored, faint when dim.
Pixels rasterIcon(const engine::VectorShape& shape, int width, int height, bool mirrored, bool dim);

// The tone a mark takes on a face: dark on light faces, light on dark ones.
engine::Color markToneOn(engine::Color face);

}  // namespace platform::sdl
