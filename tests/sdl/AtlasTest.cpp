/*
 * Checks where pictures are placed in a square texture and when stretching one becomes a tie. The
 * packer tests feed ShelfPacker::place with sizes, compare the slots it gives out in pairs through
 * overlap, then clear it and fill it again. The painter test holds stretchHasTies against a count
 * over the pixel centres.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/draw/Painter.h"
#include "platform/sdl/draw/ShelfPacker.h"

using namespace platform::sdl;

namespace {

// The far edges are exclusive, so slots that merely touch do not overlap: one ending at x = 10 and
// one starting at 10 pass.
bool overlap(const AtlasSlot& a, const AtlasSlot& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(ShelfPacker, PicturesLieInsideTheTextureApartFromEachOtherUntilItIsFull) {
    struct Case {
        int side;
        std::vector<std::pair<int, int>> sizes;
    };
    // Sixteen 8 x 8 pictures would tile a side of 32 edge to edge, so the last case fills up with
    // fewer because the packer keeps some room between them.
    for (const Case& c : {Case{64, {{10, 10}, {20, 5}, {33, 12}, {64, 1}, {7, 30}, {50, 50}}},
                          Case{128, {{56, 56}, {56, 57}, {17, 18}, {76, 76}, {4, 4}, {58, 58}, {128, 3}}},
                          Case{32, {{8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}}}}) {
        ShelfPacker packer(c.side, c.side);
        std::vector<AtlasSlot> placed;
        bool full = false;
        for (auto [w, h] : c.sizes) {
            std::optional<AtlasSlot> s = packer.place(w, h);
            if (!s) {
                full = true;
                // A refused picture does not end the case: smaller ones after it may still fit and
                // are checked too.
                continue;
            }
            EXPECT_EQ(s->width, w);
            EXPECT_EQ(s->height, h);
            EXPECT_GE(s->x, 0);
            EXPECT_GE(s->y, 0);
            EXPECT_LE(s->x + w, c.side);
            EXPECT_LE(s->y + h, c.side);
            for (const AtlasSlot& other : placed) EXPECT_FALSE(overlap(*s, other)) << c.side;
            placed.push_back(*s);
        }
        // Each case holds more than the side allows, so the packer says so.
        EXPECT_TRUE(full) << c.side;
        // One picture of the full side fits only if clear gave back all the space, and if no
        // margin is asked at the outer edges.
        packer.clear();
        EXPECT_EQ(packer.place(c.side, c.side), (AtlasSlot{0, 0, c.side, c.side}));
    }
}

// The last line takes the exact limit, 16 x 16, and also shows that the refusals before it used up
// no space.
TEST(ShelfPacker, RefusesEmptyAndTooBigPictures) {
    ShelfPacker packer(16, 16);
    EXPECT_EQ(packer.place(0, 4), std::nullopt);
    EXPECT_EQ(packer.place(17, 4), std::nullopt);
    EXPECT_EQ(packer.place(4, 17), std::nullopt);
    EXPECT_TRUE(packer.place(16, 16).has_value());
}

TEST(Painter, StretchedPicturesTieExactlyWhenACentreFallsOnATexelEdge) {
    EXPECT_FALSE(stretchHasTies(56, 56));
    EXPECT_TRUE(stretchHasTies(56, 57));
    EXPECT_FALSE(stretchHasTies(17, 18));
    // Against every pixel centre counted out, for the sizes tiles have.
    for (int size = 2; size <= 80; ++size) {
        for (int pixels = size; pixels <= size + 3; ++pixels) {
            bool tie = false;
            // The centre of pixel i lies at (2i + 1) * size / (2 * pixels) texels, and a whole
            // number there is a texel edge. For 56 over 57, i = 28 gives 57 * 56 / 114 = 28, a
            // tie. Whole-number arithmetic keeps the test exact.
            for (int i = 0; i < pixels; ++i) tie = tie || ((2 * i + 1) * size) % (2 * pixels) == 0;
            EXPECT_EQ(stretchHasTies(size, pixels), tie) << size << " over " << pixels;
        }
    }
}
