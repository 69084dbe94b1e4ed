// The page swiper on a bare panel: a real engine and frame loop, the pointer
// fed through the headless platform. The screen is 1080 pixels wide, so one
// canvas pixel is one screen pixel and the panel is 1080 wide.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Ui.h"
#include "game/screens/PageSwiper.h"
#include "platform/headless/HeadlessPlatform.h"

using game::screens::PageSwiper;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPage = 1080;

struct SwiperSetup {
    int totalPages = 3;
    int currentPage = 1;
    float pageWide = kPage;
    float padding = 0;
};

class SwiperTest : public ::testing::Test {
protected:
    void build(SwiperSetup setup) {
        engine.registerScene("Pages", [this, setup](engine::Scene& scene) {
            panel = &scene.create("MainPanel");
            panel->add<engine::UiRect>(engine::Rect{0, 300, kPage, 1300});
            swiper = &panel->add<PageSwiper>();
            swiper->totalPages = setup.totalPages;
            swiper->currentPage = setup.currentPage;
            swiper->pageWide = setup.pageWide;
            swiper->padding = setup.padding;
        });
        engine.loadSceneNow("Pages");
    }

    // Press at x = 500, move by dx over a few frames, release.
    void drag(float dx, int moves = 3) {
        platform.pointerMove({500, 900});
        platform.pointerDown();
        platform.runFrames(1, kFrame);
        for (int i = 1; i <= moves; ++i) {
            platform.pointerMove({500 + dx * static_cast<float>(i) / static_cast<float>(moves), 900});
            platform.runFrames(1, kFrame);
        }
        platform.pointerUp();
        platform.runFrames(1, kFrame);
    }

    void settle() { platform.runFor(1.0, kFrame); }
    float x() const { return panel->position().x; }
    float rectX() const { return panel->get<engine::UiRect>()->rect.x; }

    engine::Engine engine;
    platform::headless::HeadlessPlatform platform{engine};
    engine::SceneObject* panel = nullptr;
    PageSwiper* swiper = nullptr;
};

TEST_F(SwiperTest, ThePanelFollowsThePointerSidewaysOnlyWhileDragged) {
    build({});
    platform.pointerMove({500, 900});
    platform.pointerDown();
    platform.runFrames(1, kFrame);
    platform.pointerMove({380, 1400});
    platform.runFrames(1, kFrame);
    EXPECT_TRUE(swiper->dragging());
    EXPECT_FLOAT_EQ(x(), -120);
    EXPECT_FLOAT_EQ(rectX(), -120);
    EXPECT_FLOAT_EQ(panel->get<engine::UiRect>()->rect.y, 300);
    EXPECT_FLOAT_EQ(panel->position().y, 300);
}

TEST_F(SwiperTest, AReleasePastTheThresholdTurnsThePageAndOneBelowSpringsBack) {
    struct Case {
        const char* what;
        float dx;
        int page;
        float rest;
    };
    // p = -dx / 1080; the threshold is 0.2, i.e. 216 pixels.
    for (const Case& c : {Case{"exactly at the threshold, left", -216, 2, -kPage},
                          Case{"just below it, left", -215.9f, 1, 0},
                          Case{"exactly at the threshold, right", 216, 0, kPage},
                          Case{"just below it, right", 215.9f, 1, 0},
                          Case{"far to the left", -700, 2, -kPage},
                          Case{"no move at all", 0, 1, 0}}) {
        SCOPED_TRACE(c.what);
        build({});
        drag(c.dx);
        settle();
        EXPECT_EQ(swiper->currentPage, c.page);
        EXPECT_FLOAT_EQ(x(), c.rest);
        EXPECT_FLOAT_EQ(swiper->restingPlace().x, c.rest);
        EXPECT_FLOAT_EQ(rectX(), c.rest);
    }
}

