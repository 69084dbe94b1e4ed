#pragma once
// The windowed platform: a portrait SDL2 window (reference 1080 x 1920,
// letterboxed, resizable, sharp on high-DPI screens), the mouse and touch as
// the primary pointer, the keys the game plays by (engine/core/Input.h; a
// phone's back key is "Escape"), sound, and the drawing of each frame. Frames run while something moves; when
// nothing does, the loop sleeps on the event queue.

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/sdl/audio/SdlAudio.h"
#include "platform/sdl/draw/DrawList.h"
#include "platform/sdl/draw/Painter.h"
#include "platform/sdl/text/TextRenderer.h"

namespace platform::sdl {

struct WindowOptions {
    // The size the window wants, in screen coordinates; shrunk (keeping its
    // shape) to fit the desktop.
    int width = 1080;
    int height = 1920;
    std::string title = "Plix";
    // Look the fonts up on a thread of their own while SDL makes the window.
    // Off where no thread can be started (the browser, built without
    // threads): there even trying to start one takes the page down.
    bool fontLookupThread = true;
    // The bars beside the game, when the window is not of its shape.
    std::optional<engine::Color> letterbox;
};

class SdlPlatform {
public:
    // Opens the window, the renderer, the fonts and the sound, and makes the
    // platform the engine's audio output. Null, with `error` set, when no
    // window can be made (no display).
    static std::unique_ptr<SdlPlatform> open(engine::Engine& engine, const WindowOptions& options, std::string& error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The interactive loop, until the window is closed or the game quits, or
    // for `seconds` at most when given.
    void run(std::optional<double> seconds = std::nullopt);

    // Scripted frames: `count` frames of `dt` seconds each, drawn when they
    // change, as fast as they go. Window events are handled; the real mouse
    // and keyboard are not read, so a script alone drives the game.
    void runFrames(int count, float dt);

    // One turn of the interactive loop for a host that owns the loop (the
    // browser calls it once per display frame): the waiting events, then a
    // frame of `dt` seconds when something happened, was posted or still
    // moves. True while frames are wanted; false when the game is idle until
    // the next event or posted task.
    bool turn(float dt);
    void pointerMove(engine::Vec2 screenPixels) { engine_.input().reportPointerMoved(screenPixels); }
    void pointerDown() { engine_.input().reportPointerDown(); }
    void pointerUp() { engine_.input().reportPointerUp(); }
    void key(const std::string& name, bool down) { engine_.input().reportKey(name, down); }
    // A press and its release at once: one press in the next frame (Input::reportKeyPress).
    void keyPress(const std::string& name) { engine_.input().reportKeyPress(name); }

    // Draws the current state and writes it as a PNG file.
    bool screenshot(const std::filesystem::path& file, std::string& error);

    engine::Engine& engine() { return engine_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    const char* rendererName() const;
    TextRenderer& text() { return *text_; }
    SdlAudio& audio() { return *audio_; }
    // Frames drawn and presented so far.
    uint64_t framesDrawn() const { return framesDrawn_; }
    // What the last drawn frame showed.
    const DrawList& shown() const { return shown_; }
    // Seconds each frame took (game step, drawing, presenting) since the last call.
    std::vector<double> takeFrameTimes() { return std::exchange(frameTimes_, {}); }
    // The clock of scripted frames: it advances with every frame.
    std::chrono::system_clock::time_point scriptClock() const { return scriptClock_; }

private:
    explicit SdlPlatform(engine::Engine& engine);
    void updateScreenSize();
    // Handles one event; pointer and keys only when `live`.
    void handle(const SDL_Event& event, bool live);
    // The game's name of a key, and whether holding it down presses it again;
    // no name for the keys the game does not use.
    struct KeyName {
        const char* name = nullptr;
        bool repeats = false;
    };
    static KeyName keyName(const SDL_Keysym& key);
    // Runs one frame and draws it if it looks different; true when more
    // frames are wanted right away.
    bool step(float dt, std::chrono::system_clock::time_point utc);
    void draw(const DrawList& list, UnchangedEnds same);
    engine::Vec2 toDrawable(float windowX, float windowY) const;

    engine::Engine& engine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<SdlAudio> audio_;
    DrawList shown_;
    bool forceDraw_ = true;
    bool busy_ = true;  // turn(): the last frame wanted more
    uint64_t framesDrawn_ = 0;
    std::vector<double> frameTimes_;
    std::optional<SDL_FingerID> finger_;
    double framePeriod_ = 1.0 / 60.0;
    std::chrono::system_clock::time_point scriptClock_ = std::chrono::system_clock::now();
    bool ttfStarted_ = false;
};

}  // namespace platform::sdl
