/*
 * Measures how far apart two sRGB colours look to normal and dichromatic eyes. seenAs() takes a
 * colour to linear light, through a simulation matrix unless the vision is normal, and on through
 * XYZ to CIELAB; ciede2000() compares two such results. leastDifference() runs both colours down
 * that path for each vision and keeps the smallest figure. No state is kept between calls, so they
 * may come in any order.
 */
#include "levels/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levels {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0.
constexpr Matrix kProtan = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan = {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
// Linear sRGB to CIE XYZ, D65.
constexpr Matrix kToXyz = {{{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}}};
// Each entry is the sum of the matching row of kToXyz, so full white gives three ratios of 1 and
// lands on L = 100, a = b = 0.
constexpr std::array<double, 3> kWhite = {0.95047, 1.0, 1.08883};

std::array<double, 3> times(const Matrix& m, const std::array<double, 3>& v) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[i] += m[i][j] * v[j];
    }
    return out;
}

double toLinear(double channel) {
    const double c = std::clamp(channel / 255.0, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labCurve(double t) {
    // The straight line and the cube root meet at t = d³, where both give 6/29. At t = 0 the line
    // gives 4/29, which makes the L of black 116 * 4/29 - 16 = 0.
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

const char* visionName(Vision vision) {
    switch (vision) {
        case Vision::Normal: return "normal";
        case Vision::Protan: return "protan";
        case Vision::Deutan: return "deutan";
        case Vision::Tritan: return "tritan";
    }
    return "?";
}

Lab seenAs(const PlixData::PlixColor& colour, Vision vision) {
    std::array<double, 3> rgb = {toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)};
    if (vision != Vision::Normal) {
        rgb = times(vision == Vision::Protan ? kProtan : vision == Vision::Deutan ? kDeutan : kTritan, rgb);
        // The matrices have negative entries: pure red under kProtan gets a blue of -0.003882,
        // which no screen can show.
        for (auto& c : rgb) c = std::clamp(c, 0.0, 1.0);
    }
    const auto xyz = times(kToXyz, rgb);
    const double fx = labCurve(xyz[0] / kWhite[0]), fy = labCurve(xyz[1] / kWhite[1]), fz = labCurve(xyz[2] / kWhite[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ciede2000(const Lab& x, const Lab& y) {
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Near 0.5 for greys and near 0 for vivid colours, so the a axis is stretched only where
    // chroma is low.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    const double dL = y.L - x.L, dC = cp2 - cp1;
    double dh = 0;
    // A grey has no hue, so the hue difference stays 0 when either chroma is 0. Otherwise it goes
    // the short way round: 350 to 10 degrees is -340, turned into 20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));
    const double lMean = (x.L + y.L) / 2, cpMean = (cp1 + cp2) / 2;
    // With a grey on one side its hue is 0, so the plain sum is the other colour's hue.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        // Hues more than 180 apart are averaged across 0: 350 and 4 give (354 + 360) / 2 = 357,
        // not 177.
        if (std::abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
        else if (h1 + h2 < 360) hMean = (h1 + h2 + 360) / 2;
        else hMean = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hMean - 30)) + 0.24 * std::cos(radians(2 * hMean)) +
                     0.32 * std::cos(radians(3 * hMean + 6)) - 0.20 * std::cos(radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double sC = 1 + 0.045 * cpMean;
    const double sH = 1 + 0.015 * cpMean * t;
    const double rT = -std::sin(radians(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double leastDifference(const PlixData::PlixColor& x, const PlixData::PlixColor& y) {
    double least = 1e9;
    for (Vision v : kVisions) least = std::min(least, ciede2000(seenAs(x, v), seenAs(y, v)));
    return least;
}

}  // namespace levels
