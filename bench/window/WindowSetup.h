#pragma once
// The window and renderer exactly as the game opens them (platform/sdl/
// SdlPlatform.cpp): the same hints, size fitted to the desktop, flags and
// renderer, for the baseline programs of bench/window.sh.

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "platform/sdl/BenchStamp.h"

namespace bench {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0;   // drawable pixels
    int height = 0;
};

inline bool openWindow(Window& w, const char* program) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        return false;
    }
    int width = 1080;
    int height = 1920;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        double s = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.92 / height});
        width = std::max(120, static_cast<int>(width * s));
        height = std::max(200, static_cast<int>(height * s));
    }
    w.window = SDL_CreateWindow("Plix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window) SDL_SetWindowMinimumSize(w.window, 180, 320);
    w.renderer = w.window ? SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!w.renderer && w.window) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        return false;
    }
    SDL_GetRendererOutputSize(w.renderer, &w.width, &w.height);
    return true;
}

inline void closeWindow(Window& w) {
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    SDL_Quit();
}

// The same lines the game writes at its first present and at the end of its
// closing work.
inline void stampFirstPresent() { platform::sdl::stampIfAsked("PLIX_PRINT_FIRST_PRESENT", "plix-first-present"); }
inline void stampClosed() { platform::sdl::stampIfAsked("PLIX_PRINT_CLOSED", "plix-closed"); }

// Sleeps on the event queue until the window is closed (or SIGTERM/SIGINT,
// which SDL turns into a quit event).
inline void waitForQuit() {
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) return;
    }
}

}  // namespace bench
