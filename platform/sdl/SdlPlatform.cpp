#include "platform/sdl/SdlPlatform.h"

#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif
#include <SDL_ttf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <string>
#include <string_view>
#include <thread>

#include "platform/sdl/BenchStamp.h"
#include "platform/sdl/SdlWheel.h"

namespace platform::sdl {

namespace {

using Clock = std::chrono::steady_clock;

#ifndef __EMSCRIPTEN__  // the page writes no pictures (see screenshot())
// An SDL stream that appends what is written to a byte vector.
SDL_RWops* intoBytes(std::vector<unsigned char>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->hidden.unknown.data1 = &bytes;
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* into = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        into->insert(into->end(), from, from + size * count);
        return count;
    };
    stream->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

// Writes the whole file, every error seen (a full disk fails here, not
// later). Empty on success, else the reason.
std::string writeWholeFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;  // no progress and no reason
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool written = done == bytes.size() && (::fsync(fd) == 0 || errno == EINVAL);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) return std::strerror(error);
    if (!closed) return std::strerror(errno);
    return {};
}
#endif

// The window's size in screen coordinates: as asked, shrunk to the usable
// desktop with room for its frame, the portrait shape kept.
void fitToDesktop(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    double s = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.92 / h});
    w = std::max(120, static_cast<int>(w * s));
    h = std::max(200, static_cast<int>(h * s));
}

// SDL quietly falls back to a video driver that draws nowhere ("offscreen",
// "dummy") when no X11 or Wayland display is reachable; a window there is one
// nobody sees. Only SDL_VIDEODRIVER naming that driver makes it wanted.
bool fellBackToNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)) {
        return false;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string_view list = asked ? asked : "";
    while (!list.empty()) {
        std::string name(list.substr(0, list.find(',')));
        if (SDL_strcasecmp(name.c_str(), driver) == 0) return false;
        list.remove_prefix(std::min(list.size(), name.size() + 1));
    }
    return true;
}

}  // namespace

SdlPlatform::SdlPlatform(engine::Engine& engine) : engine_(engine) {}

std::unique_ptr<SdlPlatform> SdlPlatform::open(engine::Engine& engine, const WindowOptions& options,
                                               std::string& error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(engine));
    // The fonts are looked up (fontconfig) while SDL makes the window and
    // the renderer, which mostly waits; the first frame needs both. Without
    // a thread the lookup runs when the fonts are needed.
    std::future<FontSet> fontLookup =
        std::async(options.fontLookupThread ? std::launch::async : std::launch::deferred,
                   [language = engine.device().systemLanguage] { return findFonts(language); });
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (fellBackToNoDisplay()) {
        error = std::string("cannot open a window: no display (SDL fell back to its \"") +
                SDL_GetCurrentVideoDriver() + "\" video driver)";
        return nullptr;
    }
    int w = options.width;
    int h = options.height;
    fitToDesktop(w, h);
    p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window_, 180, 320);
    p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!p->renderer_) p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!p->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30) {
        // A little under the display's period: vsync paces where it works,
        // this where it does not (virtual displays).
        p->framePeriod_ = 0.92 / mode.refresh_rate;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the text library: ") + TTF_GetError();
        return nullptr;
    }
    p->ttfStarted_ = true;
    FontSet fonts = fontLookup.get();
    for (const std::string& problem : fonts.problems) engine.log().line("Fonts: " + problem);
    p->text_ = std::make_unique<TextRenderer>(std::move(fonts));
    p->painter_ = std::make_unique<Painter>(p->renderer_, *p->text_);
    if (options.letterbox) p->painter_->setLetterbox(*options.letterbox);
    p->audio_ = std::make_unique<SdlAudio>(engine.log());
    p->audio_->setGlobalVolume(engine.audio().globalVolume());
    engine.setAudioOutput(p->audio_.get());
    p->updateScreenSize();
    return p;
}

SdlPlatform::~SdlPlatform() {
    if (audio_ && &engine_.audio() == audio_.get()) engine_.setAudioOutput(nullptr);
    painter_.reset();
    audio_.reset();
    text_.reset();
    if (ttfStarted_) TTF_Quit();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

const char* SdlPlatform::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

void SdlPlatform::updateScreenSize() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0 && (w != engine_.screen().width || h != engine_.screen().height)) {
        engine_.screen().width = w;
        engine_.screen().height = h;
        forceDraw_ = true;
    }
}

