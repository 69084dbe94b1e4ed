#pragma once
// The game's own advertisements, shown by the local advertising package: a
// banner and an interstitial that invite the player to another board size
// (its solved count and a solved board of that size), and a rewarded card
// that offers a free hint. Texts come from the interface strings.

#include <map>
#include <string>
#include <vector>

#include "engine/ads/HouseAdCreative.h"

namespace engine {
class AssetFolder;
}

namespace PlixAds {

class HouseAds {
public:
    explicit HouseAds(const engine::AssetFolder& assets) : assets_(&assets) {}

    // Each banner or interstitial invites to the next board size in turn,
    // starting after the current one.
    engine::ads::HouseAdCreative operator()(engine::ads::AdKind kind);

    // The solved board of a level file as squares, row by row; empty when
    // the file does not read.
    std::vector<engine::Color> solvedBoard(const std::string& fileName, int& columns);

private:
    const engine::AssetFolder* assets_;
    int invitations_ = 0;
    struct Board {
        std::vector<engine::Color> squares;
        int columns = 0;
    };
    std::map<std::string, Board> boards_;
};

}  // namespace PlixAds
