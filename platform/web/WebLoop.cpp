#include "platform/web/WebLoop.h"

#include <SDL_mixer.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace platform::web {

namespace {

EM_JS(int, plix_web_page_width, (), { return Math.max(1, Math.round(window.innerWidth || 360)); });
EM_JS(int, plix_web_page_height, (), { return Math.max(1, Math.round(window.innerHeight || 640)); });
// The page learns of the first drawn frame (the benchmark times it).
EM_JS(void, plix_web_first_frame, (double ms), { if (Module["onFirstFrame"]) Module["onFirstFrame"](ms); });

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebLoop*>(self)->setHidden(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

PageMetrics pageMetrics() {
    return PageMetrics{plix_web_page_width(), plix_web_page_height(), emscripten_get_device_pixel_ratio()};
}

WebLoop::WebLoop(platform::sdl::SdlPlatform& window) : window_(window) {}

WebLoop::~WebLoop() {
    if (started_) {
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        emscripten_cancel_main_loop();
    }
}

void WebLoop::start() {
    if (started_) return;
    started_ = true;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    EmscriptenVisibilityChangeEvent state{};
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden) hidden_ = true;
    // 0 fps: the browser's own display rhythm; no simulated infinite loop, so
    // main() returns and the objects it made live on.
    emscripten_set_main_loop_arg(turnCallback, this, 0, EM_FALSE);
    if (hidden_) emscripten_pause_main_loop();
}

void WebLoop::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        emscripten_pause_main_loop();
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
        wasBusy_ = false;  // the first frame back is a short one
        emscripten_resume_main_loop();
    }
}

void WebLoop::turnCallback(void* self) { static_cast<WebLoop*>(self)->turn(); }

void WebLoop::turn() {
    ++turns_;
    const double now = emscripten_get_now();
    float dt = 1.0f / 60.0f;
    if (wasBusy_) dt = std::clamp(static_cast<float>((now - lastMs_) / 1000.0), 0.001f, 0.1f);
    lastMs_ = now;
    const uint64_t drawn = window_.framesDrawn();
    wasBusy_ = window_.turn(dt);
    if (firstDrawnAtMs_ == 0 && window_.framesDrawn() > drawn) {
        firstDrawnAtMs_ = emscripten_get_now();
        plix_web_first_frame(firstDrawnAtMs_);
    }
}

}  // namespace platform::web