engine::Vec2 SdlPlatform::toDrawable(float x, float y) const {
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = static_cast<float>(engine_.screen().width) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(engine_.screen().height) / static_cast<float>(std::max(1, wh));
    return {x * sx, y * sy};
}

SdlPlatform::KeyName SdlPlatform::keyName(const SDL_Keysym& k) {
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    // Letters by the layout's meaning, the rest by their place on the keyboard.
    if (k.sym == SDLK_h && (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) return {"H", false};
    switch (k.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return {"Escape", false};
    case SDL_SCANCODE_UP: return {"ArrowUp", true};
    case SDL_SCANCODE_DOWN: return {"ArrowDown", true};
    case SDL_SCANCODE_LEFT: return {"ArrowLeft", true};
    case SDL_SCANCODE_RIGHT: return {"ArrowRight", true};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return {"Enter", false};
    case SDL_SCANCODE_SPACE: return {"Space", false};
    case SDL_SCANCODE_BACKSPACE: return {"Backspace", true};
    case SDL_SCANCODE_TAB: return {shift ? "Shift+Tab" : "Tab", true};
    default: return {nullptr, false};
    }
}

void SdlPlatform::handle(const SDL_Event& e, bool live) {
    engine::Input& in = engine_.input();
    switch (e.type) {
    case SDL_QUIT:
        engine_.quit();
        return;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            updateScreenSize();
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) forceDraw_ = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        painter_->forgetLayers();
        forceDraw_ = true;
        return;
    default:
        break;
    }
    if (!live) return;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.reportPointerMoved(toDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as fingers below; SDL's mouse copies of them are skipped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        in.reportPointerMoved(toDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        if (e.type == SDL_MOUSEBUTTONDOWN) in.reportPointerDown();
        else in.reportPointerUp();
        break;
    case SDL_MOUSEWHEEL:
        // The wheel scrolls what lies under the mouse.
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        in.reportPointerMoved(toDrawable(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)));
        in.reportWheel(wheelNotches(e.wheel));
        break;
    case SDL_FINGERDOWN:
        if (finger_) break;  // the first finger is the pointer; others are ignored
        finger_ = e.tfinger.fingerId;
        in.reportPointerMoved({e.tfinger.x * static_cast<float>(engine_.screen().width),
                               e.tfinger.y * static_cast<float>(engine_.screen().height)});
        in.reportPointerDown();
        break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (!finger_ || *finger_ != e.tfinger.fingerId) break;
        in.reportPointerMoved({e.tfinger.x * static_cast<float>(engine_.screen().width),
                               e.tfinger.y * static_cast<float>(engine_.screen().height)});
        if (e.type == SDL_FINGERUP) {
            in.reportPointerUp();
            finger_.reset();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyName key = keyName(e.key.keysym);
        // H let go with a modifier held is still H let go.
        if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_h) in.reportKey("H", false);
        if (!key.name) break;
        // Held down, only the keys that step (arrows, Tab, Backspace) press again.
        if (e.key.repeat && !key.repeats) break;
        // The back key is one step per press, held or not: a held key that
        // every screen on the way saw would go back through them all.
        if (std::string_view(key.name) == "Escape") {
            if (e.type == SDL_KEYDOWN) in.reportKeyPress("Escape");
            break;
        }
        in.reportKey(key.name, e.type == SDL_KEYDOWN, e.key.repeat != 0);
        // Tab let go with Shift, or Shift let go before Tab: neither stays held.
        if (e.type == SDL_KEYUP && (std::string_view(key.name) == "Tab" || std::string_view(key.name) == "Shift+Tab")) {
            in.reportKey("Tab", false);
            in.reportKey("Shift+Tab", false);
        }
        break;
    }
    default:
        break;
    }
}

void SdlPlatform::draw(const DrawList& list, UnchangedEnds same) {
    painter_->paint(list, same);
    SDL_RenderPresent(renderer_);
    if (framesDrawn_++ == 0) stampIfAsked("PLIX_PRINT_FIRST_PRESENT", "plix-first-present");
}

bool SdlPlatform::step(float dt, std::chrono::system_clock::time_point utc) {
    auto started = Clock::now();
    engine_.frame(dt, utc);
    DrawList list = buildDrawList(engine_);
    // Only a frame that looks different is drawn; a scene that was touched
    // without visible change costs no drawing.
    const UnchangedEnds same = unchangedEnds(list, shown_);
    bool changed = forceDraw_ || same.head != list.items.size() || list.items.size() != shown_.items.size();
    if (changed) {
        draw(list, same);
        forceDraw_ = false;
    }
    engine_.markDrawn();
    if (frameTimes_.size() < 100000) frameTimes_.push_back(std::chrono::duration<double>(Clock::now() - started).count());
    bool animating = list.animating;
    shown_ = std::move(list);
    return changed || animating || engine_.wantsFrames() || engine_.input().hasPendingEvents();
}

