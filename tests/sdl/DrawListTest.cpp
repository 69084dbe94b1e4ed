/*
 * Turns small scenes into draw lists with buildDrawList and checks what comes out: which items
 * there are, in what order, and with what rects, colours and clips. The fixture sets up a camera
 * under which world units match canvas pixels, square adds a world object, and items builds the
 * list afresh from the engine's present state. Item 0 is the backdrop, so a scene's own items
 * start at 1. Time-driven effects are checked by moving the engine's clock between two builds. The
 * end panel is tested in the real game through its harness.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBounce.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"
#include "game/looks/BoardLooks.h"
#include "game/looks/Icons.h"
#include "game/screens/GameScene.h"
#include "game/table/PieceCreator.h"
#include "platform/sdl/draw/DrawList.h"
#include "tests/support/GameHarness.h"

using namespace platform::sdl;
using engine::Renderer;
namespace looks = game::looks;

namespace {

// A scene with a camera whose world units are canvas pixels (y up), on a
// screen the size of the canvas.
class DrawListTest : public ::testing::Test {
protected:
    // The camera stands over the canvas's middle and sees 960 units up and down, so world (x, y)
    // lands on canvas (x, -y). It looks from z = -100 towards larger z, which makes a smaller z
    // nearer.
    void SetUp() override {
        engine_.registerScene("S", [](engine::Scene& s) {
            auto& cam = s.create("camera");
            cam.setPosition({540, -960, -100});
            cam.add<engine::Camera>().orthographicSize = 960;
        });
        engine_.loadSceneNow("S");
        engine_.provide<engine::LookBook>(&looks::lookBook());
    }
    engine::Scene& scene() { return *engine_.scene(); }
    // Adds a square centred on `at` with sides of `size` canvas pixels. Each one gets a material
    // of its own, so a test may recolour it without touching the others. The renderer is returned
    // for further changes.
    Renderer& square(const std::string& name, const engine::Look* look, engine::Vec3 at, float size, int order = 0) {
        auto m = std::make_shared<engine::Material>();
        m->look = look;
        m->setColor("_Color", {0.5f, 0.25f, 1, 1});
        auto& o = scene().create(name);
        o.setPosition(at);
        o.setLocalScale({size, size, 1});
        auto& r = o.add<Renderer>(Renderer::Shape::QuadXY, m);
        r.drawOrder = order;
        return r;
    }
    std::vector<DrawItem> items() { return buildDrawList(engine_).items; }
    engine::Engine engine_;
};

}  // namespace

// Depth decides first: the tray at z = 5 comes before the three at z = 1, which then follow their
// draw orders 0, 1 and 3. The squares are created in another order, so creation order cannot give
// this result. Both pieces carry the same name, and the position tells them apart.
TEST_F(DrawListTest, WorldObjectsAreDrawnFarthestFirstThenByDrawOrder) {
    square("tray", &looks::trayLook(), {540, -1500, 5}, 400);
    square("held", &looks::pieceLook(), {300, -300, -1}, 50, 3);
    square("cell", &looks::cellLook(), {100, -100, 1}, 50, 1);
    square("board", &looks::boardLook(), {540, -500, 1}, 900, 0);
    square("onBoard", &looks::pieceLook(), {200, -200, 1}, 50, 3);
    std::vector<DrawItem> list = items();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].kind, DrawItem::Kind::Backdrop);
    std::vector<std::string> names;
    for (size_t i = 1; i < list.size(); ++i) names.push_back(list[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"tray", "board", "cell", "piece", "piece"}));
    // The nearer piece (the held one, smaller z) comes last, on top.
    EXPECT_FLOAT_EQ(list[5].rect.x, 275);
    // The held piece is centred on 300, so its corner lies at 300 - 25 = 275.
    EXPECT_FLOAT_EQ(list[5].rect.y, 275);
}

TEST_F(DrawListTest, LooksPickTilesPanelsOrNothing) {
    struct Case {
        const engine::Look* look;
        bool drawn;
        DrawItem::Kind kind;
    };
    for (const Case& c : {Case{&looks::pieceLook(), true, DrawItem::Kind::Tile},
                          Case{&looks::fixedLook(), true, DrawItem::Kind::Tile},
                          Case{&looks::hintLook(), true, DrawItem::Kind::Tile},
                          Case{&looks::boardLook(), true, DrawItem::Kind::Panel},
                          Case{&looks::trayLook(), true, DrawItem::Kind::Panel}, Case{nullptr, false, DrawItem::Kind::Panel}}) {
        // Loads the scene anew for each case, so that the list holds the backdrop and at most this
        // one square.
        SetUp();
        const std::string name = c.look ? c.look->name : "none";
        Renderer& r = square("x", c.look, {500, -500, 0}, 60);
        r.joins = engine::kJoinLeft | engine::kJoinUp;
        std::vector<DrawItem> list = items();
        // A renderer without a look adds nothing, which leaves the backdrop alone.
        ASSERT_EQ(list.size(), c.drawn ? 2u : 1u) << name;
        if (!c.drawn) continue;
        EXPECT_EQ(list[1].kind, c.kind) << name;
        EXPECT_EQ(list[1].color, (engine::Color{0.5f, 0.25f, 1, 1})) << name;
        EXPECT_FLOAT_EQ(list[1].rect.width, 60) << name;
        if (c.kind == DrawItem::Kind::Tile) {
            EXPECT_EQ(list[1].look, c.look) << name;
            EXPECT_EQ(list[1].joins, engine::kJoinLeft | engine::kJoinUp) << "the square's joins go with it";
        }
    }
}

// Two ways to hide: the first switches off the renderer, the second the whole object. What remains
// is the backdrop.
TEST_F(DrawListTest, HiddenObjectsAndInvisibleRenderersAreNotDrawn) {
    square("a", &looks::pieceLook(), {100, -100, 0}, 40).visible = false;
    square("b", &looks::pieceLook(), {200, -100, 0}, 40).object().setActive(false);
    EXPECT_EQ(items().size(), 1u);
}

// Four items are the backdrop, the background, the tile and the text; the view has a rect but no
// picture and adds none itself. The cell's place adds up through its parent: 100 + 10 = 110 and
// 200 + 350 = 550. It reaches down to 650, past the viewport's end at 600, yet its rect stays
// whole and the clip does the cutting.
TEST_F(DrawListTest, UiDrawsOverTheWorldExceptNegativeLayersAndClipsToItsViewport) {
    square("p", &looks::pieceLook(), {100, -100, 0}, 40);
    auto& back = scene().create("background");
    back.add<engine::UiRect>(engine::Rect{0, 0, 1080, 1920}).layer = -1;
    back.add<engine::Image>().color = {0, 0, 0, 1};
    auto& view = scene().create("view");
    auto& viewRect = view.add<engine::UiRect>(engine::Rect{100, 200, 300, 400});
    viewRect.clipChildren = true;
    auto& cell = scene().create("cell", &view);
    cell.add<engine::UiRect>(engine::Rect{10, 350, 100, 100});
    cell.add<engine::Label>("7");
    std::vector<DrawItem> list = items();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].kind, DrawItem::Kind::Panel);  // the background, under the world
    EXPECT_EQ(list[2].kind, DrawItem::Kind::Tile);
    EXPECT_EQ(list[3].kind, DrawItem::Kind::Text);
    EXPECT_EQ(list[3].text, "7");
    EXPECT_FLOAT_EQ(list[3].rect.x, 110);
    EXPECT_FLOAT_EQ(list[3].rect.y, 550);
    ASSERT_TRUE(list[3].clip.has_value());
    EXPECT_EQ(*list[3].clip, (engine::Rect{100, 200, 300, 400}));
}

// The shrinking has to be about the button's middle, so the centre may shift by no more than a
// pixel.
TEST_F(DrawListTest, APressedButtonShrinksAndDarkens) {
    auto& o = scene().create("button");
    o.add<engine::UiRect>(engine::Rect{100, 100, 200, 100});
    o.add<engine::Image>().color = {1, 1, 1, 1};
    auto& b = o.add<engine::Button>();
    DrawItem up = items()[1];
    b.pressed = true;
    DrawItem down = items()[1];
    EXPECT_LT(down.rect.width, up.rect.width);
    EXPECT_LT(down.color.r, up.color.r);
    EXPECT_NEAR(down.rect.x + down.rect.width / 2, up.rect.x + up.rect.width / 2, 1);
}

// The first frame stops 0.15 s into the pulse, where the label is clearly larger. The second adds
// the pulse's full length, which takes the clock past its end. The animating flag tells the loop
// whether another frame is needed.
TEST_F(DrawListTest, TheHintTriggerPulsesTheLabelForAMomentAndKeepsFramesComing) {
    auto& o = scene().create("hintCounText");
    o.add<engine::UiRect>(engine::Rect{100, 100, 200, 100});
    o.add<engine::Label>("5");
    auto& animator = o.add<engine::Animator>();
    EXPECT_FALSE(buildDrawList(engine_).animating);
    animator.setTrigger("IncreaseHintTrigger");
    engine_.frame(0.15f, {});
    DrawList during = buildDrawList(engine_);
    EXPECT_TRUE(during.animating);
    EXPECT_GT(during.items[1].scale, 1.1f);
    engine_.frame(static_cast<float>(kPulseSeconds), {});
    DrawList after = buildDrawList(engine_);
    EXPECT_FALSE(after.animating);
    EXPECT_FLOAT_EQ(after.items[1].scale, 1);
}

// The canvas keeps its 1080 x 1920 at full height, leaving (2160 - 1080) / 2 = 540 on the left.
// The square starts at 540 - 50 = 490 on the canvas, and so at 1030 on the screen.
TEST_F(DrawListTest, ALetterboxedScreenPlacesTheCanvasInTheMiddle) {
    engine_.screen().width = 2160;
    engine_.screen().height = 1920;  // wide: bars left and right
    square("p", &looks::pieceLook(), {540, -960, 0}, 100);
    std::vector<DrawItem> list = items();
    EXPECT_EQ(list[0].rect, (engine::Rect{540, 0, 1080, 1920}));
    EXPECT_FLOAT_EQ(list[1].rect.x, 540 + 490);
}

// Two lists built apart compare by their contents, so an unchanged scene can be recognised. A
// shift of a single unit has to be enough to tell them apart.
TEST_F(DrawListTest, EqualScenesGiveEqualListsAndAMoveChangesIt) {
    Renderer& r = square("p", &looks::pieceLook(), {540, -960, 0}, 100);
    DrawList a = buildDrawList(engine_);
    EXPECT_TRUE(a == buildDrawList(engine_));
    r.object().setPosition({541, -960, 0});
    EXPECT_FALSE(a == buildDrawList(engine_));
}

TEST(UnchangedEnds, CountsTheSameItemsAtTheStartAndAtTheEndWithoutOverlap) {
    // The items differ in nothing but x, so the numbers in a case stand for whole items.
    auto list = [](std::vector<float> xs) {
        DrawList l;
        for (float x : xs) {
            DrawItem item;
            item.kind = DrawItem::Kind::Tile;
            item.rect = {x, 0, 10, 10};
            l.items.push_back(item);
        }
        return l;
    };
    struct Case {
        std::vector<float> now;
        std::vector<float> before;
        UnchangedEnds same;
    };
    // The pair is the count at the start, then the count at the end. For {1, 2, 9, 8, 4, 5}
    // against {1, 2, 3, 4, 5} the ends 1, 2 and 4, 5 match, giving {2, 2}. The start is counted
    // first: in {1, 1, 1} against {1, 1} it takes both earlier items, and none is left for the
    // end.
    for (const Case& c : {Case{{1, 2, 3, 4}, {1, 2, 3, 4}, {4, 0}},
                          Case{{1, 2, 9, 4}, {1, 2, 3, 4}, {2, 1}},
                          Case{{1, 2, 9, 8, 4, 5}, {1, 2, 3, 4, 5}, {2, 2}},  // moved to a new place, one more
                          Case{{1, 4, 5}, {1, 2, 3, 4, 5}, {1, 2}},
                          Case{{7, 2, 3}, {1, 2, 3}, {0, 2}},
                          Case{{1, 1, 1}, {1, 1}, {2, 0}},  // the ends never share an item
                          Case{{}, {1}, {0, 0}}}) {
        EXPECT_EQ(unchangedEnds(list(c.now), list(c.before)), c.same) << c.now.size() << " " << c.before.size();
    }
}

TEST_F(DrawListTest, AWorldObjectAboveTheInterfaceComesAfterTheControlsButUnderCardsAndNotes) {
    auto control = [&](const std::string& name, int layer, engine::Color color) {
        auto& o = scene().create(name);
        o.add<engine::UiRect>(engine::Rect{0, 0, 1080, 140}).layer = layer;
        o.add<engine::Image>().color = color;
    };
    control("titleBar", 0, {0.1f, 0.1f, 0.1f, 1});
    control("endPanel", 10, {0.2f, 0.2f, 0.2f, 1});
    control("card", kModalLayer + 50, {0.9f, 0.9f, 0.9f, 1});
    square("resting", &looks::pieceLook(), {300, -300, 0}, 50, 3);
    // The held piece lies over the title bar at the same depth as the resting one; the raised draw
    // order alone lifts it above the controls. It must still come before the card, whose layer
    // lies above kModalLayer.
    square("held", &looks::pieceLook(), {300, -60, 0}, 50, Renderer::kAboveInterface + 3);
    std::vector<std::string> order;
    for (const DrawItem& item : items()) {
        // The items are told apart by what was set up above: the held tile's top is at 60 - 25 =
        // 35 and the resting one's at 275, and the panels differ in their red.
        if (item.kind == DrawItem::Kind::Tile) order.push_back(item.rect.y < 100 ? "held" : "resting");
        if (item.kind == DrawItem::Kind::Panel) order.push_back(item.color.r < 0.15f ? "bar" : item.color.r < 0.5f ? "panel" : "card");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"resting", "bar", "panel", "held", "card"}));
}

// The colour goes from the ground towards the object's own by groundTint: from black to white by
// 0.07 gives 0.07. Alpha does not take part and stays 1.
TEST_F(DrawListTest, ALookWithAGroundShowsATraceOfTheObjectsColourOverIt) {
    engine::Look grounded;
    grounded.hasGround = true;
    grounded.ground = {0, 0, 0, 1};
    grounded.groundTint = 0.07f;
    Renderer& r = square("cell", &grounded, {100, -100, 1}, 50, 1);
    r.material().setColor("_Color", {1, 1, 1, 1});
    const DrawItem cell = items().back();
    EXPECT_NEAR(cell.color.r, 0.07f, 1e-6);
    EXPECT_EQ(cell.color.a, 1);
}

// The bounce runs from 1.0 to 1.2 s and peaks halfway, where a depth of 0.2 makes the 50 wide
// square 60 wide. The child has no bounce of its own and takes its parent's.
TEST_F(DrawListTest, ABounceScalesThePictureOnlyAndKeepsFramesComingUntilItEnds) {
    Renderer& r = square("start", &looks::pieceLook(), {200, -200, 0}, 50, 3);
    auto& child = scene().create("1_B", &r.object());
    child.setPosition({250, -200, 0});
    child.setLocalScale({1, 1, 1});
    child.add<Renderer>(Renderer::Shape::QuadXY, std::make_shared<engine::Material>(r.sharedMaterial())).drawOrder = 3;
    auto& b = r.object().add<engine::DrawBounce>();
    b.startsAt = 1.0;
    b.seconds = 0.2;
    b.depth = 0.2f;
    auto at = [&](double t) {
        // The clock is set directly and no frame runs, so the size must follow from the time
        // alone.
        engine_.time().time = t;
        return buildDrawList(engine_);
    };
    DrawList before = at(0.5);
    EXPECT_TRUE(before.animating) << "a bounce still to come keeps the loop awake";
    EXPECT_FLOAT_EQ(before.items[1].rect.width, 50);
    DrawList middle = at(1.1);
    EXPECT_TRUE(middle.animating);
    EXPECT_NEAR(middle.items[1].rect.width, 60, 1.01);
    EXPECT_NEAR(middle.items[2].rect.width, 60, 1.01) << "the further unit bounces with its start unit";
    EXPECT_NEAR(middle.items[1].rect.x + middle.items[1].rect.width / 2, 200, 1.01) << "about its own centre";
    DrawList after = at(1.3);
    EXPECT_FALSE(after.animating) << "the loop may sleep again";
    // The two lists are equal although animating is true in the first and false in the second, so
    // the comparison leaves that flag out.
    EXPECT_EQ(after, before);
    EXPECT_EQ(r.bounds().size().x, 50) << "bounds, and so hit tests, never bounce";

    // About a point of the piece: its squares grow together and stay joined.
    b.hasPivot = true;
    // The pivot is an offset from the object's position, so it lies at 200 + 25 = 225, the edge
    // the two squares share. At the peak the first spans 165 to 225 and the second 225 to 285.
    b.pivot = {25, 0, 0};
    DrawList joined = at(1.1);
    const engine::Rect start = joined.items[1].rect;
    const engine::Rect further = joined.items[2].rect;
    EXPECT_NEAR(start.x + start.width, further.x, 1.01) << "no gap opens between the two squares";
    EXPECT_NEAR(start.x + start.width, 225, 1.01) << "about the pivot";
}

// The real puzzle screen, headless: the end panel is drawn only once the wave
// over the solved board is over, and comes in faint at first.
TEST(EndPanelDrawing, ThePanelIsDrawnOnlyAfterTheWave) {
    support_test::HarnessOptions options;
    options.fixtureAssets = support_test::FixtureAssets{};
    // Gives the player 50 hints, more than the 20 turns the loop below may take.
    options.records = {{"UserStatistics", R"({"hintCount":50})"}};
    support_test::GameHarness game(options);
    ASSERT_TRUE(game.openLevel("5x5_1.json"));
    game.runFor(0.5);
    auto* screen = game.engine().scene()->findBehaviour<game::screens::GameScene>();
    auto* table = game.engine().scene()->findBehaviour<game::table::PieceCreator>();
    // Solves the board with hints. The half second between them is left out once the screen has
    // ended, because the wave must still be running at the checks that follow. The limit of 20
    // keeps a stuck board from looping for good.
    for (int i = 0; i < 20 && !screen->ended(); ++i) {
        game.tap("useHintButton");
        game.frames(2);
        if (!screen->ended()) game.runFor(0.5);
    }
    ASSERT_TRUE(screen->ended());
    auto panelText = [&]() -> const DrawItem* {
        // The list is static because the returned pointer leads into it. The next call rebuilds
        // the list, so a pointer has to be used before panelText is called again.
        static DrawList list;
        list = buildDrawList(game.engine());
        for (const DrawItem& item : list.items) {
            if (item.kind == DrawItem::Kind::Text && item.text == "Level Completed") return &item;
        }
        return nullptr;
    };
    ASSERT_GT(table->celebrationEndsAt(), game.engine().time().time) << "still waving";
    EXPECT_EQ(panelText(), nullptr) << "not over the wave";
    while (game.engine().time().time < table->celebrationEndsAt() + 0.05) game.frames(1);
    const DrawItem* coming = panelText();
    ASSERT_NE(coming, nullptr);
    // The clock has just passed 0.05 s beyond the wave, so the panel is there but not yet at full
    // strength. Half a second later it must be fully opaque.
    EXPECT_LT(coming->color.a, 1) << "faint as it comes in";
    game.runFor(0.5);
    const DrawItem* in = panelText();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->color.a, 1);
}

// The ring is an item of its own whose place in the list decides what it covers. The test follows
// it through four states: no focus, a button on the screen, a button on a card's layer, and a ring
// asked for by rect.
TEST_F(DrawListTest, TheKeyboardsFocusRingGoesRoundTheFocusedButtonUnderCardsOrRoundWhatTheScreenAsks) {
    auto control = [&](const std::string& name, engine::Rect r, int layer, engine::Color color) -> engine::SceneObject& {
        auto& o = scene().create(name);
        o.add<engine::UiRect>(r).layer = layer;
        auto& image = o.add<engine::Image>();
        image.color = color;
        image.cornerRadius = 20;
        o.add<engine::Button>();
        return o;
    };
    engine::SceneObject& play = control("play", {100, 200, 300, 100}, 0, {0.1f, 0.1f, 0.1f, 1});
    engine::SceneObject& card = control("card", {0, 1000, 1080, 500}, kModalLayer + 50, {0.9f, 0.9f, 0.9f, 1});
    // Gives the ring's index in the list, or -1 when there is none, so the checks can compare its
    // place with the other items.
    auto ringOf = [](const std::vector<DrawItem>& list) {
        auto it = std::find_if(list.begin(), list.end(), [](const DrawItem& i) { return i.kind == DrawItem::Kind::Ring; });
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    };
    EXPECT_EQ(ringOf(items()), -1) << "no ring before the keyboard is used";

    engine_.keyboardFocus().focus(&play);
    std::vector<DrawItem> list = items();
    const int at = ringOf(list);
    ASSERT_GE(at, 0);
    const DrawItem& ring = list[static_cast<size_t>(at)];
    // Outside the button by the gap all round, rounded as the button is plus the gap.
    EXPECT_EQ(ring.rect, (engine::Rect{100 - kFocusRingGap, 200 - kFocusRingGap, 300 + 2 * kFocusRingGap, 100 + 2 * kFocusRingGap}));
    EXPECT_EQ(ring.radius, 20 + kFocusRingGap);
    EXPECT_EQ(ring.ringWidth, kFocusRingWidth);
    EXPECT_EQ(ring.color, looks::kFocusRing);
    // Over the screen's controls, under the card.
    EXPECT_EQ(list.back().color.r, 0.9f) << "the card comes last";
    // A card's own button: its ring comes over the card.
    engine_.keyboardFocus().focus(&card);
    list = items();
    // The focused control now lies on the card's own layer, so the ring has to move up with it to
    // the very end of the list.
    EXPECT_EQ(ringOf(list), static_cast<int>(list.size()) - 1);

    // No button focused: the ring a screen asked for in this frame.
    engine_.keyboardFocus().clear();
    // Takes a rect and a corner radius and needs no button. The list is built before the next
    // frame, because engine_.frame drops the request.
    engine_.keyboardFocus().ringAround({500, 600, 80, 160}, 12);
    list = items();
    ASSERT_GE(ringOf(list), 0);
    EXPECT_EQ(list[static_cast<size_t>(ringOf(list))].rect.x, 500 - kFocusRingGap);
    engine_.frame(0.02f, {});
    EXPECT_EQ(ringOf(items()), -1) << "asked for one frame only";
}
