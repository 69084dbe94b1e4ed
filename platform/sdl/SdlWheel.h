#pragma once
// The mouse wheel as the game counts it: notches, y > 0 away from the player,
// x > 0 to the right, whatever way round the system's "natural scrolling" has
// the raw event; touchpads give fractions of a notch.

#include <SDL.h>

#include "engine/core/Math.h"

namespace platform::sdl {

inline engine::Vec2 wheelNotches(const SDL_MouseWheelEvent& wheel) {
    engine::Vec2 n{wheel.preciseX, wheel.preciseY};
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) n = {-n.x, -n.y};
    return n;
}

}  // namespace platform::sdl
