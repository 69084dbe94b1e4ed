// The least a program can do to show the game's first frame: open the same
// window and renderer as the game, clear, present one frame, then sleep on
// the event queue until it is asked to close. bench/window.sh times its
// first present, its closing, its idle CPU and its memory beside the game's.
//
//   plix_window_only [--end-at-once]
//
// It closes with SDL's teardown (renderer, window, SDL_Quit), or with
// --end-at-once, the least a close can be: the process ends at the request
// and the system takes down the window and the GL context.

#include <cstring>

#include "bench/window/WindowSetup.h"

int main(int argc, char** argv) {
    const bool endAtOnce = argc > 1 && std::strcmp(argv[1], "--end-at-once") == 0;
    bench::Window w;
    if (!bench::openWindow(w, "plix_window_only")) return 1;
    SDL_SetRenderDrawColor(w.renderer, 33, 41, 69, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderPresent(w.renderer);
    bench::stampFirstPresent();
    bench::waitForQuit();
    if (endAtOnce) {
        bench::stampClosed();
        _exit(0);
    }
    bench::closeWindow(w);
    bench::stampClosed();
    return 0;
}
