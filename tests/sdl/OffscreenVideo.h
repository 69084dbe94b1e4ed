#pragma once
// SDL's offscreen video for tests that open the game's real window without a
// display: no sound device, and the software renderer (no GL libraries,
// whose memory kept at exit is not the game's to free).

#include <cstdlib>

namespace sdl_test {

inline void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

}  // namespace sdl_test
