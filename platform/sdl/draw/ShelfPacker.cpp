/*
 * Only the lowest shelf is open: once a picture starts a new one, the space left on those above
 * stays unused until clear().
 */
#include "platform/sdl/draw/ShelfPacker.h"

#include <algorithm>

namespace platform::sdl {

std::optional<AtlasSlot> ShelfPacker::place(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    if (cursorX_ + w > width_) {
        // A new shelf under the open one.
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + h > height_) return std::nullopt;
    AtlasSlot slot{cursorX_, shelfY_, w, h};
    // The gap may be cut off at the border, so a picture as wide as the texture still fits.
    cursorX_ = std::min(width_, cursorX_ + w + gap);
    shelfHeight_ = std::max(shelfHeight_, std::min(height_ - shelfY_, h + gap));
    return slot;
}

void ShelfPacker::clear() {
    shelfY_ = 0;
    shelfHeight_ = 0;
    cursorX_ = 0;
}

}  // namespace platform::sdl
