/*
 * Checks that a painter which reuses what a frame shares with the one before gives the same pixels
 * as one that draws the frame whole, and that many tiles and panels go out in one draw call. The
 * builders make draw items, screen() stacks them into a puzzle frame, and the fixture opens
 * painters on memory surfaces through SDL's software renderer, so no window is needed. Frames go
 * in order through one kept painter, with unchangedEnds() saying what stayed the same, and through
 * a fresh painter for comparison. They share the fixture's TextRenderer, made after TTF_Init.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>
#include <vector>

#include "game/looks/BoardLooks.h"
#include "game/looks/Icons.h"
#include "platform/sdl/draw/Painter.h"
#include "platform/sdl/text/FontLibrary.h"
#include "platform/sdl/text/TextRenderer.h"

using namespace platform::sdl;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

DrawItem backdrop() {
    DrawItem d;
    d.kind = DrawItem::Kind::Backdrop;
    d.rect = {0, 0, kWidth, kHeight};
    d.color = {0.13f, 0.16f, 0.27f, 1};
    d.color2 = {0.06f, 0.07f, 0.13f, 1};
    return d;
}

DrawItem tile(float x, float y, float size, const engine::Look& look, engine::Color color, unsigned joins = 0) {
    DrawItem d;
    d.kind = DrawItem::Kind::Tile;
    d.look = &look;
    d.joins = joins;
    d.rect = {x, y, size, size};
    d.color = color;
    return d;
}

DrawItem panel(engine::Rect r, float radius, engine::Color color, bool shadow) {
    DrawItem d;
    d.kind = DrawItem::Kind::Panel;
    d.rect = r;
    d.radius = radius;
    d.color = color;
    d.shadow = shadow;
    return d;
}

DrawItem icon(engine::Rect r, const char* name) {
    DrawItem d;
    d.kind = DrawItem::Kind::Icon;
    d.rect = r;
    d.name = name;
    d.icon = engine::findIcon(&game::looks::lookBook(), name);
    d.color = {1, 1, 1, 1};
    return d;
}

DrawItem label(engine::Rect r, const char* text) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.rect = r;
    d.text = text;
    d.fontPixels = 18;
    d.color = {1, 1, 1, 1};
    return d;
}

// A small puzzle screen: a board of cells and pieces, then a held piece at
// (x, y), then the controls over everything.
DrawList screen(float x, float y, bool banner = true) {
    // 93 items come before the held piece (backdrop, board panel, 64 cells, 21 pieces, 6 fixed
    // squares), then three for that piece and five or six for the controls. Only the middle three
    // depend on x and y, so two such frames agree at both ends.
    DrawList l;
    l.items.push_back(backdrop());
    l.items.push_back(panel({10, 40, 220, 220}, 8, {0.1f, 0.12f, 0.2f, 1}, true));
    const engine::Color colours[] = {{0.9f, 0.4f, 0.1f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.9f, 0.8f, 0.2f, 1}};
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            l.items.push_back(tile(16.0f + 26 * col, 46.0f + 26 * row, 25, game::looks::cellLook(), {0.2f, 0.24f, 0.36f, 1}));
            if ((row + col) % 3 == 0)
                l.items.push_back(tile(16.0f + 26 * col, 46.0f + 26 * row, 25, game::looks::pieceLook(), colours[(row * col) % 3]));
            if ((row * col) % 7 == 1)
                l.items.push_back(tile(16.0f + 26 * col, 46.0f + 26 * row, 25, game::looks::fixedLook(), {0.42f, 0.45f, 0.5f, 1}));
        }
    }
    l.items.push_back(tile(x, y, 25, game::looks::pieceLook(), colours[0], engine::kJoinRight));
    l.items.push_back(tile(x + 26, y, 25, game::looks::pieceLook(), colours[0], engine::kJoinLeft));
    l.items.push_back(tile(x, y + 27, 26, game::looks::pieceLook(), colours[0]));  // stretched by a pixel
    l.items.push_back(panel({0, 0, kWidth, 30}, 0, {0.08f, 0.09f, 0.12f, 1}, false));
    l.items.push_back(label({40, 0, 160, 30}, "Level 1"));
    l.items.push_back(panel({8, 270, 60, 40}, 10, {1, 0.75f, 0.2f, 1}, true));
    l.items.push_back(icon({23, 275, 30, 30}, "icon_hint"));
    l.items.push_back(panel({80, 270, 60, 40}, 10, {1, 1, 1, 0.12f}, false));
    if (banner) l.items.push_back(label({150, 270, 80, 40}, "Ad"));
    return l;
}

class PainterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() {
        TTF_Quit();
        FcFini();
    }
    struct Canvas {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<Painter> painter;
        ~Canvas() {
            // The painter was built on the renderer and the renderer draws into the surface, so
            // they go in reverse order. Without the reset, the member would be destroyed after
            // this body, when its renderer is already gone.
            painter.reset();
            if (renderer) SDL_DestroyRenderer(renderer);
            if (surface) SDL_FreeSurface(surface);
        }
    };
    void SetUp() override { text_ = std::make_unique<TextRenderer>(findFonts("English")); }
    void open(Canvas& c) {
        c.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(c.surface, nullptr);
        c.renderer = SDL_CreateSoftwareRenderer(c.surface);
        ASSERT_NE(c.renderer, nullptr);
        c.painter = std::make_unique<Painter>(c.renderer, *text_);
    }
    static std::vector<uint8_t> pixels(Canvas& c) {
        // SDL may hold drawing commands in a queue, so without the flush the surface could still
        // lack the last ones. The copy takes whole rows by pitch, at least 240 * 4 = 960 bytes
        // each.
        SDL_RenderFlush(c.renderer);
        const auto* p = static_cast<const uint8_t*>(c.surface->pixels);
        return {p, p + static_cast<size_t>(c.surface->pitch) * kHeight};
    }
    // The frames painted one after the other, each told what it shares with
    // the one before, against each painted alone from nothing.
    void expectSameAsDrawnAlone(const std::vector<DrawList>& frames, UnchangedEnds& usedMost) {
        Canvas kept;
        open(kept);
        // Empty at first, so frame 0 has nothing in common with it. It must follow the frames that
        // kept has painted, because the ends passed to paint() are relative to that painter's last
        // frame.
        DrawList before;
        for (size_t i = 0; i < frames.size(); ++i) {
            kept.painter->paint(frames[i], unchangedEnds(frames[i], before));
            UnchangedEnds used = kept.painter->layerItems();
            usedMost.head = std::max(usedMost.head, used.head);
            usedMost.tail = std::max(usedMost.tail, used.tail);
            Canvas alone;
            open(alone);
            alone.painter->paint(frames[i]);
            EXPECT_EQ(alone.painter->layerItems(), UnchangedEnds{});
            EXPECT_TRUE(pixels(kept) == pixels(alone)) << "frame " << i;
            before = frames[i];
        }
    }
    std::unique_ptr<TextRenderer> text_;
};

}  // namespace

TEST_F(PainterTest, DraggingAPieceLooksTheSameAsDrawingEveryFrameWhole) {
    std::vector<DrawList> frames;
    // The steps are fractional, so the piece also lands between pixels. y ends at 140.75, which
    // keeps the piece clear of the top bar and the buttons.
    for (int i = 0; i < 8; ++i) frames.push_back(screen(60.0f + 9.5f * i, 90.0f + 7.25f * i));
    UnchangedEnds used;
    expectSameAsDrawnAlone(frames, used);
    // The board came from a layer, and so did the controls.
    EXPECT_GT(used.head, 60u);
    EXPECT_GT(used.tail, 3u);
}

TEST_F(PainterTest, APieceUnderTheControlsAndControlsThatChangeStillLookTheSame) {
    std::vector<DrawList> frames;
    // Up under the top bar and its label, back onto the board, then the
    // banner's label goes and comes back, then the board itself changes.
    for (float y : {120.0f, 80.0f, 40.0f, 10.0f, 5.0f, 12.0f, 60.0f, 100.0f, 110.0f}) frames.push_back(screen(100, y));
    for (bool banner : {false, false, false, true, true}) frames.push_back(screen(100, 120, banner));
    for (int i = 0; i < 3; ++i) {
        DrawList l = screen(100, 120);
        // Item 5 is the bare cell at row 0, column 2: the backdrop, the panel, cell 0 with its
        // piece, and cell 1 come before it. The first of these frames differs from the one before
        // there, and the next two repeat it.
        l.items[5].color = {0.5f, 0.1f, 0.9f, 1};
        frames.push_back(l);
    }
    UnchangedEnds used;
    expectSameAsDrawnAlone(frames, used);
    EXPECT_GT(used.head, 0u);
}

TEST_F(PainterTest, TilesOfManyLooksAndColoursAreOneDrawCall) {
    Canvas c;
    open(c);
    DrawList l;
    for (int i = 0; i < 120; ++i) {
        float shade = static_cast<float>(i) / 120.0f;
        l.items.push_back(tile(static_cast<float>(i % 12) * 20, static_cast<float>(i / 12) * 20, 18,
                               i % 2 ? game::looks::pieceLook(i % 5) : game::looks::hintLook(), {shade, 1 - shade, 0.5f, 1},
                               static_cast<unsigned>(i % 16)));
        if (i % 10 == 0) l.items.push_back(panel({static_cast<float>(i), 250, 40, 30}, 6, {1, 1, 1, 0.5f}, true));
    }
    // The counter runs on from earlier calls, so the test takes the difference. The 12 shadowed
    // panels are scattered among the 120 tiles, so a batch that ended at a change of kind, look or
    // colour would need more than one call.
    long before = c.painter->drawCalls();
    c.painter->paint(l);
    EXPECT_EQ(c.painter->drawCalls() - before, 1);
}
