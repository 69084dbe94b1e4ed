// The least a program can do to show the game's first frame: open the same
// window and renderer as the game, clear, present one frame, then sleep on
// the event queue until it is asked to close. bench/window.sh times its
// first present, its closing, its idle CPU and its memory beside the game's.

#include "bench/window/WindowSetup.h"

int main() {
    plix_bench::Window w;
    if (!plix_bench::openWindow(w, "plix_window_only")) return 1;
    SDL_SetRenderDrawColor(w.renderer, 33, 41, 69, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderPresent(w.renderer);
    plix_bench::stampFirstPresent();
    plix_bench::waitForQuit();
    plix_bench::closeWindow(w);
    return 0;
}
