#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/sdl/draw/Raster.h"

using namespace platform::sdl;

namespace {

float brightness(engine::Color c) { return c.r + c.g + c.b; }

const engine::Color kBlue{0.2f, 0.45f, 0.9f, 1};

}  // namespace

TEST(Raster, TilesAreRoundedSquaresWithTransparentCorners) {
    for (TileLook look : {TileLook::Piece, TileLook::Hint, TileLook::HintMarked, TileLook::Cell, TileLook::Landing}) {
        for (int size : {8, 33, 72}) {
            Pixels p = rasterTile(look, size, kBlue);
            ASSERT_EQ(p.width, size);
            ASSERT_EQ(p.height, size);
            EXPECT_EQ(p.alphaAt(0, 0), 0) << size;
            EXPECT_EQ(p.alphaAt(size - 1, size - 1), 0) << size;
            EXPECT_GT(p.alphaAt(size / 2, size / 2), 0) << size;
        }
    }
}

TEST(Raster, PieceIsLitFromTheTopLeftAndTintedByItsColour) {
    Pixels p = rasterTile(TileLook::Piece, 64, kBlue);
    engine::Color topLeftEdge = p.colorAt(10, 6);
    engine::Color bottomRightEdge = p.colorAt(54, 58);
    EXPECT_GT(brightness(topLeftEdge), brightness(bottomRightEdge) + 0.3f);
    engine::Color middle = p.colorAt(32, 32);
    EXPECT_GT(middle.b, middle.r);  // keeps its blue
    EXPECT_EQ(p.alphaAt(32, 32), 255);
}

TEST(Raster, FixedTilesAreFlatAndFillTheirCellHintTilesKeepTheirColourWithAMark) {
    Pixels piece = rasterTile(TileLook::Piece, 48, kBlue);
    Pixels fixed = rasterTile(TileLook::Fixed, 48, kBlue);
    Pixels hint = rasterTile(TileLook::Hint, 48, kBlue);
    Pixels marked = rasterTile(TileLook::HintMarked, 48, kBlue);
    // Fixed: no bevel, no margin: edge and middle alike, corners filled,
    // so fixed cells side by side make one flat part of the board.
    EXPECT_EQ(fixed.alphaAt(0, 24), 255);
    EXPECT_EQ(fixed.alphaAt(47, 24), 255);
    EXPECT_NEAR(brightness(fixed.colorAt(2, 20)), brightness(fixed.colorAt(45, 20)), 0.05f) << "neither lit nor shaded";
    EXPECT_GT(brightness(piece.colorAt(8, 5)), brightness(piece.colorAt(40, 43)) + 0.2f) << "a piece is raised";
    // The hint tile is solid and lit like a piece, in the piece's colour...
    EXPECT_EQ(hint.alphaAt(24, 24), 255);
    EXPECT_GT(brightness(hint.colorAt(8, 5)), brightness(hint.colorAt(40, 43)) + 0.15f);
    EXPECT_GT(hint.colorAt(24, 24).b, hint.colorAt(24, 24).r + 0.3f);
    // ...with white dots on an inner outline and, on the marked one, a bulb.
    int whiteDots = 0;
    for (int x = 0; x < 48; ++x) {
        for (int y = 0; y < 48; ++y) whiteDots += hint.colorAt(x, y).r > 0.7f ? 1 : 0;
    }
    EXPECT_GT(whiteDots, 30);
    EXPECT_GT(marked.colorAt(24, 22).r, 0.8f) << "the bulb's white";
    EXPECT_LT(hint.colorAt(24, 22).r, 0.3f) << "no bulb on the others";
}

TEST(Raster, TheLandingTileIsAnOutlineSeeThroughInside) {
    Pixels landing = rasterTile(TileLook::Landing, 48, {1, 1, 1, 1});
    EXPECT_GT(landing.alphaAt(24, 4), 200);
    EXPECT_LT(landing.alphaAt(24, 24), 64);
}

