// The least work a drag frame of the puzzle can take on this renderer: one
// copy of a full-screen texture (the still table and controls) and one
// piece's tiles from one small texture in one geometry call, then present.
// The same window and renderer as the game.
//
// Reads commands on standard input, one a line, and answers one line each:
//   drag FRAMES TILES   FRAMES frames with a piece of TILES unit squares moving
//                       -> {"count":N,"medianMs":M,"p99Ms":P}  (wall time per frame)
// End of input ends the program.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/window/WindowSetup.h"

namespace {

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

SDL_Texture* filled(SDL_Renderer* r, int w, int h, bool gradient) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        SDL_Rect row{0, y, w, 1};
        Uint8 g = gradient ? static_cast<Uint8>(40 + 60 * y / h) : 160;
        SDL_FillRect(s, &row, SDL_MapRGBA(s->format, 30, g, 200, 255));
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, gradient ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

int main() {
    bench::Window w;
    if (!bench::openWindow(w, "plix_drag_baseline")) return 1;
    SDL_Texture* screen = filled(w.renderer, w.width, w.height, true);
    SDL_Texture* tile = filled(w.renderer, 64, 64, false);
    SDL_RenderCopy(w.renderer, screen, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd;
        int frames = 0;
        int tiles = 0;
        in >> cmd >> frames >> tiles;
        if (cmd != "drag" || frames <= 0 || tiles <= 0) {
            std::printf("{\"ok\":false,\"error\":\"usage: drag FRAMES TILES\"}\n");
            std::fflush(stdout);
            continue;
        }
        const float cell = static_cast<float>(w.width) / 16.0f;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<double> times;
        for (int f = 0; f < frames; ++f) {
            auto start = std::chrono::steady_clock::now();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            const float ox = 540 + 380 * std::sin(f / 40.0f);
            const float oy = 700 + 380 * std::cos(f / 55.0f);
            vertices.clear();
            indices.clear();
            for (int t = 0; t < tiles; ++t) {
                const float x = ox + static_cast<float>(t % 3) * cell;
                const float y = oy + static_cast<float>(t / 3) * cell;
                const int base = static_cast<int>(vertices.size());
                const SDL_Color white{255, 255, 255, 255};
                vertices.push_back({{x, y}, white, {0, 0}});
                vertices.push_back({{x + cell, y}, white, {1, 0}});
                vertices.push_back({{x + cell, y + cell}, white, {1, 1}});
                vertices.push_back({{x, y + cell}, white, {0, 1}});
                for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
            }
            SDL_RenderCopy(w.renderer, screen, nullptr, nullptr);
            SDL_RenderGeometry(w.renderer, tile, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
            SDL_RenderPresent(w.renderer);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("{\"ok\":true,\"count\":%zu,\"medianMs\":%.3f,\"p99Ms\":%.3f}\n", times.size(),
                    percentile(times, 0.5) * 1000, percentile(times, 0.99) * 1000);
        std::fflush(stdout);
    }
    SDL_DestroyTexture(tile);
    SDL_DestroyTexture(screen);
    bench::closeWindow(w);
    return 0;
}
