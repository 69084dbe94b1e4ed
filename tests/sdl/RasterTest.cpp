// The platform's pictures from the game's looks: squares of a board that
// join into one shape, marks, the landing outline, icons.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/looks/BoardLooks.h"
#include "game/looks/Icons.h"
#include "platform/sdl/draw/Raster.h"

using namespace platform::sdl;
namespace looks = game::looks;

namespace {

// Runs from 0 for black to 3 for white; alpha does not count. The brightness margins in the tests
// below are on this scale.
float brightness(engine::Color c) { return c.r + c.g + c.b; }

const engine::Color kBlue{0.2f, 0.45f, 0.9f, 1};

Pixels icon(const std::string& name, int w, int h) {
    const engine::IconRef ref = engine::findIcon(&looks::lookBook(), name);
    // A name that finds no shape is reported here and gives an empty picture, so the test goes on
    // instead of following a null pointer.
    EXPECT_NE(ref.shape, nullptr) << name;
    return ref.shape ? rasterIcon(*ref.shape, w, h, ref.mirrored, ref.dim) : Pixels{};
}

// The share of covered pixels two pictures have in common.
double overlap(const Pixels& a, const Pixels& b) {
    // Intersection over union: 300 pixels covered in both out of 900 covered in either give 0.33,
    // and two blank pictures count as equal with 1. The loops run over a's size, so b must be at
    // least as large.
    int both = 0;
    int either = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const bool p = a.alphaAt(x, y) > 128;
            const bool q = b.alphaAt(x, y) > 128;
            both += p && q;
            either += p || q;
        }
    }
    return either ? static_cast<double>(both) / either : 1;
}

}  // namespace

TEST(Raster, SquaresStandingAloneAreRoundedWithTransparentCorners) {
    for (const engine::Look* look : {&looks::pieceLook(), &looks::hintLook(), &looks::hintStartLook(),
                                     &looks::cellLook(), &looks::landingLook(), &looks::pieceLook(3)}) {
        for (int size : {8, 33, 72}) {
            Pixels p = rasterTile(*look, size, kBlue, 0);
            ASSERT_EQ(p.width, size);
            ASSERT_EQ(p.height, size);
            EXPECT_EQ(p.alphaAt(0, 0), 0) << look->name << " " << size;
            EXPECT_EQ(p.alphaAt(size - 1, size - 1), 0) << look->name << " " << size;
            // Above 0 is all that can be asked of the whole list, since the landing look is nearly
            // see-through in its middle.
            EXPECT_GT(p.alphaAt(size / 2, size / 2), 0) << look->name << " " << size;
        }
    }
}

TEST(Raster, APieceIsLitFromTheTopLeftWithADarkerEdgeAndKeepsItsColour) {
    Pixels p = rasterTile(looks::pieceLook(), 64, kBlue, 0);
    EXPECT_GT(brightness(p.colorAt(12, 6)), brightness(p.colorAt(52, 58)) + 0.3f);
    const engine::Color middle = p.colorAt(32, 32);
    EXPECT_GT(middle.b, middle.r);
    EXPECT_EQ(p.alphaAt(32, 32), 255);
    // The outermost pixels of its face are darker than the bevel just inside:
    // the thin edge that keeps touching pieces apart.
    EXPECT_LT(brightness(p.colorAt(32, 3)), brightness(p.colorAt(32, 7)));
}

