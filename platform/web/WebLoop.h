#pragma once
// The frame step the browser drives: emscripten_set_main_loop calls one turn
// of the window's loop per display frame (requestAnimationFrame), so nothing
// blocks and no ASYNCIFY is needed. When a turn finds nothing to do (nothing
// moves, nothing waits, no input), the loop pauses, as the desktop's sleeps
// on its event queue: an idle page asks the browser for no frames at all.
// Input on the page, a task posted from the page (a promise settling) or the
// page showing again wakes it. While the page is hidden the loop stands still
// and the sound is suspended; the first frame after a pause runs with a short
// step, so no time jumps.

#include <cstdint>
#include <functional>

#include "platform/sdl/SdlPlatform.h"

namespace platform::web {

// The page's size in CSS pixels and its device pixel ratio.
struct PageMetrics {
    int width = 0;
    int height = 0;
    double pixelRatio = 1;
};
PageMetrics pageMetrics();

// The page's own background colour (the body's), for the bars beside the game.
engine::Color pageBackground();

class WebLoop {
public:
    explicit WebLoop(platform::sdl::SdlPlatform& window);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Hands the loop to the browser; returns at once.
    void start();
    bool hidden() const { return hidden_; }
    // Paused until something wakes it.
    bool idle() const { return idle_; }
    uint64_t turns() const { return turns_; }
    // Times the loop paused for want of anything to do.
    uint64_t pauses() const { return pauses_; }
    // Time from the page's start (performance.now) to the first drawn frame, in ms; 0 before it.
    double firstDrawnAtMs() const { return firstDrawnAtMs_; }

    // Called by the page's visibility callback.
    void setHidden(bool hidden);
    // Input came, or a task was posted: the next display frame runs a turn.
    void wake();
    // Runs after every turn (the page follows the game's screens with it).
    void setAfterTurn(std::function<void()> afterTurn) { afterTurn_ = std::move(afterTurn); }

    // The running loop, for the page's callbacks; null before start().
    static WebLoop* current();

private:
    static void turnCallback(void* self);
    static void soundCheckCallback(void* self);
    void turn();
    void pause();
    void scheduleSoundCheck();

    platform::sdl::SdlPlatform& window_;
    bool started_ = false;
    bool hidden_ = false;
    bool idle_ = false;
    bool wasBusy_ = false;
    double lastMs_ = 0;
    uint64_t turns_ = 0;
    uint64_t pauses_ = 0;
    double firstDrawnAtMs_ = 0;
    long soundCheck_ = 0;
    std::function<void()> afterTurn_;
};

}  // namespace platform::web
