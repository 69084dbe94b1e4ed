#pragma once
// How far apart two piece colours look, for normal vision and for the three
// dichromacies: Machado, Oliveira and Fernandes' (2009) simulation matrices at
// severity 1.0, applied to linear RGB, and the CIEDE2000 colour difference of
// the results in CIELAB (D65).

#include <array>

#include "levels/model/Game.h"

namespace levels {

enum class Vision { Normal, Protan, Deutan, Tritan };
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protan, Vision::Deutan, Vision::Tritan};
const char* visionName(Vision vision);

struct Lab {
    double L = 0, a = 0, b = 0;
};

// An sRGB colour (channels 0 to 255) as seen with `vision`, in CIELAB.
Lab seenAs(const PlixData::PlixColor& colour, Vision vision);

// The CIEDE2000 difference.
double ciede2000(const Lab& x, const Lab& y);

// The smallest CIEDE2000 difference of two colours over the four visions.
double leastDifference(const PlixData::PlixColor& x, const PlixData::PlixColor& y);

// Touching movable pieces must be at least this far apart under every vision.
inline constexpr double kMinTouchingDifference = 15.0;

}  // namespace levels
