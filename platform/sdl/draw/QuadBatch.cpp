/*
 * Each sprite becomes four vertices and six indices, which wait while the texture stays the same.
 * A change of texture flushes first; the last quads queued need a flush from the caller to appear.
 */
#include "platform/sdl/draw/QuadBatch.h"

#include <utility>

namespace platform::sdl {

void QuadBatch::add(const Sprite& sprite, const SDL_FRect& dst, SDL_Color color, bool flipX, bool flipY) {
    quad(sprite, dst, color, color, flipX, flipY);
}

void QuadBatch::addGradient(const Sprite& sprite, const SDL_FRect& dst, SDL_Color top, SDL_Color bottom) {
    quad(sprite, dst, top, bottom, false, false);
}

void QuadBatch::quad(const Sprite& s, const SDL_FRect& d, SDL_Color top, SDL_Color bottom, bool flipX, bool flipY) {
    // This comes before the texture check, so a dropped quad neither flushes nor changes the
    // texture of what is queued.
    if (discarding_) return;
    if (s.texture != texture_) {
        flush();
        texture_ = s.texture;
    }
    float u0 = s.u0;
    float u1 = s.u1;
    float v0 = s.v0;
    float v1 = s.v1;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const int first = static_cast<int>(vertices_.size());
    // The corners in the order SDL uses for a copied rectangle (top left, top
    // right, bottom left, bottom right), split along the same diagonal.
    vertices_.push_back({{d.x, d.y}, top, {u0, v0}});
    vertices_.push_back({{d.x + d.w, d.y}, top, {u1, v0}});
    vertices_.push_back({{d.x, d.y + d.h}, bottom, {u0, v1}});
    vertices_.push_back({{d.x + d.w, d.y + d.h}, bottom, {u1, v1}});
    // With two quads queued, first is 8 and the triangles are 8, 9, 10 and 9, 10, 11.
    for (int i : {0, 1, 2, 1, 2, 3}) indices_.push_back(first + i);
}

void QuadBatch::flush() {
    if (!vertices_.empty() && texture_) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++calls_;
    }
    // Quads queued without a texture are dropped here, uncounted.
    vertices_.clear();
    indices_.clear();
    texture_ = nullptr;
}

}  // namespace platform::sdl
