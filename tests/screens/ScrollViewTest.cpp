// The scroll view on its own: a viewport, a grid of buttons in its content,
// and a finger.

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Mirror.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// Seconds in a frame: 30 frames pass 0.3 s and 600 pass 6 s, which is how the waits below are
// meant.
constexpr float kScrollFrame = 0.01f;

// A viewport of 1000 x 500 at y = 200; 40 cells of 100 x 100 in rows of 4
// with 20 of spacing and 10 of padding above and below: content 1200 high.
class ScrollViewTest : public ::testing::Test {
protected:
    // Builds the scene and runs one frame before the test body starts. The listeners hold `this`
    // and write to clicked, so a test reads its clicks from there.
    void SetUp() override {
        engine.log().setEcho(false);
        engine.registerScene("list", [this](Scene& s) {
            SceneObject& view = s.create("View");
            view.add<UiRect>(Rect{0, 200, 1000, 500}).clipChildren = true;
            view.add<ScrollView>();
            SceneObject& content = s.create("Content", &view);
            // The height is left at 0 because the grid sets it: 10 rows of 100, 9 gaps of 20 and
            // two paddings of 10 make 1000 + 180 + 20 = 1200.
            content.add<UiRect>(Rect{0, 0, 1000, 0});
            auto& grid = content.add<GridLayout>();
            grid.columns = 4;
            grid.cellSize = {100, 100};
            grid.spacing = {20, 20};
            grid.paddingLeft = 10;
            grid.paddingTop = 10;
            grid.paddingBottom = 10;
            for (int i = 0; i < 40; ++i) {
                SceneObject& cell = s.create("Cell_" + std::to_string(i), &content);
                cell.add<UiRect>(Rect{0, 0, 100, 100});
                // The index is captured by value, so clicked holds cell numbers in the order of
                // the clicks.
                cell.add<Button>().addListener([this, i] { clicked.push_back(i); });
            }
            // A button below the viewport, which ends at y = 700. Its -1 cannot be mistaken for a
            // cell number.
            SceneObject& outside = s.create("Outside");
            outside.add<UiRect>(Rect{0, 800, 1000, 200});
            outside.add<Button>().addListener([this] { clicked.push_back(-1); });
        });
        engine.loadSceneNow("list");
        platform.runFrames(1, kScrollFrame);
    }