TEST(Raster, SquaresOfOneShapeJoinWithoutAGapOrAnEdgeAndKeepTheirOuterEdges) {
    const int s = 48;
    // Left square of a pair joined side by side.
    Pixels left = rasterTile(looks::pieceLook(), s, kBlue, engine::kJoinRight);
    Pixels right = rasterTile(looks::pieceLook(), s, kBlue, engine::kJoinLeft);
    // Rows 12 to 35 are the middle half of the 48, away from the corners and the top and bottom
    // edges, whose shading would upset the comparison.
    for (int y = 12; y < 36; ++y) {
        EXPECT_EQ(left.alphaAt(s - 1, y), 255) << "no gap towards the joined side, row " << y;
        EXPECT_EQ(right.alphaAt(0, y), 255) << y;
        // The face runs on across the seam in one colour.
        EXPECT_NEAR(brightness(left.colorAt(s - 1, y)), brightness(right.colorAt(0, y)), 0.04f) << y;
        EXPECT_NEAR(brightness(left.colorAt(s - 1, y)), brightness(left.colorAt(s / 2, y)), 0.04f) << y;
    }
    // The sides that do not join keep the margin, and the corners on the
    // joined side are square, not rounded.
    EXPECT_EQ(left.alphaAt(0, s / 2), 0);
    EXPECT_EQ(left.alphaAt(s - 1, 3), 255) << "the top edge runs straight on into the next square";
    EXPECT_LT(left.alphaAt(s - 1, 0), 255);

    // An inner corner: joined left and up, nothing up-left: a small round notch there.
    Pixels inner = rasterTile(looks::pieceLook(), s, kBlue, engine::kJoinLeft | engine::kJoinUp);
    EXPECT_LT(inner.alphaAt(0, 0), 64);
    EXPECT_EQ(inner.alphaAt(0, s / 2), 255);
    EXPECT_EQ(inner.alphaAt(s / 2, 0), 255);
    Pixels filled = rasterTile(looks::pieceLook(), s, kBlue,
                               engine::kJoinLeft | engine::kJoinUp | engine::kJoinUpLeft);
    EXPECT_EQ(filled.alphaAt(0, 0), 255) << "filled in when the corner square is of the shape too";
}

TEST(Raster, FixedSquaresAreLevelWithTheBoardAndJoinIntoOneLedge) {
    const int s = 48;
    Pixels alone = rasterTile(looks::fixedLook(), s, looks::kFixedFace, 0);
    EXPECT_EQ(alone.alphaAt(0, 0), 255) << "no margin: it fills its cell";
    EXPECT_EQ(alone.alphaAt(s - 1, s / 2), 255);
    // The eight low join bits set together: the square has its own shape on all sides and corners,
    // so no edge or bevel may show along its top row.
    const unsigned all = 0xFF;
    Pixels inside = rasterTile(looks::fixedLook(), s, looks::kFixedFace, all);
    for (int x = 0; x < s; x += 7) {
        EXPECT_NEAR(brightness(inside.colorAt(x, 0)), brightness(inside.colorAt(s / 2, s / 2)), 0.02f)
            << "flat inside a ledge";
    }
}

TEST(Raster, AHintedPieceKeepsItsColourWithDashesAndItsStartCarriesABulb) {
    const int s = 48;
    Pixels hint = rasterTile(looks::hintLook(), s, kBlue, 0);
    Pixels start = rasterTile(looks::hintStartLook(), s, kBlue, 0);
    EXPECT_EQ(hint.alphaAt(s / 2, s / 2), 255);
    EXPECT_GT(hint.colorAt(s / 2, s / 2).b, hint.colorAt(s / 2, s / 2).r + 0.3f);
    int light = 0;
    for (int x = 0; x < s; ++x) {
        // The face colour has red 0.2, so pixels above 0.7 are taken as the light dashes.
        for (int y = 0; y < s; ++y) light += hint.colorAt(x, y).r > 0.7f ? 1 : 0;
    }
    EXPECT_GT(light, 20) << "the dashed inner outline";
    EXPECT_GT(start.colorAt(s / 2, s / 2 - 4).r, 0.8f) << "the bulb's glass";
    EXPECT_LT(hint.colorAt(s / 2, s / 2 - 4).r, 0.3f) << "no bulb on the others";
}

TEST(Raster, TheLandingOutlineIsARingSeeThroughInsideAroundTheWholeShape) {
    Pixels alone = rasterTile(looks::landingLook(), 48, {1, 1, 1, 1}, 0);
    EXPECT_GT(alone.alphaAt(24, 4), 200);
    EXPECT_LT(alone.alphaAt(24, 24), 64);
    Pixels joined = rasterTile(looks::landingLook(), 48, {1, 1, 1, 1}, engine::kJoinUp);
    EXPECT_LT(joined.alphaAt(24, 2), 64) << "no ring between two cells of one landing";
}

