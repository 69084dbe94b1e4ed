#pragma once
// The game's own advertisements, shown by the local advertising package: a
// banner and an interstitial that invite the player to another board size
// (its name and how many of its levels are solved), and a rewarded card that
// offers a free hint. Texts come from the interface strings.
//
// Their pictures never show a level: each is an abstract pattern of coloured
// blocks with empty squares in every five-by-five window, so no board of any
// size (every board is full when solved) can be read from it. An invitation's
// picture has the size of the board it names.

#include <string>
#include <vector>

#include "engine/ads/HouseAdCreative.h"

namespace game::ads {

// A picture of squares, row by row; a square with alpha 0 is empty.
struct BlockPattern {
    std::vector<engine::Color> squares;
    int columns = 0;
};

class HouseAds {
public:
    // Each banner or interstitial invites to the next board size in turn,
    // starting after the current one.
    engine::ads::HouseAdCreative operator()(engine::ads::AdKind kind);

    // The hand-drawn patterns (the rewarded card's); `which` wraps around.
    static int patternCount();
    static BlockPattern pattern(int which);
    // A pattern of the board size a card invites to, `columns` x `rows`
    // squares: blocks of one to three squares in the palette's colours, no
    // two touching blocks alike, and an empty square in every five-by-five
    // window (one in every run of five along a row or a column). `variant`
    // turns the pattern, so that two cards for one size differ.
    static BlockPattern sizePattern(int columns, int rows, int variant);

private:
    int invitations_ = 0;
};

}  // namespace game::ads
