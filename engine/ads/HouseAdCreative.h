#pragma once
// What a house advertisement of the local package shows. The package draws a
// generic card; the application says what goes on it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ads {

enum class AdKind { Banner, Interstitial, Rewarded };

const char* adKindName(AdKind kind);

struct HouseAdCreative {
    std::string headline;
    std::string body;
    // The caption of the call-to-action button (interstitial only).
    std::string action;
    // Rewarded only: asked when the card is closed before its reward is
    // earned; the card closes on a second press. Empty: it closes at once.
    std::string closeQuestion;
    // A named picture beside the headline; empty for none.
    std::string picture;
    Color accent{0.0f, 0.68f, 0.71f, 1};
    // A small picture made of squares, row by row; empty for none. A square
    // of alpha 0 is an empty slot of the picture.
    std::vector<Color> miniature;
    int miniatureColumns = 0;
};

using HouseAdCreativeSource = std::function<HouseAdCreative(AdKind)>;

}  // namespace engine::ads