TEST_F(SwiperTest, OnePageStepIsThePageWidthPlusThePadding) {
    build({3, 1, 1000, 40});
    drag(-400);
    settle();
    EXPECT_EQ(swiper->currentPage, 2);
    EXPECT_FLOAT_EQ(x(), -1040);
    // The next drag starts from the new resting place.
    drag(400);
    settle();
    EXPECT_EQ(swiper->currentPage, 1);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(SwiperTest, TheEndsHoldTheirPage) {
    struct Case {
        const char* what;
        SwiperSetup setup;
        float dx;
        int page;
    };
    for (const Case& c : {Case{"last page, long drag left", {3, 2}, -900, 2},
                          Case{"first page, long drag right", {3, 0}, 900, 0},
                          Case{"a single page, left", {1, 0}, -900, 0},
                          Case{"a single page, right", {1, 0}, 900, 0}}) {
        SCOPED_TRACE(c.what);
        build(c.setup);
        drag(c.dx);
        EXPECT_NE(x(), 0) << "the panel followed the drag";
        settle();
        EXPECT_EQ(swiper->currentPage, c.page);
        EXPECT_FLOAT_EQ(x(), 0);
        EXPECT_FLOAT_EQ(swiper->restingPlace().x, 0);
    }
}

TEST_F(SwiperTest, WithTheConstructionValuesOneDragRightTurnsToPageZeroAndNoFurther) {
    engine.registerScene("Pages", [this](engine::Scene& scene) {
        panel = &scene.create("MainPanel");
        panel->add<engine::UiRect>(engine::Rect{0, 300, kPage, 1300});
        swiper = &panel->add<PageSwiper>();
        swiper->pageWide = kPage;  // only the width differs from the construction values
    });
    engine.loadSceneNow("Pages");
    EXPECT_EQ(swiper->totalPages, 1);
    EXPECT_EQ(swiper->currentPage, 1);
    EXPECT_FLOAT_EQ(swiper->percentThreshold, 0.2f);
    EXPECT_FLOAT_EQ(swiper->easing, 0.5f);

    drag(500);
    settle();
    EXPECT_EQ(swiper->currentPage, 0);
    EXPECT_FLOAT_EQ(x(), kPage);
    for (float dx : {500.0f, -500.0f}) {
        drag(dx);
        settle();
        EXPECT_EQ(swiper->currentPage, 0);
        EXPECT_FLOAT_EQ(x(), kPage);
    }
}

TEST_F(SwiperTest, TheGlideTakesThirtyOrThirtyOneFrameStepsAndEndsExactlyOnTarget) {
    for (float dx : {-400.0f, 150.0f}) {
        SCOPED_TRACE(dx);
        build({});
        drag(dx);  // the release frame runs the first step
        const float target = dx < 0 ? -kPage : 0;
        engine::Scene& scene = *engine.scene();
        ASSERT_EQ(scene.routineCount(), 1u);
        int steps = 1;
        float last = x();
        while (true) {
            platform.runFrames(1, kFrame);
            if (scene.routineCount() == 0) break;
            ++steps;
            // Smooth and one way: every step brings the panel nearer the target.
            EXPECT_LE(std::abs(x() - target), std::abs(last - target));
            last = x();
            ASSERT_LT(steps, 100);
        }
        EXPECT_TRUE(steps == 30 || steps == 31) << steps;
        EXPECT_EQ(x(), target);
        EXPECT_EQ(swiper->restingPlace().x, target);
    }
}

TEST_F(SwiperTest, ANewDragDuringAGlideLetsTheGlideFinishAndThenDragsFromWhereItEnded) {
    build({});
    drag(-400);
    platform.runFrames(10, kFrame);
    const float midway = x();
    ASSERT_LT(midway, -400);
    ASSERT_GT(midway, -kPage);
    EXPECT_FLOAT_EQ(swiper->restingPlace().x, midway);

    platform.pointerMove({500, 900});
    platform.pointerDown();
    platform.runFrames(1, kFrame);
    platform.pointerMove({800, 900});
    platform.runFrames(3, kFrame);
    EXPECT_LT(x(), midway) << "the glide still places the panel";
    settle();
    // The glide has ended on page 2; the held pointer now drags from there.
    EXPECT_FLOAT_EQ(x(), -kPage + 300);
    platform.pointerUp();
    platform.runFrames(1, kFrame);
    settle();
    EXPECT_EQ(swiper->currentPage, 1);
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(SwiperTest, TheMouseWheelTurnsOnePagePerNotchAndNotPastTheEnds) {
    build({});  // page 1 of 3, resting at 0
    auto turn = [&](engine::Vec2 notches) {
        engine.input().reportWheel(notches);
        platform.runFrames(1, kFrame);
    };
    // Down a notch: the next page, gliding as a drag does.
    turn({0, -1});
    EXPECT_EQ(swiper->currentPage, 2);
    EXPECT_FLOAT_EQ(swiper->restingPlace().x, -kPage);
    // Turns during the glide do not run on past it.
    turn({0, 1});
    turn({0, 1});
    settle();
    EXPECT_EQ(swiper->currentPage, 2);
    EXPECT_FLOAT_EQ(x(), -kPage);
    // The last page holds; a touchpad's fractions add up to one page back.
    turn({0, -1});
    settle();
    EXPECT_EQ(swiper->currentPage, 2);
    turn({0, 0.4f});
    turn({0, 0.4f});
    EXPECT_EQ(swiper->currentPage, 2);
    turn({-0.3f, 0});
    EXPECT_EQ(swiper->currentPage, 1);
    settle();
    EXPECT_FLOAT_EQ(x(), 0);
    // Up twice from page 1 reaches page 0 and stops there.
    turn({0, 1});
    settle();
    turn({0, 1});
    settle();
    EXPECT_EQ(swiper->currentPage, 0);
    EXPECT_FLOAT_EQ(x(), kPage);
}

}  // namespace
