// The loop a host drives one turn at a time (the browser's display frames):
// idle turns draw nothing, and a task posted while the loop is idle (a
// promise of the page settling, such as the clipboard's) runs at the next
// turn, not at the player's next touch.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/sdl/OffscreenVideo.h"

#include <fontconfig/fontconfig.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

TEST(HostLoop, AnIdleLoopDrawsNothingAndATaskPostedWhileIdleRunsAndIsDrawnAtTheNextTurn) {
    sdl_test::useOffscreenVideo();
    engine::Engine e;
    e.log().setEcho(false);
    e.registerScene("menu", [](engine::Scene& s) {
        s.create("Panel").add<engine::UiRect>(engine::Rect{0, 0, 1080, 400});
        s.find("Panel")->add<engine::Image>().color = {0.2f, 0.3f, 0.4f, 1};
    });
    e.loadSceneNow("menu");
    platform::sdl::WindowOptions options;
    options.width = 540;
    options.height = 960;
    std::string error;
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driversKeepTheirOwn;
#endif
    auto window = platform::sdl::SdlPlatform::open(e, options, error);
    if (!window) GTEST_SKIP() << "no offscreen window: " << error;

    int turns = 0;
    while (window->turn(1.0f / 60) && ++turns < 100) {
    }
    ASSERT_LT(turns, 100) << "the menu never went idle";
    const uint64_t drawnWhenIdle = window->framesDrawn();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(window->turn(1.0f / 60));
    EXPECT_EQ(window->framesDrawn(), drawnWhenIdle) << "idle turns draw nothing";

    // As the page's share sheet does when the clipboard's promise settles.
    bool ran = false;
    e.post([&] {
        ran = true;
        engine::SceneObject& note = e.scene()->create("Note");
        note.add<engine::UiRect>(engine::Rect{100, 1700, 880, 100});
        note.add<engine::Image>().color = {1, 1, 1, 1};
    });
    for (int i = 0; i < 3 && !ran; ++i) window->turn(1.0f / 60);
    EXPECT_TRUE(ran) << "the posted task waited for an event";
    for (int i = 0; i < 5 && window->turn(1.0f / 60); ++i) {
    }
    EXPECT_GT(window->framesDrawn(), drawnWhenIdle) << "what the task showed was never drawn";
    window.reset();
    FcFini();
}
