#pragma once
// The headless platform: no window, no sound. The caller advances the clock
// frame by frame and feeds the pointer; tests, the bot and the automation
// driver run the real game through it.

#include <chrono>

#include "engine/Engine.h"

namespace platform::headless {

class HeadlessPlatform {
public:
    // The UTC clock starts at `start` and advances with every frame.
    explicit HeadlessPlatform(engine::Engine& engine,
                              std::chrono::system_clock::time_point start = std::chrono::system_clock::now());

    // Runs `count` frames of `dt` seconds each.
    void runFrames(int count, float dt);
    void runFor(double seconds, float dt);

    // Pointer in screen pixels (origin top left); press and release take
    // effect in the next frame.
    void pointerMove(engine::Vec2 screen) { engine_.input().reportPointerMoved(screen); }
    void pointerDown() { engine_.input().reportPointerDown(); }
    void pointerUp() { engine_.input().reportPointerUp(); }
    void key(const char* name, bool down) { engine_.input().reportKey(name, down); }
    // A press and its release at once: one press in the next frame (Input::reportKeyPress).
    void keyPress(const char* name) { engine_.input().reportKeyPress(name); }

    std::chrono::system_clock::time_point now() const { return clock_; }
    engine::Engine& engine() { return engine_; }

private:
    engine::Engine& engine_;
    std::chrono::system_clock::time_point clock_;
};

}  // namespace platform::headless
