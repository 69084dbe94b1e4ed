#pragma once
// The automation driver's view of a real window (the desktop's, or the page's
// canvas in the browser): its commands run real, drawn frames.

#include <chrono>

#include "app/core/Driver.h"
#include "platform/sdl/SdlPlatform.h"

namespace app {

class WindowDriverPlatform : public DriverPlatform {
public:
    explicit WindowDriverPlatform(platform::sdl::SdlPlatform& window) : window_(window) {}
    void runFrames(int count, float dt) override { window_.runFrames(count, dt); }
    void pointerMove(engine::Vec2 screen) override { window_.pointerMove(screen); }
    void pointerDown() override { window_.pointerDown(); }
    void pointerUp() override { window_.pointerUp(); }
    void key(const char* name, bool down) override { window_.key(name, down); }
    void keyPress(const char* name) override { window_.keyPress(name); }
    std::chrono::system_clock::time_point now() const override { return window_.scriptClock(); }

private:
    platform::sdl::SdlPlatform& window_;
};

}  // namespace app