TEST(Raster, MarksStandOutFromTheFaceDarkOnLightLightOnDark) {
    // The yellow sums to 2.09 and must get a dark tone; the blue sums to 1.15 and must get a light
    // one.
    EXPECT_LT(brightness(markToneOn({0.94f, 0.89f, 0.26f, 1})), 0.5f);
    EXPECT_GT(brightness(markToneOn({0, 0.45f, 0.7f, 1})), 2.5f);
    const int s = 60;
    // With the join bits set there is no outer edge in the way, so what separates a marked square
    // from this plain one is its symbol. The face colour has no red, which makes a light mark easy
    // to count in that channel; the bar is 3600 / 40 = 90 pixels.
    Pixels plain = rasterTile(looks::pieceLook(), s, {0, 0.45f, 0.7f, 1}, 0xFF);
    std::set<std::vector<uint8_t>> seen;
    for (int k = 0; k < looks::kSymbols; ++k) {
        Pixels marked = rasterTile(looks::pieceLook(k), s, {0, 0.45f, 0.7f, 1}, 0xFF);
        int lighter = 0;
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) lighter += marked.colorAt(x, y).r > plain.colorAt(x, y).r + 0.3f;
        }
        EXPECT_GT(lighter, s * s / 40) << "symbol " << k << " in a light tone on a dark face";
        EXPECT_TRUE(seen.insert(marked.rgba).second) << "symbol " << k << " looks like another";
    }
}

TEST(Raster, EveryIconIsDrawnSmoothAndDiffersFromTheOthers) {
    std::set<std::vector<uint8_t>> seen;
    const std::vector<std::string> names = looks::lookBook().iconNames();
    EXPECT_GE(names.size(), 12u);
    for (const std::string& name : names) {
        Pixels p = icon(name, 64, 64);
        size_t covered = 0;
        size_t partial = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // An icon has to cover more than 341 and fewer than 2730 of the 4096 pixels, so
                // neither a speck nor a solid block passes. Partly covered pixels are the smooth
                // edges; a hard-edged picture would have none.
                covered += p.alphaAt(x, y) > 128;
                partial += p.alphaAt(x, y) > 0 && p.alphaAt(x, y) < 255;
            }
        }
        EXPECT_GT(covered, 64u * 64u / 12) << name;
        EXPECT_LT(covered, 64u * 64u * 2 / 3) << name;
        EXPECT_GT(partial, 20u) << name;
        EXPECT_TRUE(seen.insert(p.rgba).second) << name << " looks like another icon";
    }
}

TEST(Raster, TheBulbIsNothingLikeTheLockOrAnyOtherIcon) {
    const Pixels bulb = icon("icon_hint", 64, 64);
    for (const std::string& name : looks::lookBook().iconNames()) {
        if (name == "icon_hint") continue;
        EXPECT_LT(overlap(bulb, icon(name, 64, 64)), 0.5) << name;
    }
    // A plain bulb: no hole in it (the lock's keyhole is one).
    auto holes = [](const Pixels& p) {
        int n = 0;
        for (int y = 1; y < p.height - 1; ++y) {
            for (int x = 1; x < p.width - 1; ++x) {
                // Counts clear pixels that have solid ones 8 pixels away to the left, right, above
                // and below, so it finds narrow gaps closed in on four sides. Samples past the
                // border are clamped to it: at x = 5 the left one is column 0.
                const bool empty = p.alphaAt(x, y) < 64;
                n += empty && p.alphaAt(x - 8 > 0 ? x - 8 : 0, y) > 200 && p.alphaAt(x + 8 < p.width ? x + 8 : p.width - 1, y) > 200 &&
                     p.alphaAt(x, y - 8 > 0 ? y - 8 : 0) > 200 && p.alphaAt(x, y + 8 < p.height ? y + 8 : p.height - 1) > 200;
            }
        }
        return n;
    };
    EXPECT_EQ(holes(bulb), 0);
    // The lock shows that the count does find a hole, so the 0 for the bulb means something.
    EXPECT_GT(holes(icon("icon_lock", 64, 64)), 0);
}

