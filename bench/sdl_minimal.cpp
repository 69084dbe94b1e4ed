// The smallest SDL2 program that shows what the puzzle screen shows: the same
// window (portrait, high-DPI, vsync), the same fonts found the same way, and
// the same number of filled rectangles, texture copies and text lines each
// frame, with no game at all. bench/window.sh measures it beside the game.
//
//   bench_sdl_minimal --frames N                 draw N frames, then exit (cold start)
//   bench_sdl_minimal --drag N [--rects R --textures T --texts L]
//                                                N frames with a group moving; prints frame times
//   bench_sdl_minimal --idle SECONDS             sleep on the event queue; prints CPU used

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/text/FontLibrary.h"

namespace {

// Adds user and system time of the whole process since it started, so one reading means little
// alone; the idle run subtracts two of them.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Nearest-rank percentile: the result is a measured value, not an interpolation. With 5 values and
// q 0.5, ceil(2.5) - 1 picks index 2, the middle one. The vector comes by value, so sorting leaves
// the caller's order alone.
double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// The surface is only a source for the upload and is freed at once; the caller owns the returned
// texture and must destroy it before the renderer.
SDL_Texture* tileTexture(SDL_Renderer* r, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 90, 160, 230, 255));
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1;
    int drag = 0;
    double idle = 0;
    int rects = 60;
    int textures = 500;
    int texts = 6;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it. A flag at the very end reads as "0",
        // so a trailing --drag leaves the drag run off.
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string("0"); };
        // Matches a prefix and leaves with success before SDL starts, so this path needs no
        // display.
        if (a.rfind("--benchmark", 0) == 0) {
            std::puts("bench_sdl_minimal: a window program; bench/window.sh runs it under a virtual display");
            return 0;
        }
        if (a == "--frames") frames = std::stoi(next());
        else if (a == "--drag") drag = std::stoi(next());
        else if (a == "--idle") idle = std::stod(next());
        else if (a == "--rects") rects = std::stoi(next());
        else if (a == "--textures") textures = std::stoi(next());
        else if (a == "--texts") texts = std::stoi(next());
    }

    // Must come before the renderer is created, which is when SDL reads this hint.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_sdl_minimal: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1080, 1920,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    // A failed window also leaves the renderer null, so this one check covers both.
    if (!renderer) {
        std::fprintf(stderr, "bench_sdl_minimal: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Init();
    plix_sdl::FontSet fonts = plix_sdl::findFonts("English");
    const plix_sdl::FontFile& file = fonts.file(plix_sdl::FaceKind::Latin, true);
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), 64, file.index);
    std::vector<SDL_Texture*> lines;
    // Text is rasterised once here, so a frame pays only for copying it. Without a font the list
    // stays empty and no text is drawn.
    for (int i = 0; i < texts && font; ++i) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, ("Level " + std::to_string(i + 1)).c_str(), {255, 255, 255, 255});
        lines.push_back(SDL_CreateTextureFromSurface(renderer, s));
        SDL_FreeSurface(s);
    }
    SDL_Texture* tile = tileTexture(renderer, 56);

    int w = 0;
    int h = 0;
    // Output pixels, which can outnumber window units on a high-DPI display; all drawing below is
    // laid out in them.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    auto drawFrame = [&](int offset) {
        SDL_SetRenderDrawColor(renderer, 8, 9, 16, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < rects; ++i) {
            SDL_SetRenderDrawColor(renderer, 40, 48, 60, 255);
            // The remainder keeps each 180 by 120 rectangle inside the output: at width 1080, i =
            // 30 gives 1110 % 880 = 230.
            SDL_FRect r{static_cast<float>((i * 37) % (w - 200)), static_cast<float>((i * 53) % (h - 200)), 180, 120};
            SDL_RenderFillRectF(renderer, &r);
        }
        for (int i = 0; i < textures; ++i) {
            bool held = i >= textures - 5;  // the piece under the finger
            // Fifteen columns, 60 pixels apart. At height 1920, tile 499 is in column 4, row 33: x
            // = 330 and y = 1980 % 1860 = 120, so low rows wrap to the top.
            float x = static_cast<float>((i % 15) * 60 + 90 + (held ? offset % 400 : 0));
            float y = static_cast<float>((i / 15) * 60 % (h - 60) + (held ? offset % 300 : 0));
            SDL_FRect d{x, y, 56, 56};
            SDL_RenderCopyF(renderer, tile, nullptr, &d);
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            int tw = 0;
            int th = 0;
            SDL_QueryTexture(lines[i], nullptr, nullptr, &tw, &th);
            SDL_FRect d{100, static_cast<float>(40 + 120 * i), static_cast<float>(tw), static_cast<float>(th)};
            SDL_RenderCopyF(renderer, lines[i], nullptr, &d);
        }
        SDL_RenderPresent(renderer);
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    if (drag > 0) {
        std::vector<double> times;
        for (int i = 0; i < drag; ++i) {
            auto start = std::chrono::steady_clock::now();
            // Inside the timed span, so draining events counts towards the frame, as does the
            // present.
            while (SDL_PollEvent(&e)) {}
            drawFrame(i * 3);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("{\"frames\":%zu,\"medianMs\":%.3f,\"p99Ms\":%.3f}\n", times.size(), percentile(times, 0.5) * 1000,
                    percentile(times, 0.99) * 1000);
    } else if (idle > 0) {
        // Drawn before the first CPU reading, so the figure covers waiting only.
        drawFrame(0);
        double cpu = cpuSeconds();
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(idle);
        while (std::chrono::steady_clock::now() < end) {
            // A timeout returns 0, so e is read only when an event arrived. Other events just
            // start another wait.
            if (SDL_WaitEventTimeout(&e, 1000) && e.type == SDL_QUIT) break;
        }
        std::printf("{\"seconds\":%.3f,\"cpuSeconds\":%.4f}\n", idle, cpuSeconds() - cpu);
    } else {
        for (int i = 0; i < frames; ++i) drawFrame(i);
    }
    // Textures go before their renderer, which would free them itself, and the font before
    // TTF_Quit.
    for (SDL_Texture* t : lines) SDL_DestroyTexture(t);
    SDL_DestroyTexture(tile);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
