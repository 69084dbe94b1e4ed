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
        engine::Vec2 n = plix_sdl::wheelNotches(e);
        EXPECT_FLOAT_EQ(n.x, c.notches.x);
        EXPECT_FLOAT_EQ(n.y, c.notches.y);
    }
}