TEST(Raster, PictureNamesMayAskForAMirroredOrAFaintIcon) {
    const engine::LookBook& book = looks::lookBook();
    // The icon_ prefix may be left out, and the suffixes set the flags: IconRef takes shape,
    // mirrored, dim in that order. An unknown name or a missing book gives a null shape, which
    // icon() above tests for.
    EXPECT_EQ(engine::findIcon(&book, "hint").shape, book.icon("icon_hint"));
    EXPECT_EQ(engine::findIcon(&book, "undo_dim"), (engine::IconRef{book.icon("icon_undo"), false, true}));
    EXPECT_EQ(engine::findIcon(&book, "back_mirrored"), (engine::IconRef{book.icon("icon_back"), true, false}));
    EXPECT_EQ(engine::findIcon(&book, "icon_undo_mirrored_dim"), (engine::IconRef{book.icon("icon_undo"), true, true}));
    EXPECT_EQ(engine::findIcon(&book, "nothing_dim").shape, nullptr);
    EXPECT_EQ(engine::findIcon(&book, "").shape, nullptr);
    EXPECT_EQ(engine::findIcon(nullptr, "hint").shape, nullptr);

    const Pixels full = icon("undo", 40, 40);
    const Pixels dim = icon("undo_dim", 40, 40);
    int strongest = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Dimming lowers alpha but may not lose a pixel: even the faintest edge of the full
            // icon has to stay above 0.
            EXPECT_EQ(dim.alphaAt(x, y) > 0, full.alphaAt(x, y) > 0);
            strongest = std::max(strongest, static_cast<int>(dim.alphaAt(x, y)));
        }
    }
    EXPECT_LT(strongest, 110);
    const Pixels mirrored = icon("undo_mirrored", 40, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) EXPECT_EQ(mirrored.alphaAt(x, y), full.alphaAt(39 - x, y));
    }
}

TEST(Raster, CornerIsAQuarterDiscRoundAtTheTopLeft) {
    Pixels c = rasterCorner(20);
    // The disc's centre lies towards the bottom right, so (0, 0) is the pixel farthest from it and
    // (19, 19) the nearest. (19, 0) and (0, 19) are where the arc meets the sides; they must
    // match, and may be partly covered.
    EXPECT_EQ(c.alphaAt(0, 0), 0);
    EXPECT_EQ(c.alphaAt(19, 19), 255);
    EXPECT_EQ(c.alphaAt(19, 0), c.alphaAt(0, 19));
    EXPECT_GT(c.alphaAt(19, 0), 100);
}

TEST(Raster, IconsStayCentredAndSquareInWideBoxes) {
    Pixels p = icon("icon_rate", 120, 40);
    EXPECT_EQ(p.width, 120);
    // A 40-pixel square centred in 120 takes columns 40 to 79. Columns 5 and 114 lie equally far
    // from the two sides, so an icon stretched to the box could show up there.
    for (int y = 0; y < 40; ++y) {
        EXPECT_EQ(p.alphaAt(5, y), 0);
        EXPECT_EQ(p.alphaAt(114, y), 0);
    }
    EXPECT_GT(p.alphaAt(60, 20), 200);
}

TEST(Raster, ARingCornerIsAQuarterRingRoundAtTheTopLeft) {
    // Size 30, ring width 8, centre towards the bottom right: in column 29 the band covers about
    // rows 0 to 7, so row 3 is inside it and row 12 is past it.
    Pixels c = rasterRingCorner(30, 8);
    EXPECT_EQ(c.alphaAt(0, 0), 0) << "outside";
    EXPECT_EQ(c.alphaAt(29, 29), 0) << "inside the ring, see-through";
    EXPECT_EQ(c.alphaAt(29, 3), 255) << "on the ring's top band";
    EXPECT_EQ(c.alphaAt(3, 29), 255) << "on its left band";
    EXPECT_EQ(c.alphaAt(29, 12), 0) << "past its width";
}
