// The paged level grid, run for real in its own scene inside the game.

#include <gtest/gtest.h>

#include "game/data/Manager.h"
#include "game/scenes/PagedLevelGridScene.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/PageSwiper.h"
#include "tests/screens/ScreenOptions.h"

using support_test::GameHarness;
using screens_test::screens;

namespace {

// Loads the paged grid's scene inside the running game and checks its page setup, then a swipe and
// the way back to the menu. This helper finds the grid's behaviour in the current scene and throws
// when there is none, so callers can use the reference without a null check.
game::screens::LevelSelect& pagedGrid(GameHarness& s) {
    auto* g = s.engine().scene()->findBehaviour<game::screens::LevelSelect>();
    if (!g) throw std::runtime_error("no LevelSelect");
    return *g;
}

TEST(PagedLevelGrid, StartsOnPageZeroOfOnePagePerBoardSizeScaledToTheScreen) {
    struct Case {
        int width;
        int height;
        float pageWide;
    };
    for (const Case& c : {Case{1080, 1920, 1080}, Case{540, 960, 540}, Case{1440, 2560, 1440}}) {
        SCOPED_TRACE(c.width);
        support_test::HarnessOptions setup = screens();
        setup.width = c.width;
        setup.height = c.height;
        GameHarness s(setup);
        s.engine().loadSceneNow(game::scenes::kPagedLevelGridScene);
        s.frames(1);
        game::screens::PageSwiper* swiper = pagedGrid(s).swiper();
        ASSERT_NE(swiper, nullptr);
        EXPECT_EQ(swiper->currentPage, 0);
        EXPECT_EQ(swiper->totalPages, 11);
        EXPECT_EQ(pagedGrid(s).levelTypes.levelTypes.size(), 11u);
        // The page width follows the screen: a 540 pixel wide screen gives pages of 540, so one
        // page fills it exactly.
        EXPECT_FLOAT_EQ(swiper->pageWide, c.pageWide);
        EXPECT_FLOAT_EQ(swiper->padding, 0);
        // Compares addresses, so the swiper must sit on MainPanel itself and not on a child.
        EXPECT_EQ(&swiper->object(), &s.object("MainPanel"));
    }
}

TEST(PagedLevelGrid, ASwipeShowsTheNextSizeAndTheBackButtonLeadsToTheMenuAtOnce) {
    GameHarness s(screens());
    s.engine().loadSceneNow(game::scenes::kPagedLevelGridScene);
    s.frames(1);
    // A card counts as visible only when it lies wholly within 0 to 1080 canvas pixels. During a
    // glide there may be none, and the result is then empty.
    auto visibleTitle = [&] {
        // The page whose card lies inside the window.
        for (int i = 0; i < 11; ++i) {
            auto r = s.object("PageCard" + std::to_string(i)).get<engine::UiRect>()->canvasRect();
            if (r.x >= 0 && r.x + r.width <= 1080) return s.text("PageTitle" + std::to_string(i));
        }
        return std::string();
    };
    EXPECT_EQ(visibleTitle(), "5x5");

    s.platform().pointerMove({800, 900});
    s.platform().pointerDown();
    s.frames(1);
    // From 800 to 300 the pointer moves 500 pixels left, about 0.46 of a 1080 page and well past a
    // turning threshold of 0.2.
    for (float x : {700.0f, 500.0f, 300.0f}) {
        s.platform().pointerMove({x, 900});
        s.frames(1);
    }
    s.platform().pointerUp();
    // Gives the glide time to end before the card positions are read.
    s.runFor(0.6);
    EXPECT_EQ(pagedGrid(s).swiper()->currentPage, 1);
    EXPECT_EQ(visibleTitle(), "6x6");

    // No extra time is run after this tap, unlike after Play on the menu, where the scene changes
    // only after a wait.
    s.tap("BackButton");
    EXPECT_EQ(s.sceneName(), "MainMenu");
}

}  // namespace
