#pragma once
// Textured quads queued for one SDL_RenderGeometry call. Quads from the same
// texture in a row go out together; a quad from another texture, a clip or a
// target change (flush) sends what is queued first. Colours tint by vertex,
// as SDL's colour and alpha mods do.

#include <SDL.h>

#include <vector>

namespace platform::sdl {

// A picture inside a texture, in texture coordinates (0..1).
struct Sprite {
    SDL_Texture* texture = nullptr;
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
};

class QuadBatch {
public:
    explicit QuadBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The sprite over `dst`, mirrored left-right and/or top-bottom.
    void add(const Sprite& sprite, const SDL_FRect& dst, SDL_Color color, bool flipX = false, bool flipY = false);
    // The sprite over `dst`, tinted from `top` at its top edge to `bottom` at its bottom edge.
    void addGradient(const Sprite& sprite, const SDL_FRect& dst, SDL_Color top, SDL_Color bottom);
    void flush();
    // While discarding, quads are dropped unqueued (the painter's pass that
    // only makes the pictures of a run of items).
    void setDiscarding(bool on) { discarding_ = on; }

    // SDL_RenderGeometry calls made so far.
    long calls() const { return calls_; }

private:
    void quad(const Sprite& sprite, const SDL_FRect& dst, SDL_Color top, SDL_Color bottom, bool flipX, bool flipY);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    // Kept from frame to frame so that a frame allocates nothing.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    long calls_ = 0;
    bool discarding_ = false;
};

}  // namespace platform::sdl
