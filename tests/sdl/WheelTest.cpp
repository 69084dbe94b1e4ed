// SDL's mouse wheel events as the game's notches.

#include <gtest/gtest.h>

#include "platform/sdl/SdlWheel.h"

TEST(Wheel, NotchesAwayFromThePlayerArePositiveWhicheverWayTheSystemTurnsThem) {
    struct Case {
        float x, y;
        Uint32 direction;
        engine::Vec2 notches;
    };
    for (const Case& c : {Case{0, 1, SDL_MOUSEWHEEL_NORMAL, {0, 1}}, Case{0, -2, SDL_MOUSEWHEEL_NORMAL, {0, -2}},
                          Case{0, 1, SDL_MOUSEWHEEL_FLIPPED, {0, -1}}, Case{0.25f, -0.5f, SDL_MOUSEWHEEL_NORMAL, {0.25f, -0.5f}},
                          Case{1, 0, SDL_MOUSEWHEEL_FLIPPED, {-1, 0}}}) {
        SDL_MouseWheelEvent e{};
        e.type = SDL_MOUSEWHEEL;
        e.preciseX = c.x;
        e.preciseY = c.y;
        e.x = static_cast<Sint32>(c.x);
        e.y = static_cast<Sint32>(c.y);
        e.direction = c.direction;
        engine::Vec2 n = platform::sdl::wheelNotches(e);
        EXPECT_FLOAT_EQ(n.x, c.notches.x);
        EXPECT_FLOAT_EQ(n.y, c.notches.y);
    }
}

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/sdl/OffscreenVideo.h"

#include <fontconfig/fontconfig.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// A wheel event from SDL's queue reaches the list under the mouse, through
// the window's own loop (SDL's offscreen video: no display needed).
TEST(Wheel, AWheelEventFromTheWindowScrollsTheListUnderTheMouse) {
    sdl_test::useOffscreenVideo();
    engine::Engine e;
    e.log().setEcho(false);
    e.registerScene("list", [](engine::Scene& s) {
        engine::SceneObject& view = s.create("View");
        view.add<engine::UiRect>(engine::Rect{0, 200, 1080, 800}).clipChildren = true;
        view.add<engine::ScrollView>();
        engine::SceneObject& content = s.create("Content", &view);
        content.add<engine::UiRect>(engine::Rect{0, 0, 1080, 0});
        auto& grid = content.add<engine::GridLayout>();
        grid.cellSize = {1080, 200};
        for (int i = 0; i < 20; ++i) s.create("Row" + std::to_string(i), &content).add<engine::UiRect>();
    });
    e.loadSceneNow("list");
    std::string error;
    platform::sdl::WindowOptions options;
    options.width = 540;
    options.height = 960;
#if defined(__SANITIZE_ADDRESS__)
    // What SDL's video and drawing drivers keep for the whole process is
    // theirs; the game's own allocations are checked by the headless tests.
    __lsan::ScopedDisabler driversKeepTheirOwn;
#endif
    auto platform = platform::sdl::SdlPlatform::open(e, options, error);
    if (!platform) GTEST_SKIP() << "no offscreen window: " << error;
    auto* view = e.scene()->find("View")->get<engine::ScrollView>();
    ASSERT_FLOAT_EQ(view->scrolled(), 0);

    int w = 0;
    int h = 0;
    SDL_GetWindowSize(platform->window(), &w, &h);
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(platform->window());
    event.wheel.y = -2;
    event.wheel.preciseY = -2;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = w / 2;
    event.wheel.mouseY = h / 2;  // inside the list
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    platform->run(0.3);
    EXPECT_FLOAT_EQ(view->scrolled(), 2 * view->wheelStep);

    // Above the list the wheel scrolls nothing.
    event.wheel.mouseY = h / 20;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    platform->run(0.3);
    EXPECT_FLOAT_EQ(view->scrolled(), 2 * view->wheelStep);
    platform.reset();
    FcFini();  // fontconfig's caches, so that the leak checker sees only our allocations
}
