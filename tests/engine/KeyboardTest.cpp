// The keys as the game reads them (a press counts once, a taken press is
// gone), and the keyboard's focus over a screen's buttons: Tab and Shift+Tab
// in reading order, the arrows to the nearest button that way, Enter pressing,
// a card over the screen keeping the focus to itself, a scroll view following
// the focus, and a pointer press putting the focus away.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

TEST(Keys, EveryPressCountsOnceAndATakenOneIsGone) {
    Input in;
    // A press and its release between two frames is still one press.
    in.reportKey("Enter", true);
    in.reportKey("Enter", false);
    EXPECT_FALSE(in.keyPressed("Enter")) << "not before the next frame";
    in.beginFrame();
    EXPECT_EQ(in.keyPresses("Enter"), 1);
    EXPECT_FALSE(in.keyHeld("Enter")) << "let go already";
    in.beginFrame();
    EXPECT_FALSE(in.keyPressed("Enter"));
    // A press reported as one (a back key) is one press, held until a fixed step has seen it.
    in.reportKeyPress("Escape");
    in.reportKeyPress("Escape");
    in.beginFrame();
    EXPECT_EQ(in.keyPresses("Escape"), 2);
    EXPECT_TRUE(in.keyHeld("Escape"));
    in.endSeenPresses();
    EXPECT_FALSE(in.keyHeld("Escape"));

    // Held down, a key presses once; the platform's repeats press again.
    in.reportKey("ArrowLeft", true);
    in.reportKey("ArrowLeft", true);
    in.reportKey("ArrowLeft", true, true);
    in.beginFrame();
    EXPECT_EQ(in.keyPresses("ArrowLeft"), 2);
    // Taking one press leaves the other; the key stops counting as held until let go.
    EXPECT_TRUE(in.takeKeyPress("ArrowLeft"));
    EXPECT_EQ(in.keyPresses("ArrowLeft"), 1);
    EXPECT_FALSE(in.keyHeld("ArrowLeft"));
    EXPECT_FALSE(in.takeKeyPress("Escape"));
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld("ArrowLeft")) << "still down, but its press was taken";
    EXPECT_FALSE(in.anyKeyPressed());
    in.reportKey("ArrowLeft", false);
    in.beginFrame();
    in.reportKey("ArrowLeft", true);
    EXPECT_TRUE(in.hasPendingEvents());
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld("ArrowLeft")) << "let go and pressed again";
}

// A screen of buttons: a row of three at the top, one wide button under them,
// and a scroll view of six cells, two a row, of which the viewport shows two rows.
struct Screen {
    Engine e;
    std::vector<std::string> clicked;

    Screen() {
        e.registerScene("s", [this](Scene& scene) {
            auto button = [&](const std::string& name, Rect r, SceneObject* parent = nullptr) -> SceneObject& {
                SceneObject& o = scene.create(name, parent);
                o.add<UiRect>(r);
                o.add<Image>().cornerRadius = 10;
                o.add<Button>().addListener([this, name] { clicked.push_back(name); });
                return o;
            };
            button("left", {100, 100, 200, 100});
            button("middle", {400, 110, 200, 100});
            button("right", {700, 100, 200, 100});
            button("wide", {100, 300, 800, 100});
            SceneObject& list = scene.create("list");
            list.add<UiRect>(Rect{100, 500, 800, 440}).clipChildren = true;
            auto& view = list.add<ScrollView>();
            view.contentName = "Content";
            SceneObject& content = scene.create("Content", &list);
            content.add<UiRect>(Rect{0, 0, 800, 660});
            auto& grid = content.add<GridLayout>();
            grid.columns = 2;
            grid.cellSize = {400, 220};
            for (int i = 0; i < 6; ++i) button("cell" + std::to_string(i), {0, 0, 400, 220}, &content);
        });
        e.loadSceneNow("s");
    }
    void press(const char* key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            e.input().reportKeyPress(key);
            e.frame(0.02f, {});
        }
    }
    std::string focused() {
        SceneObject* o = e.keyboardFocus().focusedObject(e);
        return o ? o->name() : "";
    }
    ScrollView& list() { return *e.scene()->find("list")->get<ScrollView>(); }
};