TEST(Raster, ADimIconIsTheSameIconFainter) {
    for (const char* icon : {"undo", "hint", "tray"}) {
        Pixels full;
        Pixels dim;
        ASSERT_TRUE(rasterIcon(icon, 40, 40, full)) << icon;
        ASSERT_TRUE(rasterIcon(std::string(icon) + "_dim", 40, 40, dim)) << icon;
        int strongest = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                EXPECT_EQ(dim.alphaAt(x, y) > 0, full.alphaAt(x, y) > 0);
                strongest = std::max(strongest, static_cast<int>(dim.alphaAt(x, y)));
            }
        }
        EXPECT_LT(strongest, 110) << icon;
    }
    EXPECT_EQ(iconName("undo_dim"), "icon_undo_dim");
    EXPECT_EQ(iconName("nothing_dim"), "");
    // Reset has its own picture now, not a mirrored undo.
    Pixels tray;
    Pixels undo;
    ASSERT_TRUE(rasterIcon("tray", 40, 40, tray));
    ASSERT_TRUE(rasterIcon("undo", 40, 40, undo));
    EXPECT_NE(tray.rgba, undo.rgba);
}

TEST(Raster, CornerIsAQuarterDiscRoundAtTheTopLeft) {
    Pixels c = rasterCorner(20);
    EXPECT_EQ(c.alphaAt(0, 0), 0);
    EXPECT_EQ(c.alphaAt(19, 19), 255);
    EXPECT_EQ(c.alphaAt(19, 0), c.alphaAt(0, 19));  // symmetric about the diagonal
    EXPECT_GT(c.alphaAt(19, 0), 100);
}

TEST(Raster, EveryIconIsDrawnAndDiffersFromTheOthers) {
    const char* names[] = {"icon_sound_on", "icon_sound_off", "icon_share", "icon_rate",
                           "icon_hint",     "icon_lock",      "icon_back", "icon_undo", "icon_reset", "icon_close"};
    std::set<std::vector<uint8_t>> seen;
    for (const char* name : names) {
        Pixels p;
        ASSERT_TRUE(rasterIcon(name, 64, 64, p)) << name;
        size_t covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) covered += p.alphaAt(x, y) > 128;
        // Neither empty nor a filled square.
        EXPECT_GT(covered, 64u * 64u / 12) << name;
        EXPECT_LT(covered, 64u * 64u * 2 / 3) << name;
        // Smooth edges: some pixels are partly covered.
        size_t partial = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) partial += p.alphaAt(x, y) > 0 && p.alphaAt(x, y) < 255;
        EXPECT_GT(partial, 20u) << name;
        EXPECT_TRUE(seen.insert(p.rgba).second) << name << " looks like another icon";
    }
    Pixels unused;
    EXPECT_FALSE(rasterIcon("icon_unknown", 32, 32, unused));
    EXPECT_FALSE(knownIcon(""));
    // Short names stand for the same icons.
    EXPECT_EQ(iconName("hint"), "icon_hint");
    EXPECT_EQ(iconName("icon_undo"), "icon_undo");
    EXPECT_EQ(iconName("nothing"), "");
    Pixels shortName;
    Pixels fullName;
    ASSERT_TRUE(rasterIcon("undo", 40, 40, shortName));
    ASSERT_TRUE(rasterIcon("icon_undo", 40, 40, fullName));
    EXPECT_EQ(shortName.rgba, fullName.rgba);
}

TEST(Raster, IconsStayCentredAndSquareInWideBoxes) {
    Pixels p;
    ASSERT_TRUE(rasterIcon("icon_rate", 120, 40, p));
    EXPECT_EQ(p.width, 120);
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(p.alphaAt(5, y), 0);  // far left and right stay empty
        EXPECT_EQ(p.alphaAt(114, y), 0);
    }
    EXPECT_GT(p.alphaAt(60, 20), 200);
}