void SdlPlatform::run(std::optional<double> seconds) {
    bool busy = true;
    auto lastFrame = Clock::now();
    bool haveLast = false;
    const auto end = seconds ? lastFrame + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds))
                             : Clock::time_point::max();
    while (!engine_.quitRequested() && Clock::now() < end) {
        SDL_Event e;
        if (!haveLast) {
            // The first frame goes up at once.
        } else if (busy) {
            auto due = lastFrame + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(framePeriod_));
            for (;;) {
                auto now = Clock::now();
                if (now >= due) break;
                int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count());
                if (ms <= 0) {
                    std::this_thread::sleep_until(due);
                    break;
                }
                if (SDL_WaitEventTimeout(&e, ms)) handle(e, true);
                if (engine_.quitRequested()) break;  // a close request does not wait for the frame's time
            }
        } else {
            // Nothing moves: sleep until the player or the system does something,
            // with no wake-up at all unless the sound device is due to stop.
            long long ms = -1;
            if (auto check = audio_->untilStopCheck()) ms = check->count();
            if (seconds) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
                ms = std::clamp<long long>(ms < 0 ? static_cast<long long>(left) : std::min<long long>(ms, left), 1, 1000000);
            }
            bool woken = ms < 0 ? SDL_WaitEvent(&e) == 1 : SDL_WaitEventTimeout(&e, static_cast<int>(ms)) == 1;
            audio_->stopWhenSilent();
            if (!woken) continue;
            handle(e, true);
        }
        while (SDL_PollEvent(&e)) handle(e, true);
        if (engine_.quitRequested()) break;
        auto now = Clock::now();
        float dt = 1.0f / 60.0f;
        if (busy && haveLast) dt = std::clamp(std::chrono::duration<float>(now - lastFrame).count(), 0.001f, 0.1f);
        lastFrame = now;
        haveLast = true;
        busy = step(dt, std::chrono::system_clock::now());
        audio_->stopWhenSilent();
    }
}

bool SdlPlatform::turn(float dt) {
    SDL_Event e;
    bool happened = false;
    while (SDL_PollEvent(&e)) {
        handle(e, true);
        happened = true;
    }
    if (engine_.quitRequested()) return false;
    // A task posted between turns (a browser promise settling: the share
    // sheet, the clipboard) or input reported by the host itself (the
    // browser's back) wakes an idle loop too; without it they would wait for
    // the player's next touch.
    if (busy_ || happened || forceDraw_ || engine_.wantsFrames() || engine_.input().hasPendingEvents()) {
        busy_ = step(dt, std::chrono::system_clock::now());
    }
    return busy_;
}

void SdlPlatform::runFrames(int count, float dt) {
    for (int i = 0; i < count && !engine_.quitRequested(); ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, false);
        scriptClock_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(dt));
        step(dt, scriptClock_);
        audio_->stopWhenSilent();
    }
}

bool SdlPlatform::screenshot(const std::filesystem::path& file, std::string& error) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, false);
    DrawList list = buildDrawList(engine_);
    painter_->paint(list, unchangedEnds(list, shown_));
    int w = engine_.screen().width;
    int h = engine_.screen().height;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB24);
    bool ok = s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("cannot read the window back: ") + SDL_GetError();
    if (ok) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
#ifdef __EMSCRIPTEN__
        // The page has no PNG writer (and no folder to put one in): its
        // pictures are the browser's own screenshots.
        error = "screenshots are not written in the browser; take the page's own";
        ok = false;
#else
        std::vector<unsigned char> png;
        SDL_RWops* stream = intoBytes(png);
        if (!stream || IMG_SavePNG_RW(s, stream, 1) != 0 || png.empty()) {
            error = std::string("cannot make the picture for ") + file.string() + ": " + IMG_GetError();
            ok = false;
        } else if (std::string why = writeWholeFile(file, png); !why.empty()) {
            error = "cannot write " + file.string() + ": " + why;
            ok = false;
        }
#endif
    }
    if (s) SDL_FreeSurface(s);
    SDL_RenderPresent(renderer_);
    ++framesDrawn_;
    engine_.markDrawn();
    shown_ = std::move(list);
    forceDraw_ = false;
    return ok;
}

}  // namespace platform::sdl
