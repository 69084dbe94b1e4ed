#pragma once
// The frame step the browser drives: emscripten_set_main_loop calls one turn
// of the window's loop per display frame (requestAnimationFrame), so nothing
// blocks and no ASYNCIFY is needed. A turn with nothing to do returns at once
// and draws nothing. While the page is hidden the loop stands still and the
// sound is paused; the first frame after it runs with a short step, so no
// time jumps.

#include <cstdint>

#include "platform/sdl/SdlPlatform.h"

namespace platform::web {

// The page's size in CSS pixels and its device pixel ratio.
struct PageMetrics {
    int width = 0;
    int height = 0;
    double pixelRatio = 1;
};
PageMetrics pageMetrics();

class WebLoop {
public:
    explicit WebLoop(platform::sdl::SdlPlatform& window);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Hands the loop to the browser; returns at once.
    void start();
    bool hidden() const { return hidden_; }
    uint64_t turns() const { return turns_; }
    // Time from the page's start (performance.now) to the first drawn frame, in ms; 0 before it.
    double firstDrawnAtMs() const { return firstDrawnAtMs_; }

    // Called by the page's visibility callback.
    void setHidden(bool hidden);

private:
    static void turnCallback(void* self);
    void turn();

    platform::sdl::SdlPlatform& window_;
    bool started_ = false;
    bool hidden_ = false;
    bool wasBusy_ = false;
    double lastMs_ = 0;
    uint64_t turns_ = 0;
    double firstDrawnAtMs_ = 0;
};

}  // namespace platform::web
