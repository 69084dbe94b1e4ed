#include "platform/web/WebLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/web/WebAudio.h"

namespace platform::web {

namespace {

WebLoop* gLoop = nullptr;

EM_JS(int, plix_web_page_width, (), { return Math.max(1, Math.round(window.innerWidth || 360)); });
EM_JS(int, plix_web_page_height, (), { return Math.max(1, Math.round(window.innerHeight || 640)); });
// "rgb(27, 30, 43)" as 0xRRGGBB; -1 when the page says nothing usable.
EM_JS(int, plix_web_page_background, (), {
    const m = (getComputedStyle(document.body).backgroundColor || "").match(/[0-9]+/g) || [];
    return m.length >= 3 ? (Number(m[0]) << 16) | (Number(m[1]) << 8) | Number(m[2]) : -1;
});
// The page learns of the first drawn frame (its start screen gives way; the benchmark times it).
EM_JS(void, plix_web_first_frame, (double ms), { if (Module["onFirstFrame"]) Module["onFirstFrame"](ms); });
// Whatever happens on the page that the game may answer wakes a paused loop.
// Capture listeners on the window see every event before SDL's own handlers
// (on the canvas, the document and the window) queue it.
EM_JS(void, plix_web_listen_for_wake, (), {
    const wake = () => Module["_plix_web_wake"]();
    for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel", "touchstart", "touchmove",
                        "touchend", "touchcancel", "mousedown", "mousemove", "mouseup", "wheel", "keydown", "keyup",
                        "resize", "focus", "blur", "orientationchange"]) {
        window.addEventListener(type, wake, {capture: true, passive: true});
    }
});

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<WebLoop*>(self)->setHidden(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

PageMetrics pageMetrics() {
    return PageMetrics{plix_web_page_width(), plix_web_page_height(), emscripten_get_device_pixel_ratio()};
}

engine::Color pageBackground() {
    const int rgb = plix_web_page_background();
    if (rgb < 0) return engine::Color{0, 0, 0, 1};
    return engine::Color{static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
                         static_cast<float>(rgb & 255) / 255.0f, 1};
}

WebLoop::WebLoop(platform::sdl::SdlPlatform& window) : window_(window) {}

WebLoop::~WebLoop() {
    if (gLoop == this) gLoop = nullptr;
    if (soundCheck_) emscripten_clear_timeout(soundCheck_);
    if (started_) {
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        emscripten_cancel_main_loop();
    }
}

WebLoop* WebLoop::current() { return gLoop; }

void WebLoop::start() {
    if (started_) return;
    started_ = true;
    gLoop = this;
    plix_web_listen_for_wake();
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
    hideSound(hidden);
    if (hidden) {
        if (!idle_) emscripten_pause_main_loop();
    } else {
        // One turn at least: whatever came while hidden is looked at.
        idle_ = false;
        wasBusy_ = false;
        emscripten_resume_main_loop();
    }
}

void WebLoop::wake() {
    if (!started_ || !idle_ || hidden_) return;
    idle_ = false;
    wasBusy_ = false;  // the first frame after a pause is a short one
    emscripten_resume_main_loop();
}

void WebLoop::pause() {
    idle_ = true;
    ++pauses_;
    emscripten_pause_main_loop();
    scheduleSoundCheck();
}

// The sound is stopped a little after its last clip, as on the desktop; an
// idle loop needs no frame for that, only this timer.
void WebLoop::scheduleSoundCheck() {
    if (soundCheck_) return;
    auto due = window_.audio().untilStopCheck();
    if (!due) return;
    soundCheck_ = emscripten_set_timeout(soundCheckCallback, static_cast<double>(due->count()), this);
}

void WebLoop::soundCheckCallback(void* self) {
    auto* loop = static_cast<WebLoop*>(self);
    loop->soundCheck_ = 0;
    loop->window_.audio().stopWhenSilent();
    loop->scheduleSoundCheck();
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
    window_.audio().stopWhenSilent();
    if (afterTurn_) afterTurn_();
    if (!wasBusy_ && !idle_) pause();
}

}  // namespace platform::web

// The page's event listeners and promise callbacks.
extern "C" EMSCRIPTEN_KEEPALIVE void plix_web_wake() {
    if (auto* loop = platform::web::WebLoop::current()) loop->wake();
}