    ScrollView& view() { return *engine.scene()->find("View")->get<ScrollView>(); }
    // The rect in canvas coordinates, with the parents' places and the scroll counted in. It is
    // looked up anew on each call, so it follows the content as it moves.
    Rect rectOf(const std::string& name) { return engine.scene()->find(name)->get<UiRect>()->canvasRect(); }
    Vec2 middleOf(const std::string& name) {
        Rect r = rectOf(name);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // The pointer moves before it goes down so that the press lands on `at`, and the frame lets
    // the engine handle it before the test goes on.
    void press(Vec2 at) {
        platform.pointerMove(at);
        platform.pointerDown();
        platform.runFrames(1, kScrollFrame);
    }
    void moveTo(Vec2 at) {
        platform.pointerMove(at);
        platform.runFrames(1, kScrollFrame);
    }
    // Lifts the finger where the last move left it. The pointer stays there afterwards, which the
    // wheel tests rely on.
    void release() {
        platform.pointerUp();
        platform.runFrames(1, kScrollFrame);
    }
    // A drag of `dy` in `steps` frames, released at once.
    void drag(Vec2 from, float dy, int steps) {
        press(from);
        // Counts from 1, so the first step already moves and the last lands exactly on from.y +
        // dy. A `dy` of -150 in 5 steps moves 30 pixels a frame.
        for (int i = 1; i <= steps; ++i) moveTo({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
        release();
    }

    // Declared before platform, which is built from a reference to it: members are constructed in
    // this order and destroyed in reverse.
    Engine engine;
    platform::headless::HeadlessPlatform platform{engine};
    std::vector<int> clicked;
};

// A column is 100 + 20 wide, so Cell_3 stands at 10 + 3 * 120 = 370, and Cell_4 opens the second
// row at 200 + 10 + 120 = 330. The scroll range is the content less the viewport, 1200 - 500 =
// 700.
TEST_F(ScrollViewTest, TheGridPlacesCellsInRowsAndSizesTheContent) {
    EXPECT_EQ(rectOf("Cell_0"), (Rect{10, 210, 100, 100}));
    EXPECT_EQ(rectOf("Cell_3"), (Rect{370, 210, 100, 100}));
    EXPECT_EQ(rectOf("Cell_4"), (Rect{10, 330, 100, 100}));
    EXPECT_FLOAT_EQ(view().contentHeight(), 1200);
    EXPECT_FLOAT_EQ(view().scrollRange(), 700);

    // A switched-off cell gives up its place.
    engine.scene()->find("Cell_1")->setActive(false);
    // Read with no frame in between, so the layout has to be right straight after the switch.
    // Cell_2 takes the second place, at 10 + 120 = 130.
    EXPECT_EQ(rectOf("Cell_2"), (Rect{130, 210, 100, 100}));
}

// Cell_0 stands at 210 - (1 - y) * 700, so 0.5 puts it 350 higher. Values outside 0 to 1 are held
// to the nearer end, while x is kept as it was set though the list moves only up and down.
TEST_F(ScrollViewTest, TheNormalizedPositionMovesTheContentOneIsTheTop) {
    struct Case {
        float set;
        float kept;
        float cell0Y;
    };
    for (const Case& c : {Case{1, 1, 210}, Case{0, 0, 210 - 700}, Case{0.5f, 0.5f, 210 - 350}, Case{1.5f, 1, 210},
                          Case{-0.25f, 0, 210 - 700}}) {
        SCOPED_TRACE(c.set);
        view().setNormalizedPosition({0.3f, c.set});
        EXPECT_FLOAT_EQ(view().normalizedPosition().y, c.kept);
        EXPECT_FLOAT_EQ(view().normalizedPosition().x, 0.3f);
        EXPECT_FLOAT_EQ(rectOf("Cell_0").y, c.cell0Y);
        platform.runFrames(2, kScrollFrame);
        EXPECT_FLOAT_EQ(view().normalizedPosition().y, c.kept) << "the position holds while nothing moves";
    }
}

// The wobble of 5 across and 8 up stays below the drag threshold and ends at y = 372, still on
// Cell_5, which spans 330 to 430.
TEST_F(ScrollViewTest, ATapClicksTheCellAndASmallWobbleIsStillATap) {
    press(middleOf("Cell_5"));
    moveTo({middleOf("Cell_5").x + 5, middleOf("Cell_5").y - 8});
    release();
    EXPECT_EQ(clicked, std::vector<int>{5});
    EXPECT_FLOAT_EQ(view().normalizedPosition().y, 1);
}

// The 30 pixels that start the drag are not scrolled; the travel counts from there, so a finger
// 130 above its start has scrolled 100. Starting the drag also lets go of the pressed cell, and
// the release then clicks nothing.
TEST_F(ScrollViewTest, ADragScrollsByTheFingersTravelAndClicksNothing) {
    Vec2 start = middleOf("Cell_5");
    press(start);
    moveTo({start.x, start.y - 30});  // past the threshold: the drag starts here
    moveTo({start.x, start.y - 130});
    EXPECT_TRUE(view().dragging());
    EXPECT_FLOAT_EQ(view().scrolled(), 100);
    EXPECT_FLOAT_EQ(rectOf("Cell_5").y, 330 - 100);
    EXPECT_FALSE(engine.scene()->find("Cell_5")->get<Button>()->pressed);
    // The finger's speed has to fade before the release, or the list would glide on and miss the
    // 100 checked below.
    platform.runFrames(30, kScrollFrame);  // held still: no glide left
    release();
    EXPECT_TRUE(clicked.empty());
    platform.runFrames(30, kScrollFrame);
    EXPECT_NEAR(view().scrolled(), 100, 1);
}

// The speed at release carries the content on and must fall to exactly 0, not just close to it,
// within 6 s. The scrolled distance has to stay within the range throughout the glide's end.
TEST_F(ScrollViewTest, AFlingGlidesOnSlowsDownAndStopsInsideTheContent) {
    drag(middleOf("View"), -150, 5);
    float afterRelease = view().scrolled();
    float speed = view().velocity();
    EXPECT_GT(speed, 0);
    platform.runFrames(10, kScrollFrame);
    EXPECT_GT(view().scrolled(), afterRelease);
    EXPECT_LT(view().velocity(), speed);
    platform.runFrames(600, kScrollFrame);
    EXPECT_EQ(view().velocity(), 0);
    EXPECT_LE(view().scrolled(), view().scrollRange());
    EXPECT_TRUE(clicked.empty());

    // Flung hard the other way, it stops at the top and no further.
    drag(middleOf("View"), 400, 3);
    platform.runFrames(600, kScrollFrame);
    EXPECT_FLOAT_EQ(view().normalizedPosition().y, 1);
    EXPECT_FLOAT_EQ(rectOf("Cell_0").y, 210);
}

TEST_F(ScrollViewTest, APressCatchesAGlideAndTheCatchIsNotAClick) {
    drag(middleOf("View"), -150, 5);
    platform.runFrames(3, kScrollFrame);
    // The list must still be gliding here, or the press would have nothing to catch.
    ASSERT_GT(view().velocity(), 0);
    press(middleOf("View"));
    // Taken after the frame that handled the press, so it is the place where the glide stopped.
    // The next 20 frames must not move it.
    float caught = view().scrolled();
    platform.runFrames(20, kScrollFrame);
    EXPECT_FLOAT_EQ(view().scrolled(), caught);
    release();
    EXPECT_EQ(view().velocity(), 0);
}

// At the bottom Cell_0 stands at 210 - 700 = -490, with its middle at -440. Cell_36 opens the
// tenth row, at 210 + 9 * 120 - 700 = 590, and ends at 690, just inside the viewport's edge at
// 700.
TEST_F(ScrollViewTest, CellsScrolledOutOfTheViewportCannotBeHit) {
    view().setNormalizedPosition({0, 0});
    platform.runFrames(1, kScrollFrame);
    // Cell_0 now lies above the viewport; Cell_36, in the last row, inside it.
    Vec2 hidden = middleOf("Cell_0");
    ASSERT_LT(hidden.y, 200);
    press(hidden);
    release();
    EXPECT_TRUE(clicked.empty());
    press(middleOf("Cell_36"));
    release();
    EXPECT_EQ(clicked, std::vector<int>{36});
}

// The drag runs from y = 900 to 600, which is inside the viewport. The list still stays put,
// because the place of the press decides who owns the drag.
TEST_F(ScrollViewTest, ADragThatStartsOutsideTheViewScrollsNothingAndTheOutsideButtonStillClicks) {
    Vec2 start = middleOf("Outside");
    press(start);
    moveTo({start.x + 3, start.y - 4});
    release();
    EXPECT_EQ(clicked, std::vector<int>{-1});
    drag(start, -300, 5);
    EXPECT_FLOAT_EQ(view().normalizedPosition().y, 1);
}

// Eight cells leave two rows, 10 + 100 + 20 + 100 + 10 = 240 high in a viewport of 500. The range
// is held at 0 rather than going negative, and Cell_0 keeps its place under a drag.
TEST_F(ScrollViewTest, ContentShorterThanTheViewDoesNotMove) {
    for (int i = 8; i < 40; ++i) engine.scene()->destroy(*engine.scene()->find("Cell_" + std::to_string(i)));
    platform.runFrames(1, kScrollFrame);
    EXPECT_FLOAT_EQ(view().scrollRange(), 0);
    drag(middleOf("Cell_5"), -200, 5);
    platform.runFrames(50, kScrollFrame);
    EXPECT_FLOAT_EQ(rectOf("Cell_0").y, 210);
    EXPECT_TRUE(clicked.empty());
}

}  // namespace

// The cases run on from one another: each turn starts where the last one left the list. Negative
// notches scroll down, and both ends clamp. The table holds for a wheelStep from 700 / 21, about
// 34, up to 350; outside that the third turn would miss the end or the first would run past it.
TEST_F(ScrollViewTest, TheMouseWheelScrollsTheViewUnderThePointerByItsStepPerNotch) {
    struct Case {
        float notches;
        float scrolled;  // from the top, after the turn
    };
    // Down two notches, up one, down past the end, up past the top.
    const float step = view().wheelStep;
    platform.pointerMove(middleOf("Cell_5"));
    for (const Case& c : {Case{-2, 2 * step}, Case{1, step}, Case{-20, 700}, Case{30, 0}}) {
        SCOPED_TRACE(c.notches);
        engine.input().reportWheel({0, c.notches});
        platform.runFrames(1, kScrollFrame);
        EXPECT_FLOAT_EQ(view().scrolled(), c.scrolled);
        // The content is in place within the frame of the turn; the wheel starts no glide.
        EXPECT_FLOAT_EQ(rectOf("Cell_0").y, 210 - c.scrolled);
    }
    EXPECT_TRUE(clicked.empty()) << "a turn of the wheel clicks nothing";
    EXPECT_EQ(engine.input().wheel().y, 0) << "the list took the turn";

    // Over no list the wheel scrolls nothing; and a finger holding the list keeps it.
    platform.pointerMove(middleOf("Outside"));
    engine.input().reportWheel({0, -1});
    platform.runFrames(1, kScrollFrame);
    EXPECT_FLOAT_EQ(view().scrolled(), 0);
    // The list is at the top, where a notch down would scroll it by one step. With the finger down
    // the turn must change nothing.
    press(middleOf("Cell_5"));
    engine.input().reportWheel({0, -1});
    platform.runFrames(1, kScrollFrame);
    EXPECT_FLOAT_EQ(view().scrolled(), 0);
    release();
}

// The drag leaves the pointer at (500, 300), inside the viewport, so the turn reaches the list
// without another move. One notch ends the glide, and the place it leaves must hold for the next
// 10 frames.
TEST_F(ScrollViewTest, TheWheelCatchesAGlide) {
    drag(middleOf("View"), -150, 5);
    ASSERT_TRUE(view().gliding());
    engine.input().reportWheel({0, 1});
    platform.runFrames(1, kScrollFrame);
    EXPECT_FALSE(view().gliding());
    float after = view().scrolled();
    platform.runFrames(10, kScrollFrame);
    EXPECT_FLOAT_EQ(view().scrolled(), after);
}

// Mirroring in a width of 1000 moves a left edge x to 1000 - x - width: Cell_0 goes from 75 to
// 725, Cell_2 from 575 to 225 and Back from 20 to 880. Cell_3 still opens the second row, now from
// the right. Title has 140 free on both sides, so its rect stays and only its alignment turns.
TEST(GridLayoutTest, RightToLeftRowsStartAtTheRightAndMirroringTwiceRestoresTheLayout) {
    Engine e;
    e.registerScene("grid", [](Scene& s) {
        SceneObject& content = s.create("Content");
        content.add<UiRect>(Rect{0, 0, 1000, 0});
        auto& grid = content.add<GridLayout>();
        grid.columns = 3;
        grid.cellSize = {200, 100};
        grid.spacing = {50, 20};
        grid.paddingLeft = 75;
        for (int i = 0; i < 4; ++i) s.create("Cell_" + std::to_string(i), &content).add<UiRect>(Rect{0, 0, 200, 100});
        SceneObject& bar = s.create("Bar");
        bar.add<UiRect>(Rect{0, 0, 1000, 140});
        s.create("Back", &bar).add<UiRect>(Rect{20, 20, 100, 100});
        s.create("Title", &bar).add<UiRect>(Rect{140, 0, 720, 140});
        s.find("Title")->add<Label>().align = TextAlign::Left;
    });
    e.loadSceneNow("grid");
    Scene& s = *e.scene();
    auto at = [&](const char* name) { return s.find(name)->get<UiRect>()->canvasRect(); };
    SceneObject& content = *s.find("Content");
    SceneObject& bar = *s.find("Bar");
    mirrorHorizontally(content, 1000);
    mirrorHorizontally(bar, 1000);
    EXPECT_EQ(at("Cell_0"), (Rect{725, 0, 200, 100}));
    EXPECT_EQ(at("Cell_2"), (Rect{225, 0, 200, 100}));
    EXPECT_EQ(at("Cell_3"), (Rect{725, 120, 200, 100}));
    EXPECT_EQ(at("Back"), (Rect{880, 20, 100, 100}));
    EXPECT_EQ(at("Title"), (Rect{140, 0, 720, 140}));
    EXPECT_EQ(s.find("Title")->get<Label>()->align, TextAlign::Right);
    // Mirroring is its own inverse, so a second pass has to give back the first numbers exactly,
    // the alignment included.
    mirrorHorizontally(content, 1000);
    mirrorHorizontally(bar, 1000);
    EXPECT_EQ(at("Cell_0"), (Rect{75, 0, 200, 100}));
    EXPECT_EQ(at("Back"), (Rect{20, 20, 100, 100}));
    EXPECT_EQ(s.find("Title")->get<Label>()->align, TextAlign::Left);
}
