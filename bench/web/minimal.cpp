// The smallest SDL2 program the browser can show the game's way: the same
// libraries built the same way (scripts/web-deps), a canvas the page's size at
// its pixel ratio, one text line in the page's font and a filled board, drawn
// once from a frame step of emscripten_set_main_loop. bench/web.sh times its
// first drawn frame beside the game's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
TTF_Font* font = nullptr;
bool drawn = false;

void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (drawn) return;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_SetRenderDrawColor(renderer, 27, 30, 43, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 0, 170, 180, 255);
    for (int i = 0; i < 25; ++i) {
        SDL_Rect r{w / 8 + (i % 5) * w / 7, h / 4 + (i / 5) * w / 7, w / 8, w / 8};
        SDL_RenderFillRect(renderer, &r);
    }
    if (font) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Play", SDL_Color{255, 255, 255, 255});
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_Rect r{(w - s->w) / 2, h * 3 / 4, s->w, s->h};
        SDL_RenderCopy(renderer, t, nullptr, &r);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
    SDL_RenderPresent(renderer);
    drawn = true;
    EM_ASM({ if (Module["onFirstFrame"]) Module["onFirstFrame"](performance.now()); });
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    const int w = EM_ASM_INT({ return innerWidth; });
    const int h = EM_ASM_INT({ return innerHeight; });
    window = SDL_CreateWindow("minimal", 0, 0, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    TTF_Init();
    font = TTF_OpenFont("/fonts/NotoSans-Bold.ttf", static_cast<int>(92 * emscripten_get_device_pixel_ratio()));
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