TEST(KeyboardFocus, TabWalksTheButtonsInReadingOrderAndRoundAgain) {
    Screen s;
    EXPECT_EQ(s.focused(), "") << "no focus before a key";
    std::vector<std::string> seen;
    for (int i = 0; i < 11; ++i) {
        s.press("Tab");
        seen.push_back(s.focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"left", "middle", "right", "wide", "cell0", "cell1", "cell2", "cell3",
                                              "cell4", "cell5", "left"}));
    s.press("Shift+Tab", 2);
    EXPECT_EQ(s.focused(), "cell4");
    // Right to left, a row reads from the right.
    s.e.keyboardFocus().rightToLeft = true;
    s.e.keyboardFocus().clear();
    s.press("Tab", 2);
    EXPECT_EQ(s.focused(), "middle");
    EXPECT_TRUE(s.clicked.empty()) << "moving the focus presses nothing";
}

TEST(KeyboardFocus, ArrowsGoToTheNearestButtonThatWayAndEnterPressesIt) {
    Screen s;
    s.press("ArrowRight");
    EXPECT_EQ(s.focused(), "left") << "the first arrow brings the focus up where reading starts";
    struct Step {
        const char* key;
        const char* to;
    };
    for (const Step& step : {Step{"ArrowRight", "middle"}, Step{"ArrowRight", "right"}, Step{"ArrowRight", "right"},
                             Step{"ArrowDown", "wide"}, Step{"ArrowDown", "cell0"}, Step{"ArrowRight", "cell1"},
                             Step{"ArrowDown", "cell3"}, Step{"ArrowUp", "cell1"}, Step{"ArrowUp", "wide"},
                             Step{"ArrowUp", "middle"}, Step{"ArrowLeft", "left"}}) {
        s.press(step.key);
        EXPECT_EQ(s.focused(), step.to) << step.key;
    }
    s.press("Enter");
    s.press("Space");
    EXPECT_EQ(s.clicked, (std::vector<std::string>{"left", "left"}));
    // A press the screen took for itself does not press the button too.
    s.e.input().reportKey("Enter", true);
    s.e.input().reportKey("Enter", false);
    s.e.input().beginFrame();
    s.e.input().takeKeyPress("Enter");
    processUiKeys(s.e);
    EXPECT_EQ(s.clicked.size(), 2u);
}

TEST(KeyboardFocus, TheListScrollsToShowTheFocusedCell) {
    Screen s;
    s.press("Tab", 5);
    ASSERT_EQ(s.focused(), "cell0");
    EXPECT_FLOAT_EQ(s.list().scrolled(), 0);
    s.press("ArrowDown", 2);
    ASSERT_EQ(s.focused(), "cell4");
    // The third row (440 to 660 of the content) ends at the viewport's bottom.
    EXPECT_NEAR(s.list().scrolled(), 220, 0.5);
    s.press("ArrowUp", 2);
    EXPECT_NEAR(s.list().scrolled(), 0, 0.5);
}

TEST(KeyboardFocus, ACardOverTheScreenKeepsTheFocusAndAPointerPressPutsItAway) {
    Screen s;
    s.press("Tab");
    ASSERT_EQ(s.focused(), "left");
    // A card over the whole canvas, with one button of its own.
    Scene& scene = *s.e.scene();
    SceneObject& card = scene.create("card");
    card.add<UiRect>(Rect{0, 0, 1080, 1920}).layer = 100;
    card.add<Image>().blocksPointer = true;
    SceneObject& close = scene.create("close", &card);
    close.add<UiRect>(Rect{900, 50, 100, 100}).layer = 100;
    close.add<Button>();
    EXPECT_EQ(keyboardButtons(s.e).size(), 1u);
    s.press("Tab");
    EXPECT_EQ(s.focused(), "close");
    s.press("ArrowLeft");
    EXPECT_EQ(s.focused(), "close") << "nothing under the card is in reach";
    card.setActive(false);
    EXPECT_EQ(keyboardButtons(s.e).size(), 10u);

    s.e.input().reportPointerMoved({5, 5});
    s.e.input().reportPointerDown();
    s.e.frame(0.02f, {});
    EXPECT_EQ(s.focused(), "");
    // A new scene starts without a focus.
    s.press("Tab");
    s.e.loadSceneNow("s");
    EXPECT_EQ(s.focused(), "");
}

}  // namespace
