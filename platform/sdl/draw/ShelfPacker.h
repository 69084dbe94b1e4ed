#pragma once
// Places pictures side by side in one texture, in rows (shelves) as tall as
// their tallest picture, so that the pictures of a frame share one texture
// and SDL can draw them in one call. Pure arithmetic, no SDL.

#include <optional>

namespace platform::sdl {

struct AtlasSlot {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const AtlasSlot&) const = default;
};

class ShelfPacker {
public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}

    // Where a picture of w x h goes, with `gap` empty pixels to its right and
    // below it; nothing when it no longer fits.
    std::optional<AtlasSlot> place(int w, int h);
    // Forgets every place, keeping the size.
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }

    static constexpr int gap = 1;

private:
    int width_;
    int height_;
    int shelfY_ = 0;       // top of the open shelf
    int shelfHeight_ = 0;  // its height so far
    int cursorX_ = 0;      // where the next picture on it starts
};

}  // namespace platform::sdl
